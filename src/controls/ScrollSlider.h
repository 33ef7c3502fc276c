#pragma once

#include "controls/BaseButton.h"

// The track of a scroll bar with its knob. The knob's place along the track
// is the cursor fraction across it (x for a horizontal track, y for a
// vertical one): a drag moves it with the mouse, the bar sets it from code.
class ScrollSlider : public BaseButton {
  public:
    int32_t orient = 1;     // 1 vertical, 0 horizontal
    int64_t page = 1000000; // the range the bar covers; the knob is the track minus this

    void Draw(CDC* dc, const CRect& rect) override;
};

// The rectangles of a scroll bar's parts in a w x h bar: square arrows as
// thick as the bar at both ends and the track between them; all empty while
// either size is not positive.
void ScrollPartRects(int w, int h, int vertical, CRect& btn1, CRect& track, CRect& btn2);
// Moves the three parts to their rectangles in a w x h bar (both positive).
void PlaceScrollParts(Wnd& btn1, Wnd& track, Wnd& btn2, int w, int h, int vertical);
