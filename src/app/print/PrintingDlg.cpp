#include "app/print/PrintingDlg.h"

#include "graphics/ReportError.h"
#include "platform/ui/CStatic.h"

const DialogTemplate PrintingDlg::kTemplate{
    "Printing...",
    0,
    0,
    187,
    53,
    DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION,
    WS_EX_TOOLWINDOW,
    "MS Shell Dlg",
    8,
    {
        {"Static", -1, "Sending Image to Printer. Please Wait...", 7, 22, 173, 8, WS_VISIBLE | SS_CENTER},
    },
};

PrintingDlg::PrintingDlg(Wnd* parent) : CDialog(&kTemplate, parent) {
    VERIFY_CALL_T("Create(IDD_PRINTING,parent)", Create(&kTemplate, parent));
    // Shown and painted at once; the keyboard stays with the window the
    // job runs from.
    ShowWindow(SW_SHOWNOACTIVATE);
    UpdateWindow();
}
