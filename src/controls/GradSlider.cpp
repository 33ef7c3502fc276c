/*
 * Shows one list of gradient stops along a strip and edits it with the mouse. MarkerX maps a stop
 * position from 0 to 1 to a pixel between the margins, PositionAt maps a pixel back, and StopAt
 * uses MarkerX for hit-testing. A press selects a stop or adds one, and a drag moves the first
 * selected stop. Create must run before any input because it stores the list and the kind. The
 * first paint starts a blink timer; each tick flips phase and repaints.
 */
#include "controls/GradSlider.h"

#include "controls/ColorBar.h"
#include "controls/ControlDraw.h"
#include "graphics/HlsColor.h"
#include "graphics/SImage.h"
#include "platform/core/SysColors.h"

#include <algorithm>
#include <cstdlib>

BOOL GradSlider::Create(Wnd* parent, const CRect& rect, std::vector<GradStop>* list, int32_t stopKind,
                        UINT id) {
    stops = list;
    kind = stopKind;
    return BaseButton::Create(parent, rect, id);
}

int GradSlider::ClientWidth() const {
    CRect r;
    GetClientRect(&r);
    return r.Width();
}

int GradSlider::MarkerX(const GradStop& s, int w) const {
    // Example with margin 5 and w 110: the span is 99, so pos 0.5 gives 5 + 49 = 54 (49.5
    // truncated), pos 0 gives 5 and pos 1 gives 104.
    return margin + static_cast<int>(s.pos * static_cast<float>(w - 2 * margin - 1));
}

bool GradSlider::PositionAt(int x, float& f) const {
    const int span = ClientWidth() - 2 * margin - 1;
    if (span <= 0) return false;
    // Example with a width of 110: x 54 gives 49 / 99, about 0.495. A point left of the margin
    // gives a negative value, and one past the span gives more than 1.
    f = static_cast<float>(x - margin) / static_cast<float>(span);
    return true;
}

int GradSlider::StopAt(int x) const {
    if (!stops) return -1;
    const int w = ClientWidth();
    for (size_t i = 0; i < stops->size(); ++i)
        if (std::abs(x - MarkerX((*stops)[i], w)) < margin) return static_cast<int>(i);
    return -1;
}

int GradSlider::OnLButtonDown(WPARAM, int x, int) {
    if (!stops) return 1;
    const int hit = StopAt(x);
    float f = 0;
    if (hit >= 0) {
        for (size_t i = 0; i < stops->size(); ++i)
            (*stops)[i].selected = static_cast<int>(i) == hit ? 1 : 0;
    } else if (PositionAt(x, f) && f >= 0 && f <= 1) {
        for (GradStop& s : *stops)
            s.selected = 0;
        GradStop added;
        added.pos = f;
        added.opacity = 1;
        added.selected = 1;
        stops->push_back(added);
    }
    return 1;
}

int GradSlider::OnMouseMove(WPARAM, int x, int) {
    if (!pressed) {
        // While the button is up, the hand cursor marks empty space, where a press would add a
        // stop.
        SetCursor(LoadStandardCursor(StopAt(x) >= 0 ? IDC_ARROW : IDC_HAND));
        return 1;
    }
    SetCursor(LoadStandardCursor(IDC_ARROW));
    float f = 0;
    if (stops && PositionAt(x, f)) {
        auto sel =
            std::find_if(stops->begin(), stops->end(), [](const GradStop& s) { return s.selected != 0; });
        // The position is clamped, so dragging past either end pins the stop at 0 or 1. Only the
        // first selected stop moves.
        if (sel != stops->end()) sel->pos = std::clamp(f, 0.0f, 1.0f);
    }
    return 1;
}

int GradSlider::OnMouseLeave() {
    SetCursor(LoadStandardCursor(IDC_ARROW));
    return 1;
}

int GradSlider::OnLButtonDblClk(WPARAM, int, int) {
    // Opacity sliders answer 0, leaving the double-click unhandled.
    if (kind != 0 || !stops) return 0;
    // The picker's changes reach the editor as WM_VALUE_CHANGED relayed by
    // this slider; the list keeps its size while the picker runs.
    for (size_t i = 0; i < stops->size(); ++i) {
        if (!(*stops)[i].selected) continue;
        // A new picker is made for each selected stop and handed that stop's colour and this
        // slider.
        ColorBar picker(GetTopLevelParent());
        picker.Edit(&(*stops)[i].colour, this);
    }
    return 1;
}

void GradSlider::OnTimer(uintptr_t id) {
    if (id != kBlinkTimer) return;
    phase ^= 1;
    RedrawNow();
}

void GradSlider::Draw(CDC* dc, const CRect& rect) {
    // The timer is started on the first draw. blinking records whether SetTimer succeeded, so a
    // failed start is tried again on the next draw.
    if (!blinking) blinking = SetTimer(kBlinkTimer, 250) != 0;
    const int w = rect.Width(), h = rect.Height();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    SImage si;
    si.Create(w, h, RGB_MAKE(GetRValue(face), GetGValue(face), GetBValue(face)));
    if (!si.buf) return;
    // Markers are drawn against the face colour. A light face (channel average above 128, for
    // example 240) darkens them by 200; a dark face brightens them.
    const int bright = (GetRValue(face) + GetGValue(face) + GetBValue(face)) / 3 > 128 ? -200 : 200;
    if (stops) {
        for (const GradStop& s : *stops) {
            // Selected stops swing between the full amount and half of it, for example -200 and
            // -100, as phase flips.
            const int e = s.selected && phase ? bright / 2 : bright;
            const int x = MarkerX(s, w);
            // The arrowhead: 9 pixels wide next to the box, 1 at the edge.
            for (int i = 0; i < 5; ++i) {
                // Colour stops put the arrowhead on rows 4 up to 0 with the box below; opacity
                // stops put it on the bottom five rows with the box above.
                const int y = kind == 0 ? 4 - i : h - 5 + i;
                si.BrightenHLine(x - 4 + i, x + 5 - i, y, e);
            }
            const CRect box = kind == 0 ? CRect(x - 5, 5, x + 6, h) : CRect(x - 5, 0, x + 6, h - 5);
            uint32_t fill;
            if (kind == 0) {
                fill = 0xFF000000u | PackRgb(HlsToRgb(s.colour));
            } else {
                // The low byte of the packed grey is used as a single channel and repeated into
                // all three.
                const uint32_t g = PackRgb(RgbColor{s.opacity, s.opacity, s.opacity}) & 0xFF;
                fill = 0xFF000000u | RGB_MAKE(g, g, g);
            }
            CRect inner = box;
            inner.DeflateRect(1, 1);
            si.FillRect(inner, fill);
            si.DrawBevel(box, e, 3, 15);
        }
    }
    ImageToScreen(si, dc);
}
