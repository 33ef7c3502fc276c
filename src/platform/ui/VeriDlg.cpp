/*
 * Runs the template-built error dialog modally and maps every way out onto two answers. WindowProc
 * and PreTranslateMessage turn the close box and Escape into OnOK. A destruction while the dialog
 * is still shown is recorded in lost, so ShowErrorDialog can show the report again.
 */
#include "platform/ui/VeriDlg.h"

#include "platform/ui/CButton.h"
#include "platform/ui/CEdit.h"

#include <QApplication>

#include <cstdio>

const DialogTemplate VeriDlg::kTemplate = {
    "Fatal Error",
    0,
    0,
    236,
    172,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT,
    WS_EX_TOOLWINDOW,
    "MS Sans Serif",
    8,
    {
        {"Button", IDCANCEL, "Cancel", 180, 151, 49, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
        {"Button", IDOK, "Retry", 126, 151, 49, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
        {"Edit", 1000, "", 7, 7, 222, 133,
         WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE},
    },
};

LRESULT VeriDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Modal and still visible at WM_DESTROY means no button answered it yet.
    if (msg == WM_DESTROY && IsModal() && IsWindowVisible()) {
        lost = true;
        EndDialog(IDCANCEL); // the loop ends with the window
    }
    if (msg == WM_CLOSE) {
        OnOK();
        return 0;
    }
    return CDialog::WindowProc(msg, wParam, lParam);
}

BOOL VeriDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        OnOK();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

int ShowErrorDialog(const std::string& report) {
    if (!QApplication::instance()) {
        std::fwrite(report.data(), 1, report.size(), stderr);
        std::fputs("\n", stderr);
        return IDCANCEL;
    }
    // Each round builds a fresh dialog, because the lost one's window is gone.
    for (;;) {
        VeriDlg dlg(AfxGetMainWnd());
        dlg.text = report;
        const intptr_t answer = dlg.DoModal();
        if (!dlg.lost) return answer == IDOK ? IDOK : IDCANCEL;
    }
}
