/*
 * Paints the size grip into an offscreen image: a diagonal gradient, an overlay that changes with
 * hover, six bevelled dots toward the corner and a frame bevel.
 */
#include "controls/SizeGrip.h"

#include "controls/ControlDraw.h"
#include "graphics/ReportError.h"

#include <numbers>

void SizeGrip::Draw(CDC* dc, const CRect& rect) {
    const int w = rect.Width(), h = rect.Height();
    constexpr float a = std::numbers::pi_v<float> / 4;
    SImage si;
    VERIFY_CALL_T("si.Create(dx,dy)", si.Create(w, h));
    si.GradientRect(0, 0, w, h, 0xFFC8C8C8, 0xFF3F6C7E, a, 1);
    si.GradientRect(0, 0, w, h, hover ? 0x64FFFFFF : 0x46FFFFFF, hover ? 0xFFFFFFFF : 0xE1FFFFFF, a, 2);
    // i + j <= 2 gives six dots; in a 20-pixel grip their columns are 15, 11 and 7.
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; i + j <= 2; ++j) {
            const int x = w - 5 - 4 * i, y = h - 5 - 4 * j;
            si.DrawBevel(CRect(x, y, x + 3, y + 3), 50, 1, 15);
        }
    si.DrawBevel(rect, 10, 2, 5);
    ImageToScreen(si, dc);
}
