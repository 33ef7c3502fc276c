/*
 * Builds the wait dialog from a static template holding a caption label and a progress bar.
 * DoDataExchange binds m_progress to that bar, and OnInitDialog then starts it at 0 within a
 * 0..100 range after the base initialisation.
 */
#include "app/ExportProgress.h"

const DialogTemplate ExportProgress::kTemplate = {
    "Please Wait...",
    0,
    0,
    171,
    50,
    WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER | DS_SETFONT,
    0,
    "MS Shell Dlg",
    8,
    {
        {"Static", -1, "Saving Large Image. Please Wait...", 7, 7, 157, 8, WS_CHILD | WS_VISIBLE},
        {"msctls_progress32", IDC_EXPORT_PROGRESS, "", 7, 25, 157, 14, WS_CHILD | WS_VISIBLE | WS_BORDER},
    },
};

BOOL ExportProgress::OnInitDialog() {
    CDialog::OnInitDialog();
    m_progress.SetRange(0, 100);
    m_progress.SetPos(0);
    return TRUE;
}

void ExportProgress::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_EXPORT_PROGRESS, m_progress);
}
