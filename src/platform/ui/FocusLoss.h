#pragma once

#include "platform/ui/Wnd.h"

class QWidget;

// Sends WM_COMMAND with code (EN_KILLFOCUS, CBN_KILLFOCUS) to the control's
// parent whenever widget, the control's own, loses the keyboard focus; a
// popup of the control's own (a context menu, a dropped list) keeps it.
void NotifyFocusLoss(Wnd* control, QWidget* widget, UINT code);
