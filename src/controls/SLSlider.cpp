/*
 * Paints the saturation-by-lightness field pixel by pixel into a memory bitmap, adds the marker
 * and a sunken edge, and copies the result to the item's DC. FillRow fills each row from three
 * pieces whose end colours are converted exactly. Track turns the cursor into sat and light as
 * fractions of the field. SetSL and SetHue store their values and call Changed.
 */
#include "controls/SLSlider.h"

#include "graphics/HlsColor.h"
#include "graphics/ReportError.h"
#include "platform/ui/ImageDC.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Rgb8 {
    int r, g, b;
};

float Fraction(int n, int last) {
    // A size of one pixel (last 0) maps to 0 instead of dividing by zero.
    return last > 0 ? static_cast<float>(n) / static_cast<float>(last) : 0;
}

// One row of the field: exact colours at the ends of three pieces, the
// pixels between interpolated.
void FillRow(uint32_t* row, int w, float hue, float lightness) {
    const auto exact = [&](int x) {
        const RgbColor c = HlsToRgb({hue, Fraction(x, w - 1) * 240, lightness});
        return Rgb8{static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255)};
    };
    // For w 9, third is 3, so the pieces span 0..3, 3..6 and 6..8, the last clamped to w - 1. A
    // shared end is written twice with the same colour.
    const float third = static_cast<float>(w) / 3;
    for (int k = 1; k <= 3; ++k) {
        const int x0 = static_cast<int>(std::floor(static_cast<float>(k - 1) * third));
        const int x1 = std::min(static_cast<int>(std::ceil(static_cast<float>(k) * third)), w - 1);
        const Rgb8 c0 = exact(x0), c1 = exact(x1);
        const int n = x1 - x0;
        for (int i = 0; i <= n; ++i) {
            // Integer interpolation between the piece's exact ends; a one-pixel piece takes c0.
            const Rgb8 c = n > 0 ? Rgb8{(c0.r * (n - i) + c1.r * i) / n, (c0.g * (n - i) + c1.g * i) / n,
                                        (c0.b * (n - i) + c1.b * i) / n}
                                 : c0;
            // Pixels are 0x00RRGGBB.
            row[x0 + i] = (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) |
                          static_cast<uint32_t>(c.b);
        }
    }
}

} // namespace

void SLSlider::SetSL(float saturation, float lightness) {
    sat = saturation;
    light = lightness;
    Changed();
}

void SLSlider::SetHue(float fraction) {
    hue = fraction;
    Changed();
}

void SLSlider::Track(int x, int y, int w, int h) {
    // Clamped, so a drag beyond the field pins the value at 0 or 1; a zero size gives 0.
    sat = w > 0 ? std::clamp(static_cast<float>(x) / static_cast<float>(w), 0.0f, 1.0f) : 0;
    light = h > 0 ? std::clamp(static_cast<float>(y) / static_cast<float>(h), 0.0f, 1.0f) : 0;
}

void SLSlider::DrawItem(DRAWITEMSTRUCT* dis) {
    const CRect rect = dis->rcItem;
    const int dx = rect.Width(), dy = rect.Height();
    CMemoryDC mdc;
    if (!VERIFY_CALL_T("bmp.CreateCompatibleBitmap(&cdc,dx,dy)", mdc.CreateCompatibleBitmap(dx, dy))) return;
    std::vector<uint32_t> cbm(static_cast<size_t>(dx) * static_cast<size_t>(dy));
    for (int y = 0; y < dy; ++y)
        FillRow(cbm.data() + static_cast<size_t>(y) * static_cast<size_t>(dx), dx, hue * 239,
                Fraction(y, dy - 1) * 240);
    VERIFY_CALL_T("::SetDIBits( cdc.GetSafeHdc(), (HBITMAP)bmp, 0,dy, cbm, &bmi, DIB_RGB_COLORS )",
                  mdc.SetDIBitsToDevice(0, 0, dx, dy, cbm.data()));
    // The marker is inset 2% at each side: on a 100 px field, sat 0 lands at x 2 and sat 1 at x
    // 98.
    DrawMarker(mdc, static_cast<int>((sat * 0.96f + 0.02f) * static_cast<float>(dx)),
               static_cast<int>((light * 0.96f + 0.02f) * static_cast<float>(dy)));
    VERIFY_CALL_T("mdc.DrawEdge(CRect(0,0,dx,dy),EDGE_SUNKEN,BF_RECT)",
                  mdc.DrawEdge(CRect(0, 0, dx, dy), EDGE_SUNKEN, BF_RECT));
    VERIFY_CALL_T("cdc.BitBlt(rect.left,rect.top,dx,dy,&mdc,0,0,SRCCOPY)",
                  dis->hDC->BitBlt(rect.left, rect.top, dx, dy, &mdc, 0, 0, SRCCOPY));
}
