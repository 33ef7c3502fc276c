#pragma once

#include "platform/ui/Wnd.h"

// Sends WM_COMMAND with the control's id and a notification code to the
// control's parent, as the standard controls do.
inline void NotifyParent(Wnd* control, UINT code) {
    Wnd* parent = control->GetParent();
    if (!parent) return;
    WPARAM wp = (static_cast<WPARAM>(code & 0xFFFF) << 16) | (control->GetDlgCtrlID() & 0xFFFF);
    parent->SendMessage(WM_COMMAND, wp, reinterpret_cast<LPARAM>(control));
}
