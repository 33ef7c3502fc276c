/*
 * Draws the colour or gradient button into an off-screen image and copies it to the screen. On
 * mouse release it opens the matching editor on the button's own value. Draw lays a bevelled
 * background, a swatch on the left and, when there is room, a drop square with an arrow on the
 * right. In gradient mode it also writes the swatch rectangle and horizontal end points into gd
 * before filling, so gd always matches the last drawing.
 */
#include "controls/ColorBtn2.h"

#include "controls/ColorBar.h"
#include "controls/ControlDraw.h"
#include "controls/GradientBar.h"
#include "graphics/ReportError.h"
#include "graphics/SImage.h"
#include "platform/core/SysColors.h"

#include <numbers>

namespace {

// Repacks a COLORREF with RGB_MAKE and forces full alpha for the image fill calls.
uint32_t Opaque(COLORREF c) {
    return 0xFF000000u | RGB_MAKE(GetRValue(c), GetGValue(c), GetBValue(c));
}

} // namespace

void ColorBtn2::Draw(CDC* dc, const CRect& rect) {
    const int w = rect.Width(), h = rect.Height();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const uint32_t cb =
        enabled ? RGB_MAKE(255, 255, 255) : RGB_MAKE(GetRValue(face), GetGValue(face), GetBValue(face));
    SImage si;
    VERIFY_CALL_T("si.Create(dx,dy,cb)", si.Create(w, h, cb));
    if (!si.buf) return;
    si.DrawBevel(CRect(0, 0, w, h), 100, 2, 15);

    CRect r(0, 0, w, h);
    r.DeflateRect(3, 3);
    CRect swatch = r, drop;
    // The drop square is as wide as the inset height and is drawn only when more than 10 pixels
    // remain left of it; e.g. 96 x 26 gives r (3,3,93,23), swatch right 72, drop 74..93.
    const bool hasDrop = r.right - r.Height() > 10;
    if (hasDrop) {
        swatch.right = r.right - r.Height() - 1;
        drop = CRect(r.right - r.Height() + 1, r.top, r.right, r.bottom);
    }

    if (enabled) {
        CRect s = swatch;
        s.DeflateRect(1, 1);
        if (gradient) {
            gd.rct = s;
            gd.p1 = CPoint(s.left, h / 2);
            gd.p2 = CPoint(s.right, h / 2);
            // Laid under the gradient, it shows through wherever the stops are translucent.
            si.Checkerboard(s, 3);
            si.FillGradient(gd);
        } else {
            si.FillRect(s, 0xFF000000u | PackRgb(HlsToRgb(color)));
        }
        si.DrawBevel2(swatch, 100, 2, 3, 15);
    }

    if (hasDrop) {
        si.FillRect(drop, Opaque(GetSysColor(enabled ? COLOR_GRADIENTINACTIVECAPTION : COLOR_BTNFACE)));
        if (hoverDrawn)
            si.GradientRect(drop.left, drop.top, drop.Width(), drop.Height(), 0x96FFFFFFu, 0x32FFFFFFu,
                            std::numbers::pi_v<float> / 2, 5);
        si.DrawBevel2(drop, 50, 2, 3, 15);
        const int cx = (drop.left + drop.right) / 2, cy = (drop.top + drop.bottom) / 2;
        const uint32_t arrow = Opaque(GetSysColor(enabled ? COLOR_ACTIVECAPTION : COLOR_GRAYTEXT));
        // Four rows, each one pixel shorter at both ends, form the down arrow: row 0 spans
        // cx-3..cx+4, row 3 cx..cx+1.
        for (int i = 0; i < 4; ++i)
            si.SetHLine(cx - 3 + i, cx + 4 - i, cy - 1 + i, arrow);
    }
    ImageToScreen(si, dc);
}

int ColorBtn2::OnLButtonUp(WPARAM, int, int) {
    if (!gradient) {
        // The picker edits this button's colour in place and gets this button as the owner of its
        // change notices.
        ColorBar picker(GetTopLevelParent());
        picker.Edit(&color, this);
    } else if (gd.colors.size() >= 2 && gd.opacs.size() >= 2) {
        GradientBar editor(GetTopLevelParent());
        editor.Edit(&gd, this);
    }
    return 0;
}
