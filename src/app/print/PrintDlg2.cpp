/*
 * Keeps the print dialog's size and place in printer pixels (lw, lh, lx, ly), while the four edit
 * fields show them in the chosen unit. tw, th, tx, ty hold the texts last written or read. A 100
 * ms timer compares each field with its text, reparses only what changed and repaints the preview.
 * Fit to Page, a unit change and the initial centring rewrite all four fields through SetData.
 */
#include "app/print/PrintDlg2.h"

#include "graphics/ReportError.h"
#include "graphics/Truncate.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/MessageBox.h"
#include "scene/KxScene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr DWORD kField = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kPush = WS_VISIBLE | WS_TABSTOP;

// a / b, or 0 for an empty picture.
float Ratio(float a, float b) {
    return b > 0 ? a / b : 0;
}

} // namespace

const DialogTemplate PrintDlg2::kTemplate{
    "Print Image...",
    0,
    0,
    255,
    196,
    DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    "MS Shell Dlg",
    8,
    {
        {"Button", -1, "Image Size", 7, 7, 118, 72, WS_VISIBLE | BS_GROUPBOX},
        {"Static", -1, "Width", 15, 22, 26, 8, kLabel},
        {"Edit", IDC_WIDTH, "", 43, 20, 44, 12, kField},
        {"Static", IDC_WIDTH_UNIT, "inches", 91, 22, 30, 8, kLabel},
        {"Static", -1, "Height", 15, 40, 26, 8, kLabel},
        {"Edit", IDC_HEIGHT, "", 43, 38, 44, 12, kField},
        {"Static", IDC_HEIGHT_UNIT, "inches", 91, 40, 30, 8, kLabel},
        {"Button", IDC_FIT, "Fit to Page", 43, 58, 60, 14, kPush},
        {"Button", -1, "Position", 7, 84, 118, 54, WS_VISIBLE | BS_GROUPBOX},
        {"Static", -1, "Top", 15, 99, 26, 8, kLabel},
        {"Edit", IDC_TOP, "", 43, 97, 44, 12, kField},
        {"Static", IDC_TOP_UNIT, "inches", 91, 99, 30, 8, kLabel},
        {"Static", -1, "Left", 15, 117, 26, 8, kLabel},
        {"Edit", IDC_LEFT, "", 43, 115, 44, 12, kField},
        {"Static", IDC_LEFT_UNIT, "inches", 91, 117, 30, 8, kLabel},
        {"Static", -1, "Units", 15, 150, 26, 8, kLabel},
        {"ComboBox", IDC_UNITS, "", 43, 148, 60, 60, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST},
        {"Button", IDC_PREVIEW, "", 132, 8, 116, 157, WS_VISIBLE | BS_OWNERDRAW},
        {"Static", -1, "", 7, 170, 241, 1, WS_VISIBLE | SS_SUNKEN},
        {"Button", IDC_PRINT, "Print...", 144, 176, 50, 14, kPush},
        {"Button", IDCANCEL, "Cancel", 198, 176, 50, 14, kPush},
    },
};

PrintDlg2::PrintDlg2(Wnd* parent) : CDialog(&kTemplate, parent) {}

void PrintDlg2::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_UNITS, m_units);
    DDX_Control(dx, IDC_PREVIEW, m_preview);
}

std::string PrintDlg2::Field(int id) const {
    const Wnd* w = GetDlgItem(id);
    return w ? w->GetWindowText() : std::string();
}

void PrintDlg2::SetField(int id, const std::string& text) {
    if (Wnd* w = GetDlgItem(id)) w->SetWindowText(text);
}

float PrintDlg2::ParseUnits(const std::string& text, int unit) const {
    // Text that is not a number reads as 0; 2.5 inches at a dpi of 600 gives 1500 printer pixels.
    const double v = std::atof(text.c_str());
    switch (unit) {
    case 0:
        return static_cast<float>(v * dpi);
    case 1:
        return static_cast<float>(v * dpcm);
    default:
        return static_cast<float>(v);
    }
}

std::string PrintDlg2::FormatUnits(float value, int unit) const {
    char buf[64];
    switch (unit) {
    case 0:
        // Two decimals for inches and cm, truncated whole pixels otherwise: 1500 at a dpi of 600
        // shows "2.50", and 1499.7 as pixels shows "1499".
        std::snprintf(buf, sizeof buf, "%.2f", value / dpi);
        break;
    case 1:
        std::snprintf(buf, sizeof buf, "%.2f", value / dpcm);
        break;
    default:
        std::snprintf(buf, sizeof buf, "%d", TruncateTo<int>(value));
        break;
    }
    return buf;
}

int PrintDlg2::SetData() {
    const int u = m_units.GetCurSel();
    if (!VERIFY_CALL_T("u>=0&&u<=2", u >= 0 && u <= 2)) return 0;
    // Storing the very texts written keeps the next timer tick from taking them as edits.
    tw = FormatUnits(lw, u);
    th = FormatUnits(lh, u);
    tx = FormatUnits(lx, u);
    ty = FormatUnits(ly, u);
    SetField(IDC_WIDTH, tw);
    SetField(IDC_HEIGHT, th);
    SetField(IDC_LEFT, tx);
    SetField(IDC_TOP, ty);
    return 1;
}

