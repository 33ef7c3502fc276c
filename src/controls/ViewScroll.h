#pragma once

#include "controls/ArrBtn.h"
#include "controls/ScrollSlider.h"
#include "platform/ui/Wnd.h"

#include <cstdint>

inline constexpr UINT IDC_SCROLL_SLIDER = 1001;
inline constexpr UINT IDC_SCROLL_BTN1 = 1002;
inline constexpr UINT IDC_SCROLL_BTN2 = 1003;

// The integer scroll bar of the canvas and the libraries: two auto-repeating
// arrows and a track. The maximum lies at the top (vertical) or left
// (horizontal) end. Moves made by the user post WM_SCROLL_CHANGED to the
// owner, or the parent when there is none; the receiver reads pos. Positions
// set from code are not reported.
class ViewScroll : public Wnd {
  public:
    int32_t enabled = 1;
    int32_t created = 0;
    int32_t orient = -1; // 0 horizontal, 1 vertical
    int32_t pos = 0;
    int32_t rmin = -1, rmax = 1;
    int32_t step = 100;
    ArrBtn btn1; // toward the maximum: up or left
    ArrBtn btn2; // toward the minimum: down or right
    ScrollSlider slider;

    ~ViewScroll() override;

    BOOL Create(Wnd* parent, const CRect& rect, UINT id, int32_t orientation);
    // The step of the arrows and the range, widened to hold the position; an
    // empty range disables the parts. The range must not be reversed.
    void SetRange(int32_t step, int32_t minimum, int32_t maximum);
    // Clamps the position to the range and moves the knob; posts nothing.
    void SetPos(int32_t position);

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    void Changed();
};
