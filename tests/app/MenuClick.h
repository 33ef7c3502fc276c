#pragma once

// The main window's menus driven as a user drives them.

#include "app/MainWnd.h"
#include "controls/SMenu.h"
#include "support/UserInput.h"

// A click on menu-bar button bar (0 File, 1 Edit, 2 Help) and a press on the
// item of id in the drop-down it opens, then what follows; false when the
// drop-down did not open or has no such item.
inline bool ClickMenuItem(MainWnd& mw, int bar, int id) {
    QtClick(mw.bbar[bar], CPoint(10, 10));
    SMenu* menu = mw.mmenu.get();
    MenuButton* item = menu && menu->open ? menu->GetItem(id) : nullptr;
    if (!item) return false;
    QtPress(*item, CPoint(40, 5));
    return true;
}