int PrintDlg2::Redraw() {
    VERIFY_CALL_T("m_preview.Redraw(hre,vre,lw,lh,lx,ly)", m_preview.Redraw(hre, vre, lw, lh, lx, ly));
    return 1;
}

BOOL PrintDlg2::OnInitDialog() {
    CDialog::OnInitDialog();
    if (VERIFY_CALL_T("scene!=NULL", scene != nullptr)) {
        // Picture size at scale 1; without a scene it stays 0 by 0 and Fit to Page does nothing.
        const CRect r = scene->GetExportRect(1);
        iw = r.Width();
        ih = r.Height();
    }
    // The order follows the unit numbers 0, 1, 2 of ParseUnits and FormatUnits.
    for (const char* unit : {"inches", "cm", "pixels"})
        m_units.AddString(unit);
    VERIFY_CALL_T("m_units.SetCurSel(0)!=CB_ERR", m_units.SetCurSel(0) != CB_ERR);
    // One printer pixel a picture pixel, centred.
    lw = static_cast<float>(iw);
    lh = static_cast<float>(ih);
    // A 1200-pixel-wide picture on a 4800-pixel page starts at 1800.
    lx = (hre - lw) / 2;
    ly = (vre - lh) / 2;
    VERIFY_CALL_T("SetData()", SetData());
    VERIFY_CALL_T("Redraw()", Redraw());
    SetTimer(kReadTimer, 100);
    return TRUE;
}

void PrintDlg2::OnTimer() {
    const int u = m_units.GetCurSel();
    if (!VERIFY_CALL_T("u>=0&&u<=2", u >= 0 && u <= 2)) return;
    const std::string w = Field(IDC_WIDTH), h = Field(IDC_HEIGHT), x = Field(IDC_LEFT), y = Field(IDC_TOP);
    bool changed = false;
    // Width and height follow each other, keeping the picture's proportions.
    if (w != tw) {
        tw = w;
        lw = ParseUnits(w, u);
        lh = Ratio(lw * static_cast<float>(ih), static_cast<float>(iw));
        th = FormatUnits(lh, u);
        SetField(IDC_HEIGHT, th);
        changed = true;
    }
    // Read again rather than using h, which the width branch may have just overwritten.
    if (Field(IDC_HEIGHT) != th) {
        th = Field(IDC_HEIGHT);
        lh = ParseUnits(th, u);
        lw = Ratio(lh * static_cast<float>(iw), static_cast<float>(ih));
        tw = FormatUnits(lw, u);
        SetField(IDC_WIDTH, tw);
        changed = true;
    }
    // Position fields move the picture only; a size change leaves lx and ly where they were.
    if (x != tx) {
        tx = x;
        lx = ParseUnits(x, u);
        changed = true;
    }
    if (y != ty) {
        ty = y;
        ly = ParseUnits(y, u);
        changed = true;
    }
    if (changed) VERIFY_CALL_T("Redraw()", Redraw());
}

void PrintDlg2::OnFitToPage() {
    if (iw <= 0 || ih <= 0) return; // an empty picture has nothing to fit
    // The smaller factor makes both sides fit. A 4800 by 6600 page and an 800 by 600 picture give
    // 6 and 11, so the picture is 4800 by 3600, placed at 0, 1500.
    const float fx = hre / static_cast<float>(iw), fy = vre / static_cast<float>(ih);
    const float f = fx < fy ? fx : fy;
    lw = static_cast<float>(iw) * f;
    lh = static_cast<float>(ih) * f;
    lx = (hre - lw) / 2;
    ly = (vre - lh) / 2;
    SetData();
    Redraw();
}

void PrintDlg2::OnUnitsChange() {
    std::string unit;
    // Only the texts change; the stored pixel values stay as they are, so switching units loses no
    // precision.
    m_units.GetLBText(m_units.GetCurSel(), unit);
    for (int id : {IDC_LEFT_UNIT, IDC_TOP_UNIT, IDC_WIDTH_UNIT, IDC_HEIGHT_UNIT})
        SetField(id, unit);
    VERIFY_CALL_T("SetData()", SetData());
}

BOOL PrintDlg2::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT code = HIWORD(wParam);
    switch (LOWORD(wParam)) {
    case IDC_PRINT:
        if (code != BN_CLICKED) break;
        // The picture is drawn through pixel rectangles: its printed size has a bound.
        if (!(lw <= kMaxPrintSide && lh <= kMaxPrintSide)) {
            MessageBox(this, "The printed size is too large. Please enter a smaller width and height.",
                       AfxGetAppName(), MB_OK);
            return TRUE;
        }
        // PrintScene ends the dialog; a refused size leaves it open for new values.
        PrintScene();
        return TRUE;
    case IDC_FIT:
        if (code != BN_CLICKED) break;
        OnFitToPage();
        return TRUE;
    case IDC_UNITS:
        if (code != CBN_SELCHANGE) break;
        OnUnitsChange();
        return TRUE;
    default:
        break;
    }
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT PrintDlg2::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // This is the dialog's only timer, so every tick re-reads the fields, and the default handling
    // still follows.
    if (msg == WM_TIMER) OnTimer();
    return CDialog::WindowProc(msg, wParam, lParam);
}
