/*
 * Draws the arrow buttons. Enabled, each has a gradient face that is lighter under the mouse, a
 * triangle of darkened lines pointing the button's way, a bevel and a gloss; disabled, it has only
 * a washed-out grey face. The constructor turns on autorepeat, so BaseButton keeps clicking while
 * the button is held.
 */
#include "controls/ArrBtn.h"

#include "controls/ControlDraw.h"
#include "graphics/ReportError.h"

#include <numbers>

ArrBtn::ArrBtn() {
    autorepeat = 1;
}

namespace {

uint32_t Argb(int r, int g, int b) {
    return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// A filled triangle of lines across the arrow's axis, darkened by 100: n
// lines from a = len / 2 - 2, line i spanning c - i .. c + i (tip first) or
// the mirrored span (tip last).
void DrawArrow(SImage& si, int across, int len, int shift, bool tipFirst, bool columns) {
    // For len 16, a is 6 and n is 4, giving lines at 6..9 with half-widths 0..3; for len 15, a is
    // 5 and n is 5.
    const int a = len / 2 - 2, c = across / 2, n = len - 2 * a;
    for (int i = 0; i < n; ++i) {
        const int half = tipFirst ? i : n - 1 - i;
        if (columns)
            si.BrightenVLine(c - half, c + half + 1, a + i + shift, -100);
        else
            si.BrightenHLine(c - half, c + half + 1, a + i + shift, -100);
    }
}

} // namespace

void ArrBtn::Draw(CDC* dc, const CRect& rect) {
    const int w = rect.Width(), h = rect.Height();
    const bool vertical = param1 == kUp || param1 == kDown;
    constexpr float pi = std::numbers::pi_v<float>;
    SImage si;
    VERIFY_CALL_T("si.Create(dx,dy)", si.Create(w, h));
    if (!enabled) {
        // Over the grey-blue gradient, a second one from 100/255 white to opaque white washes the
        // face out.
        const float angle = vertical ? 0 : pi / 2;
        si.GradientRect(0, 0, w, h, 0xFFC8C8C8, 0xFF3F6C7E, angle, 1);
        si.GradientRect(0, 0, w, h, 0x64FFFFFF, 0xFFFFFFFF, angle, 1);
    } else {
        // Hover raises the start colour by 10 and the end colour by 20 per channel, and otherwise
        // lowers them by the same amounts; the highest result, 251, still fits in a byte.
        const int k = hover ? 10 : -10;
        const float angle = vertical ? pi : -pi / 2;
        si.GradientRect(0, 0, w, h, Argb(236 + k, 236 + k, 241 + k),
                        Argb(134 + 2 * k, 180 + 2 * k, 202 + 2 * k), angle, 0.5f);
        switch (param1) {
        case kLeft:
            // A pressed button (pressed is 0 or 1) moves the arrow one pixel: +1 along x for left
            // and right, -1 along y for up and down.
            DrawArrow(si, h, w, pressed, true, true);
            break;
        case kRight:
            DrawArrow(si, h, w, pressed, false, true);
            break;
        case kUp:
            DrawArrow(si, w, h, -pressed, true, false);
            break;
        case kDown:
            DrawArrow(si, w, h, -pressed, false, false);
            break;
        default:
            break;
        }
        si.DrawBevel2(rect, 30, 2, pressed ? 1 : 0, 15);
        si.GradientRect(2, 2, w - 4, h - 4, 0x00FFFFFF, 0xFFFFFFFF, angle, 2);
    }
    ImageToScreen(si, dc);
}
