#pragma once

#include "app/tools/BaseToolWnd.h"
#include "app/tools/StyleLibCtrl.h"
#include "controls/ComboList.h"

#include <cstdint>

// The "Styles Library" tool window: a chooser of the styles library's
// entries and the grid of the chosen entry's colour variants. The wheel and
// the arrow keys step through the entries; Delete removes the chosen one
// from the library file.
class ToolStyles : public BaseToolWnd {
  public:
    ComboList combo;
    StyleLibCtrl stylelib;
    int32_t wheel = 0; // wheel delta not yet turned into a step

    ~ToolStyles() override;

    int Create(Wnd* parent, const CRect& rect);
    // The chooser filled anew from the library, back at the first entry.
    void Refresh();

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

  private:
    void FillNames();
    void ShowEntry(int32_t index);
    void RemoveCurrent();
};
