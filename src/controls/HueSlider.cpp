/*
 * Draws the strip of all hues and moves its marker. Track sets the hue from the drag position as a
 * fraction of the width. SetHue stores the hue and calls Changed. DrawItem paints one vertical
 * line per pixel column, hue 0 at the left up to 239 at the right, at full saturation and middle
 * lightness. It then adds the marker and a sunken edge and copies the image to the screen.
 */
#include "controls/HueSlider.h"

#include "graphics/HlsColor.h"
#include "graphics/ReportError.h"
#include "platform/ui/ImageDC.h"

#include <algorithm>

void HueSlider::SetHue(float fraction) {
    hue = fraction;
    Changed();
}

void HueSlider::Track(int x, int, int w, int) {
    // Example: x 50 on a width of 200 gives 0.25. Points outside the strip clamp to 0 or 1, and a
    // zero width gives 0.
    hue = w > 0 ? std::clamp(static_cast<float>(x) / static_cast<float>(w), 0.0f, 1.0f) : 0;
}

void HueSlider::DrawItem(DRAWITEMSTRUCT* dis) {
    const CRect rect = dis->rcItem;
    const int dx = rect.Width(), dy = rect.Height();
    CMemoryDC mdc;
    if (!VERIFY_CALL_T("bmp.CreateCompatibleBitmap(&cdc,dx,dy)", mdc.CreateCompatibleBitmap(dx, dy))) return;
    CPen pen;
    CPen* old = mdc.SelectObject(&pen);
    for (int n = 0; n < dx; ++n) {
        // A strip one pixel wide shows hue 0.
        const float h = dx > 1 ? static_cast<float>(n) / static_cast<float>(dx - 1) * 239 : 0;
        pen.CreatePen(PS_SOLID, 1, PackColorRef(HlsToRgb({h, 240, 120})));
        mdc.MoveTo(n, 0);
        VERIFY_CALL_T("mdc.LineTo(n,dy)", mdc.LineTo(n, dy));
    }
    mdc.SelectObject(old);
    // The marker stays between 2% and 98% of the width: on 200 pixels a hue of 0 draws at 4 and a
    // hue of 1 at 196.
    DrawMarker(mdc, static_cast<int>((hue * 0.96f + 0.02f) * static_cast<float>(dx)), dy / 2);
    VERIFY_CALL_T("mdc.DrawEdge(CRect(0,0,dx,dy),EDGE_SUNKEN,BF_RECT)",
                  mdc.DrawEdge(CRect(0, 0, dx, dy), EDGE_SUNKEN, BF_RECT));
    VERIFY_CALL_T("cdc.BitBlt(rect.left,rect.top,dx,dy,&mdc,0,0,SRCCOPY)",
                  dis->hDC->BitBlt(rect.left, rect.top, dx, dy, &mdc, 0, 0, SRCCOPY));
}
