#pragma once

#include "platform/ui/CDialog.h"

#include <string>

// The "Fatal Error" dialog that shows a failure report: the report in the
// multi-line edit 1000, "Retry" (IDOK) and "Cancel" (IDCANCEL). Only the
// "Cancel" button answers IDCANCEL: Escape and the close box mean "Retry".
class VeriDlg : public CDialog {
public:
    static const DialogTemplate kTemplate;

    explicit VeriDlg(Wnd* parent = nullptr) : CDialog(&kTemplate, parent) {}
    std::string text; // the report, exchanged with control 1000
    bool lost = false; // went with a window it belonged to, unanswered

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, 1000, text); }
};

// Shows a report in a modal VeriDlg over the main window and answers IDOK
// ("Retry", Escape, the close box) or IDCANCEL ("Cancel"). Without an
// application object the report goes to stderr and the answer is IDCANCEL.
// A report that went with a window it belonged to before it was answered is
// shown again: only the user ends it.
int ShowErrorDialog(const std::string& report);
