#pragma once

#include "controls/BaseButton.h"

#include <cstdint>
#include <memory>
#include <string>

class VScrollCtrl;

inline constexpr UINT IDC_MENUITM0 = 1252;   // item n of a menu has IDC_MENUITM0 + n
inline constexpr UINT IDC_TEXT_FLIST = 1339; // the font list's scroll bar

// One item of a popup menu: a text line with an optional icon and shortcut,
// a separator, a slider or the font list. It paints over the menu's
// background image and reports to the menu.
class MenuButton : public BaseButton {
  public:
    enum Kind { kNone = -1, kText = 0, kSeparator = 1, kSlider = 3, kFontList = 4 };
    // Text item flags: 0 a plain command (closes the menu), 1 a caption, 2 a
    // toggle, 3 disabled (faded, no mouse input), 4 a red information line.
    enum Flags { kPlain = 0, kCaption = 1, kToggle = 2, kDisabled = 3, kInfo = 4 };

    int32_t kind = kNone;
    int32_t flags = kPlain;
    int32_t id = -1; // what the owner sees; -1 reports nothing
    std::unique_ptr<VScrollCtrl> scr;
    std::string hfont; // the font-list row under the cursor at the last paint
    std::string text;  // the caption, then optionally "#" and the shortcut
    int32_t top = 0, bottom = 0;
    int32_t spos = 0; // slider position 0..200
    int32_t rowh = 20;

    MenuButton();
    ~MenuButton() override;

    // Creates the item in the menu (width: the menu's) over its background.
    BOOL Create(Wnd* menu, SImage* background, int width, UINT ctrlId);
    int SetText(const std::string& t);
    int SetSPos(int32_t pos);

    void Draw(CDC* dc, const CRect& rect) override;
    int OnMouseMove(WPARAM flags, int x, int y) override;
    int OnLButtonDown(WPARAM flags, int x, int y) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    void DrawText(SImage& si, int w, int h);
    void DrawSlider(SImage& si, int w, int h);
    void DrawFontList(SImage& si, int w, int h);
};
