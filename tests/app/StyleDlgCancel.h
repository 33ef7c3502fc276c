#pragma once

#include "app/dialogs/StyleDlg.h"
#include "platform/ui/Wnd.h"
#include "support/UserInput.h"

// The layer-style dialog that a command opened, when it is the active window.
inline StyleDlg* ActiveStyleDlg() { return dynamic_cast<StyleDlg*>(Wnd::GetActiveWindow()); }

// The user clicks button id (IDC_STYLE_CLOSE or IDC_STYLE_CANCEL) of the
// active layer-style dialog; whether that closed it.
inline bool ClickStyleDlgButton(int id) {
    StyleDlg* d = ActiveStyleDlg();
    Wnd* button = d ? d->GetDlgItem(id) : nullptr;
    if (!button || !button->widget()) return false;
    Click(*button);
    return ActiveStyleDlg() != d;
}

// The user leaves the active layer-style dialog with its "Cancel" button.
inline bool CancelStyleDlg() { return ClickStyleDlgButton(StyleDlg::IDC_STYLE_CANCEL); }

// The user leaves the active layer-style dialog with its "Close" button.
inline bool CloseStyleDlg() { return ClickStyleDlgButton(StyleDlg::IDC_STYLE_CLOSE); }
