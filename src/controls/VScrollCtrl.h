#pragma once

#include "controls/ArrBtn.h"
#include "controls/ScrollSlider.h"
#include "platform/ui/Wnd.h"

// A vertical scroll bar whose position runs from 0 at the top to 1 at the
// bottom (the font list of the popup menu). Moves made by the user post
// WM_SCROLL_CHANGED to the owner, or the parent when there is none.
class VScrollCtrl : public Wnd {
  public:
    float* pstep = nullptr; // an outside step used instead of step when set
    float pos = 0;
    float step = 0;
    int32_t created = 0;
    ArrBtn btn1; // up
    ArrBtn btn2; // down
    ScrollSlider slider;

    ~VScrollCtrl() override;

    BOOL Create(Wnd* parent, const CRect& rect, UINT id);
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    void Changed();
};
