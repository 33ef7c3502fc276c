#include "controls/GradName.h"

#include "platform/ui/CButton.h"
#include "platform/ui/CEdit.h"

const DialogTemplate GradName::kTemplate{
    "Gradient Preset Name",
    0,
    0,
    118,
    59,
    DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    "MS Sans Serif",
    8,
    {
        {"Edit", IDC_NAME, "", 7, 18, 104, 14, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        {"Static", IDC_LABEL, "Preset Name:", 7, 7, 104, 8, WS_VISIBLE},
        {"Button", IDOK, "Save", 7, 38, 49, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {"Button", IDCANCEL, "Cancel", 62, 38, 49, 14, WS_VISIBLE | WS_TABSTOP},
    },
};

GradName::GradName(Wnd* parent, const std::string& caption, const std::string& label)
    : CDialog(&kTemplate, parent), caption(caption), label(label) {}

void GradName::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_NAME, text);
    DDX_Text(dx, IDC_LABEL, label);
}

BOOL GradName::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(caption);
    if (Wnd* edit = GetDlgItem(IDC_NAME)) edit->SetFocus();
    return FALSE;
}
