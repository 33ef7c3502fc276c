#pragma once

#include "controls/MenuButton.h"
#include "graphics/SImage.h"
#include "platform/ui/Wnd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BaseButton;

// The popup menu: a borderless top-level window holding one MenuButton per
// item. The owner fills it, opens it under a button or at a screen point and
// hears of clicks (WM_MENU_COMMAND), slider moves (WM_MENU_SLIDER) and the
// closing (WM_MENU_CLOSED). Closing empties it for the next filling.
// WM_MENU_COMMAND carries the number of the opening it came from, which no
// later menu takes, not even one made at the same address.
class SMenu : public Wnd {
  public:
    static constexpr int kMaxItems = 1000;

    std::vector<std::unique_ptr<MenuButton>> items;
    int32_t mszx = 0; // menu width
    int32_t ny = 5;   // top of the next item
    int32_t nitm = 0;
    SImage si; // the background, shared with the items
    std::string wclass;
    BaseButton* anchor = nullptr;
    int32_t hang = 0;     // paint the strip that joins the menu to its anchor
    int32_t open = 0;     // from window creation until Close
    int32_t stayopen = 0; // losing the activation does not close the menu
    uint64_t opening = 0; // number of the latest opening, unique in the program

    ~SMenu() override;

    // Adds return 1; a menu of kMaxItems items ignores them. A duplicate id
    // is reported and added all the same.
    int AddText(int32_t id, const std::string& text, const char* iconName = nullptr, int32_t flags = 0);
    int AddSlider(int32_t id, const std::string& caption);
    int AddFontList();
    int Separator();

    // Opens under btn (the owner's button, drawn highlighted while open).
    int Create(Wnd* owner, BaseButton* btn, int32_t hangStrip = 1);
    // Opens at a screen point.
    int Create(Wnd* owner, CPoint pt);
    int Create(Wnd* parent, const CRect& rect);
    int Close();
    // Whether a WM_MENU_COMMAND with this lParam came from the latest opening.
    bool Sent(LPARAM lParam) const { return opening && static_cast<uint64_t>(lParam) == opening; }

    // The item of an id (-1: none); with before, the item just before it.
    MenuButton* GetItem(int32_t id, int before = 0);
    int SetSPos(int32_t id, int32_t pos);
    // The caption above the slider of id.
    int SetText(int32_t id, const std::string& text);
    int ShowIcon(int32_t id, int32_t show);

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    // Whether w is this menu or a window owned by it, at any depth.
    bool OwnerOf(const Wnd* w) const;
    MenuButton* Add(int32_t kind, int32_t id, int32_t top, int32_t bottom);
    MenuButton* Item(WPARAM ctrlId);
    void Paint();
};
