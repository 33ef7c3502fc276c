#pragma once

#include "app/dialogs/StyleDlg.h"
#include "platform/ui/Wnd.h"

#include <QAbstractButton>

// The layer-style dialog that a command opened, when it is the active window.
inline StyleDlg* ActiveStyleDlg() { return dynamic_cast<StyleDlg*>(Wnd::GetActiveWindow()); }

// The user leaves the active layer-style dialog with its "Cancel" button.
inline bool CancelStyleDlg() {
    StyleDlg* d = ActiveStyleDlg();
    Wnd* cancel = d ? d->GetDlgItem(StyleDlg::IDC_STYLE_CANCEL) : nullptr;
    auto* button = cancel ? qobject_cast<QAbstractButton*>(cancel->widget()) : nullptr;
    if (!button) return false;
    button->click();
    PumpMessages();
    return true;
}
