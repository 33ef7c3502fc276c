/*
 * A modal name prompt, built from the template below: a label over an edit box, with Save and
 * Cancel buttons. The constructor keeps the caption and the label text. On start the dialog takes
 * the caption as its title, puts the edit box in the ANSI code page and gives it focus. Data
 * exchange moves the typed name into text and the label into the static. Characters the edit box
 * refuses bring up a note.
 */
#include "controls/GradName.h"

#include "platform/core/CodePage.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CharsRefused.h"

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
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(IDC_NAME))) {
        edit->SetCodePage(CP_ACP);
        edit->SetFocus();
    }
    // FALSE keeps the dialog manager from moving focus away from the edit box, which was just
    // given it.
    return FALSE;
}

BOOL GradName::OnCommand(WPARAM wParam, LPARAM lParam) {
    auto* edit = dynamic_cast<CEdit*>(GetDlgItem(IDC_NAME));
    // Only the refused-characters notice from the name box is handled here; every other command
    // goes to the base dialog.
    if (LOWORD(wParam) != IDC_NAME || HIWORD(wParam) != EN_REFUSED || !edit)
        return CDialog::OnCommand(wParam, lParam);
    CRect r;
    edit->GetClientRect(&r);
    // The note is anchored at the bottom-left corner of the edit box's client area, just under the
    // text.
    TellCharsRefused(*edit, CPoint(0, r.bottom), edit->RefusedChars(), std::string(), CP_ACP);
    return TRUE;
}
