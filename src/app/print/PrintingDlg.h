#pragma once

#include "platform/ui/CDialog.h"

// The small "Printing..." box shown while the picture goes to the printer:
// created modeless over its parent at construction.
class PrintingDlg : public CDialog {
  public:
    static const DialogTemplate kTemplate;

    explicit PrintingDlg(Wnd* parent);
};
