#pragma once

#include "app/tools/BaseToolWnd.h"
#include "controls/BarButton.h"
#include "graphics/HlsColor.h"
#include "graphics/SImage.h"
#include "scene/KxObj.h"

#include <cstdint>
#include <memory>
#include <vector>

class SMenu;

inline constexpr int TOOLEDIT_BUTTONS = 6;

// The "Edit Selected Object(s)" tool window: six buttons ("Scale", "Rotate",
// "Colors" above, "Compose", "Styles", "Text" below), each opening a popup
// menu of sliders and commands that act on the document's selection. With
// nothing selected the buttons are hidden and a hint shows. Slider
// transforms are previewed and committed with one undo step when the menu
// closes; they start from the objects as they were when the menu opened, or
// when the document last changed under it. Colour shifts change the objects
// directly after a snapshot taken at the first shift that changes a colour,
// and again at the first after the document changed under the menu. The
// Text menu's snapshot (its font list applies a font itself) is taken back
// when the menu closes with nothing changed.
class ToolEdit : public BaseToolWnd {
  public:
    BarButton btn[TOOLEDIT_BUTTONS];
    SImage si; // the background with the hint
    std::unique_ptr<SMenu> menu;
    int32_t nmenu = -1; // the button whose menu menu is
    float scalex = 1, scaley = 1;
    float flipx = 0, flipy = 0, rotation = 0; // radians
    int32_t keepprop = 1;
    CPoint centre; // fixed point of scaling and turning
    uint32_t baserev = 0; // the document's revision the Scale and Rotate sliders start from
    float hshift = 0, sshift = 0, lshift = 0;
    ColorList clrs;              // the selected objects' colours, from the Colors menu's opening
    std::vector<HlsColor> clrs0; // their values then
    uint32_t clrsrev = 0;        // the document's revision they belong to
    int32_t clrsundo = 0;        // the snapshot before shifting them is taken
    int32_t textundo = 0;        // the Text menu's opening took a snapshot
    uint32_t textrev = 0;        // the document's revision after it

    ~ToolEdit() override;

    int Create(Wnd* parent, const CRect& rect);
    // Shows or hides the six buttons; hiding them closes an open menu.
    // Returns 1.
    int ShowButtons(int flag);
    // Closes the open menu, if any.
    int HideMenu();
    // Opens the menu of button n, or closes it when it is the one open.
    int ToolMenu(int n);
    // When the document changed under an open Scale, Rotate or Colors menu
    // (an undo, a redo, any step): its sliders go back to their middle and
    // start from the objects as they are now; an open Text menu ticks the
    // font the selection has now. Returns 1.
    int FollowScene();
    // The white-to-blue background with the hint for an empty selection.
    int DrawBackground(int w, int h);

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    int InitMenuScale(SMenu* m);
    int InitMenuRotate(SMenu* m);
    int InitMenuColors(SMenu* m);
    int InitMenuCompose(SMenu* m);
    int InitMenuStyles(SMenu* m);
    int InitMenuText(SMenu* m);
    int ClickMenuScale(int id);
    int ClickMenuRotate(int id);
    int ClickMenuColors(int id);
    int ClickMenuCompose(int id);
    int ClickMenuStyles(int id);
    int ClickMenuText(int id);
    int Scale(int id, int pos);
    int Rotate(int id, int pos);
    int Colors(int id, int pos);
    // Posts to the main window, the owner.
    void ToMain(UINT msg, WPARAM wParam = 0);
    // No scale or turn yet, about the centre of the selection's bounds, from
    // the document's current revision.
    void StartTransform();
    // Takes back the Text menu's snapshot when it is still the newest and
    // the document is as it was then.
    void DropUnusedTextUndo();

    int32_t ownClose = 0;     // WM_MENU_CLOSED still to come from menus closed here
    int32_t pressClosed = -1; // button whose press closed its menu by taking the activation
};
