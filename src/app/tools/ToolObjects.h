#pragma once

#include "app/tools/BaseToolWnd.h"
#include "app/tools/ObjLibCtrl.h"
#include "controls/ComboList.h"
#include "controls/ViewScroll.h"

// The "Objects Library" tool window: a category chooser, the thumbnail grid
// and its scroll bar. A click on a thumbnail goes on to the main window as
// WM_LIB_CLICK; the chosen category is kept in the profile ("Objs"/"cat").
class ToolObjects : public BaseToolWnd {
  public:
    ObjLibCtrl libctrl;
    ViewScroll scroll;
    ComboList combo;

    ~ToolObjects() override;

    int Create(Wnd* parent, const CRect& rect);
    // The scroll range for the grid's size and category; back to the top.
    void UpdateScroll();

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};
