/*
 * Paints the top bar from a 40-pixel-high image that is rebuilt only when the client width differs
 * from barw. The rebuild lays a background colour, two opposing gradients and nine faded vertical
 * lines; after that, each erase just copies the image to the device context.
 */
#include "app/MainWnd.h"

#include "graphics/GradientFill.h"
#include "graphics/HlsColor.h"
#include "graphics/ReportError.h"

#include <numbers>

namespace {

struct Separator {
    // A negative column counts from the right edge: with a width of 900, -130 becomes column 770.
    int column; // from the left, or from the right edge when negative
    uint32_t c1, c2;
    float curve;
};

// Three columns after the menu buttons, after the zoom buttons and before the logo.
constexpr Separator kSeparators[] = {
    {319, 0x00FFFFFF, 0xFFFFFFFF, 1},  {320, 0x0086B4CA, 0xC886B4CA, 2},  {321, 0x00FFFFFF, 0xFFFFFFFF, 1},
    {424, 0x00FFFFFF, 0xFFFFFFFF, 1},  {425, 0x0086B4CA, 0xC886B4CA, 2},  {426, 0x00FFFFFF, 0xFFFFFFFF, 1},
    {-131, 0x00FFFFFF, 0xFFFFFFFF, 1}, {-130, 0x005F9AB7, 0xC85F9AB7, 2}, {-129, 0x00FFFFFF, 0xFFFFFFFF, 1},
};

} // namespace

LRESULT MainWnd::EraseTopBar(CDC* dc) {
    CRect rc;
    GetClientRect(&rc);
    const int dx = rc.Width();
    // A zero-sized client area paints nothing but still reports the background as erased.
    if (dx <= 0 || rc.Height() <= 0) return 1;
    if (dx != barw) {
        VERIFY_CALL_T("bgi.Create(dx,40,RGB_MAKE(239,241,241))", bgi.Create(dx, 40, RGB_MAKE(239, 241, 241)));
        const CRect bar(0, 0, dx, 40);
        constexpr float a = std::numbers::pi_v<float> / 2;
        GradientFillRect(bar, bgi, 0xFF86B4CA, 0xFFFFFFFF, a, -0.1f);
        GradientFillRect(bar, bgi, 0xFF86B4CA, 0x00FFFFFF, -a, 0);
        for (const Separator& s : kSeparators)
            bgi.FadeVLine(s.column < 0 ? dx + s.column : s.column, s.c1, s.c2, s.curve);
        barw = dx;
    }
    VERIFY_CALL_T("bgi.ToDevice((HDC)wParam,0,0)", bgi.ToDevice(dc, 0, 0) != 0);
    return 1;
}
