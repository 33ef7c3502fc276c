/*
 * Paints a scroll track with its knob into an offscreen image, and lays out a bar's arrows and
 * track. Draw reads orient, page, enabled, the hover and pressed flags and the fraction fx or fy.
 * PlaceScrollParts moves the windows to the rectangles that ScrollPartRects computes.
 */
#include "controls/ScrollSlider.h"

#include "controls/ControlDraw.h"
#include "graphics/ReportError.h"

#include <algorithm>
#include <numbers>

void ScrollSlider::Draw(CDC* dc, const CRect& rect) {
    const int w = rect.Width(), h = rect.Height();
    const float a = orient ? 0 : std::numbers::pi_v<float> / 2;
    SImage si;
    VERIFY_CALL_T("si.Create(dx,dy)", si.Create(w, h));
    si.GradientRect(0, 0, w, h, 0xFFC8C8C8, 0xFF3F6C7E, a, 1);
    si.GradientRect(0, 0, w, h, enabled ? 0x00FFFFFF : 0x64FFFFFF, 0xFFFFFFFF, a, 1);
    if (enabled) {
        si.DrawBevel(rect, 50, 2, 15);
        const int64_t length = orient ? h : w, thickness = orient ? w : h;
        // The knob is the track length less page, but at least twice the thickness. With the
        // default page, a 300 by 16 track gets a 32-pixel knob, placed at s = 268 x 0.5 = 134 for
        // a fraction of 0.5.
        const int64_t knob = std::max(length - page, 2 * thickness);
        const int s = static_cast<int>(static_cast<float>(length - knob) * (orient ? fy : fx));
        const int l = static_cast<int>(knob);
        const CRect kr = orient ? CRect(2, s + 1, w - 2, s + l) : CRect(s + 1, 2, s + l, h - 2);
        si.GradientRect(kr.left, kr.top, kr.Width(), kr.Height(), hoverDrawn ? 0xC8FFFFFF : 0xC8EBEBEB,
                        hoverDrawn ? 0xC89AC8DE : 0xC886B4CA, a, 5);
        si.DrawBevel2(kr, 50, pressedDrawn ? 1 : 0, pressedDrawn ? 2 : 1, 15);
        // Three grip marks 2 pixels thick, 4 apart, across the middle third.
        const int t = static_cast<int>(thickness), c0 = t / 3, c1 = t - t / 3;
        for (int m = 0; m < 3; ++m) {
            // (l - 10) / 2 centres the 10 pixels the marks span: a 32-pixel knob puts them at s +
            // 11, s + 15 and s + 19.
            const int p = s + (l - 10) / 2 + 4 * m;
            si.DrawBevel(orient ? CRect(c0, p, c1, p + 2) : CRect(p, c0, p + 2, c1), 50, pressedDrawn ? 2 : 1,
                         15);
        }
    }
    ImageToScreen(si, dc);
}

void ScrollPartRects(int w, int h, int vertical, CRect& btn1, CRect& track, CRect& btn2) {
    if (w <= 0 || h <= 0) {
        btn1 = track = btn2 = CRect();
    } else if (vertical) {
        // A 16 by 200 bar gives arrows at rows 0..16 and 184..200, with the track between them.
        btn1 = CRect(0, 0, w, w), track = CRect(0, w, w, h - w), btn2 = CRect(0, h - w, w, h);
    } else {
        btn1 = CRect(0, 0, h, h), track = CRect(h, 0, w - h, h), btn2 = CRect(w - h, 0, w, h);
    }
}

void PlaceScrollParts(Wnd& btn1, Wnd& track, Wnd& btn2, int w, int h, int vertical) {
    CRect r1, r0, r2;
    ScrollPartRects(w, h, vertical, r1, r0, r2);
    btn1.MoveWindow(r1);
    track.MoveWindow(r0);
    btn2.MoveWindow(r2);
}
