#pragma once

#include "controls/ArrBtn.h"
#include "controls/BaseButton.h"
#include "controls/SMenu.h"
#include "graphics/StrArray.h"
#include "platform/ui/Wnd.h"

#include <cstdint>
#include <memory>

inline constexpr UINT IDC_COMBO_EDIT = 1004;
inline constexpr UINT IDC_COMBO_LIST1 = 1010;

// The name button of the chooser: shows the current name and opens a popup
// menu of all names (the current one ticked). The first creation parameter
// is the more flag: 1 adds "Get More Shapes & Icons..." to the menu.
class ComboEdit : public BaseButton {
  public:
    int32_t cat = 0;              // the current index
    const StrArray* sa = nullptr; // the names of the owning list, not owned
    std::unique_ptr<SMenu> menu;

    ~ComboEdit() override;

    void Draw(CDC* dc, const CRect& rect) override;
    int OnLButtonDown(WPARAM flags, int x, int y) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

// The category chooser of the library windows: the name button between two
// arrows that step backwards and forwards through the names, wrapping at
// both ends. Changes by the user post WM_COMBO_CHANGED (0, 0) to the parent,
// which reads cur; selecting from code reports nothing.
class ComboList : public Wnd {
  public:
    int32_t cur = 0;
    StrArray names; // filled by the owner after creation
    int32_t created = 0;
    ArrBtn btn1; // previous name
    ArrBtn btn2; // next name
    ComboEdit edit;

    ~ComboList() override;

    BOOL Create(Wnd* parent, const CRect& rect, UINT id, int32_t more = 0);
    void SetCurSel(int32_t index);
    void Next();
    void Prev();

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    void Layout(int w, int h);
    // Shows index on the name button and tells the parent.
    void Step(int32_t index);
    void Changed();
};
