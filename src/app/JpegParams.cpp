/*
 * Runs the JPEG options dialog: a 10..100 quality slider with a live percentage label, and a
 * baseline check box. Both are seeded from the "Jpeg" profile section and written back only on OK.
 * OnCommand routes IDOK to OnOkClicked, which copies the controls into quality and baseline before
 * EndDialog.
 */
#include "app/JpegParams.h"

#include "platform/core/Profile.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CStatic.h"

#include <cstdio>

const DialogTemplate JpegParams::kTemplate = {
    "Jpeg Parameters",
    0,
    0,
    135,
    79,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT,
    0,
    "MS Shell Dlg",
    8,
    {
        {"Static", IDC_JPEG_LABEL, "Jpeg Quality:", 7, 7, 121, 8, WS_CHILD | WS_VISIBLE},
        {"msctls_trackbar32", IDC_JPEG_QUALITY, "", 7, 18, 121, 15, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
        {"Button", IDC_JPEG_BASELINE, "Baseline Optimized", 7, 38, 121, 10,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX},
        {"Static", -1, "", 7, 52, 121, 1, WS_CHILD | WS_VISIBLE | SS_SUNKEN},
        {"Button", IDOK, "OK", 23, 58, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {"Button", IDCANCEL, "Cancel", 78, 58, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
    },
};

void JpegParams::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_JPEG_QUALITY, m_quality);
}

BOOL JpegParams::OnInitDialog() {
    CDialog::OnInitDialog();
    // Any non-zero stored value counts as checked, and a missing entry defaults to on.
    baseline = GetProfileInt("Jpeg", "def_basel", 1) != 0;
    static_cast<CButton*>(GetDlgItem(IDC_JPEG_BASELINE))->SetCheck(baseline ? BST_CHECKED : BST_UNCHECKED);
    // The range is set before the stored position is applied, and quality is read back from the
    // slider rather than from the profile.
    m_quality.SetRange(10, 100, FALSE);
    m_quality.SetPos(GetProfileInt("Jpeg", "def_qual", 95));
    quality = m_quality.GetPos();
    UpdateLabel();
    return TRUE;
}

void JpegParams::UpdateLabel() {
    char text[40];
    // For a position of 80 the label reads "Jpeg Quality: 80%"; the %% writes the literal percent
    // sign.
    std::snprintf(text, sizeof text, "Jpeg Quality: %d%%", m_quality.GetPos());
    GetDlgItem(IDC_JPEG_LABEL)->SetWindowText(text);
}

void JpegParams::OnOkClicked() {
    quality = m_quality.GetPos();
    baseline = static_cast<CButton*>(GetDlgItem(IDC_JPEG_BASELINE))->GetCheck() == BST_CHECKED;
    WriteProfileInt("Jpeg", "def_qual", quality);
    WriteProfileInt("Jpeg", "def_basel", baseline ? 1 : 0);
    EndDialog(IDOK);
}

BOOL JpegParams::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDOK) {
        OnOkClicked();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT JpegParams::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Every horizontal scroll message is taken as the slider moving and is not passed on to the
    // base class.
    if (msg == WM_HSCROLL) {
        UpdateLabel();
        return 0;
    }
    return CDialog::WindowProc(msg, wParam, lParam);
}
