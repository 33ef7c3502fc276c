/*
 * A dialog that edits the document's image options: a fixed canvas size, its units, the resolution
 * and the background. The working width and height are kept in pixels in width and height.
 * UpdateUnits shows them in the chosen unit using resolution, and OnSizeChanged converts each edit
 * back. OnOK checks every value, writes them all to StBase::gscene and posts WM_SCENE_CHANGED to
 * the parent. Because these members are shared, resolution must be set before UpdateUnits converts
 * anything.
 */
#include "app/dialogs/ImgOptDlg.h"

#include "controls/ControlMessages.h"
#include "graphics/ReportError.h"
#include "graphics/Truncate.h"
#include "platform/ui/MessageBox.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr DWORD kField = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kPush = WS_VISIBLE | WS_TABSTOP;
constexpr const char* kUnitNames[3] = {"pixels", "inches", "cm"};
constexpr const char* kResolutions[] = {"72 dpi", "150 dpi", "300 dpi", "600 dpi"};
constexpr const char* kBackgrounds[] = {"Transparent", "Solid Color", "White", "Black"};

} // namespace

// Positions and sizes are in dialog units.
const DialogTemplate ImgOptDlg::kTemplate{
    "Image Options",
    0,
    0,
    167,
    125,
    DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    WS_EX_TOOLWINDOW,
    "MS Sans Serif",
    8,
    {
        {"Button", IDC_IMGOP_FIXED, "Fixed Canvas:", 7, 7, 59, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX},
        {"Static", IDC_IMGOP_WLABEL, "Width, pixels:", 7, 23, 46, 8, kLabel},
        {"Edit", IDC_IMGOP_WIDTH, "", 56, 21, 29, 14, kField},
        {"Static", IDC_IMGOP_HLABEL, "Height, pixels:", 7, 40, 47, 8, kLabel},
        {"Edit", IDC_IMGOP_HEIGHT, "", 56, 36, 29, 14, kField},
        {"Static", -1, "Units:", 25, 59, 18, 8, kLabel},
        {"ComboBox", IDC_IMGOP_UNITS, "", 45, 56, 42, 113, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST},
        {"Static", -1, "Resolution:", 7, 75, 35, 8, kLabel},
        {"ComboBox", IDC_IMGOP_RES, "", 45, 72, 42, 113, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN},
        {"Static", -1, "Background:", 96, 7, 39, 8, kLabel},
        {"ComboBox", IDC_IMGOP_BACK, "", 95, 17, 64, 138, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST},
        {"Static", IDC_IMGOP_CLABEL, "Color:", 99, 35, 18, 8, kLabel},
        {"Button", IDC_IMGOP_BTN, "Button2", 119, 32, 40, 14, WS_TABSTOP},
        {"Static", -1, "", 7, 95, 152, 1, WS_VISIBLE | SS_SUNKEN},
        {"Button", IDOK, "Ok", 55, 104, 49, 14, kPush | BS_DEFPUSHBUTTON},
        {"Button", IDCANCEL, "Cancel", 110, 104, 49, 14, kPush},
    },
};

ImgOptDlg::ImgOptDlg(Wnd* parent) : CDialog(&kTemplate, parent) {}

void ImgOptDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_IMGOP_RES, m_res);
    DDX_Control(dx, IDC_IMGOP_CLABEL, m_clabel);
    DDX_Control(dx, IDC_IMGOP_WLABEL, m_wlabel);
    DDX_Control(dx, IDC_IMGOP_WIDTH, m_width);
    DDX_Control(dx, IDC_IMGOP_UNITS, m_units);
    DDX_Control(dx, IDC_IMGOP_HLABEL, m_hlabel);
    DDX_Control(dx, IDC_IMGOP_HEIGHT, m_height);
    DDX_Control(dx, IDC_IMGOP_BACK, m_back);
    DDX_Control(dx, IDC_IMGOP_BTN, m_btn);
}

// Takes the leading run of digits, dots and commas and parses it with strtof. "12.5 cm" gives
// 12.5, and text with no leading digit gives 0.
float ImgOptDlg::ReadNumber(const std::string& text) {
    const size_t n = text.find_first_not_of("0123456789.,");
    const std::string run = text.substr(0, n);
    return std::strtof(run.c_str(), nullptr);
}

BOOL ImgOptDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const char* s : kUnitNames)
        m_units.AddString(s);
    for (const char* s : kResolutions)
        m_res.AddString(s);
    for (const char* s : kBackgrounds)
        m_back.AddString(s);

    CRect rc;
    m_btn.GetWindowRect(&rc);
    ScreenToClient(&rc);
    // The colour button takes the placeholder button's place, and the placeholder is hidden.
    VERIFY_CALL_T("cbtn.Create(this,rc,IDC_IMGOP_CLR)", cbtn.Create(this, rc, IDC_IMGOP_CLR, 0, 0));
    m_btn.ShowWindow(SW_HIDE);

    const KxScene* scene = StBase::gscene;
    cbtn.color = scene->bkcolor;
    cbtn.RedrawWindow();
    static_cast<CButton*>(GetDlgItem(IDC_IMGOP_FIXED))->SetCheck(scene->fixed ? BST_CHECKED : BST_UNCHECKED);
    // An unknown unit number falls back to pixels.
    m_units.SetCurSel(scene->units < 3 ? static_cast<int>(scene->units) : 0);
    // Only Transparent or Solid Color is chosen at the start.
    m_back.SetCurSel(scene->transparent ? kTransparent : kSolid);

    // The resolution is set first, because UpdateUnits divides by it.
    resolution = static_cast<int32_t>(scene->dpi);
    ShowResolution();
    width = static_cast<float>(scene->width);
    height = static_cast<float>(scene->height);
    UpdateUnits();
    return 1;
}

// With no selection (-1), or an out-of-range one, the failure is reported and pixels are used.
int ImgOptDlg::Unit() const {
    const int unt = m_units.GetCurSel();
    return VERIFY_CALL_T("(unt>=0)&&(unt<3)", unt >= 0 && unt < 3) ? unt : 0;
}

bool ImgOptDlg::Fixed() const {
    return static_cast<const CButton*>(GetDlgItem(IDC_IMGOP_FIXED))->GetCheck() == BST_CHECKED;
}

// Example: 2 inches at 300 dpi gives 600 pixels, and 2.54 cm at 300 dpi gives 300.
float ImgOptDlg::ToPixels(float value) const {
    switch (Unit()) {
    case 1: return value * static_cast<float>(resolution);
    case 2: return value * static_cast<float>(resolution) / 2.54f;
    default: return value;
    }
}

// The size fields and labels are enabled only for a fixed canvas, and the colour only for Solid
// Color.
void ImgOptDlg::UpdateUnits() {
    const BOOL fixed = Fixed();
    for (Wnd* w : {static_cast<Wnd*>(&m_width), static_cast<Wnd*>(&m_height), static_cast<Wnd*>(&m_wlabel),
                   static_cast<Wnd*>(&m_hlabel)})
        w->EnableWindow(fixed);
    const BOOL solid = m_back.GetCurSel() == kSolid;
    m_clabel.EnableWindow(solid);
    cbtn.Enable(solid);

    const int unit = Unit();
    m_wlabel.SetWindowText(std::string("Width, ") + kUnitNames[unit] + ":");
    m_hlabel.SetWindowText(std::string("Height, ") + kUnitNames[unit] + ":");
    // Each field is read back as it is written: the working size follows
    // the figures shown.
    const float r = static_cast<float>(resolution);
    // Example: a width of 1000 pixels at 300 dpi in inches shows "3.33". The EN_CHANGE that
    // follows reads that back as 999 pixels.
    for (const auto& [field, value] : {std::pair<CEdit*, float>{&m_width, width}, {&m_height, height}}) {
        char text[64];
        // Pixels are rounded to the nearest whole number, so 999.6 shows as 1000.
        if (unit == 0)
            std::snprintf(text, sizeof text, "%d", TruncateTo<int32_t>(value + 0.5f));
        else if (unit == 1)
            std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value / r));
        else
            std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value / r * 2.54f));
        field->SetWindowText(text);
    }
}

void ImgOptDlg::OnSizeChanged(int id) {
    const float v = ToPixels(ReadNumber(GetDlgItem(id)->GetWindowText()));
    // A zero, negative or unreadable entry (including NaN) leaves the working size as it was.
    if (!(v > 0)) return;
    (id == IDC_IMGOP_WIDTH ? width : height) = v;
}

void ImgOptDlg::ShowResolution() {
    char text[32];
    // For example, 300 shows as "300 dpi".
    std::snprintf(text, sizeof text, "%d%s", static_cast<int>(resolution), " dpi");
    m_res.SetWindowText(text);
}

void ImgOptDlg::SetResolution(long dpi) {
    // A resolution out of range is ignored and the old one stays in force. The field's text is
    // reset only when focus leaves it.
    if (dpi < kMinDpi || dpi > kMaxDpi) return;
    resolution = static_cast<int32_t>(dpi);
    UpdateUnits();
}

BOOL ImgOptDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The high word is the notification code, and the low word is the control id.
    const UINT code = HIWORD(wParam);
    switch (LOWORD(wParam)) {
    case IDC_IMGOP_FIXED:
        if (code != BN_CLICKED) break;
        UpdateUnits();
        return TRUE;
    case IDC_IMGOP_UNITS:
    case IDC_IMGOP_BACK:
        if (code != CBN_SELCHANGE) break;
        UpdateUnits();
        return TRUE;
    case IDC_IMGOP_WIDTH:
    case IDC_IMGOP_HEIGHT:
        if (code != EN_CHANGE) break;
        OnSizeChanged(LOWORD(wParam));
        return TRUE;
    case IDC_IMGOP_RES:
        if (code == CBN_EDITCHANGE) {
            // strtol reads the leading digits, so "300 dpi" gives 300. Empty text gives 0, which
            // SetResolution rejects.
            SetResolution(std::strtol(m_res.GetWindowText().c_str(), nullptr, 10));
            return TRUE;
        }
        // A number left that was not taken gives way to the resolution in force.
        if (code == CBN_KILLFOCUS) {
            if (std::strtol(m_res.GetWindowText().c_str(), nullptr, 10) != resolution) ShowResolution();
            return TRUE;
        }
        if (code == CBN_SELCHANGE && m_res.GetCurSel() >= 0) {
            std::string item;
            m_res.GetLBText(m_res.GetCurSel(), item);
            // A list item such as "150 dpi" gives the digits "150".
            const std::string digits = item.substr(0, item.find_first_not_of("0123456789"));
            SetResolution(std::strtol(digits.c_str(), nullptr, 10));
            return TRUE;
        }
        break;
    default:
        break;
    }
    // Notifications not handled above go to the base dialog.
    return CDialog::OnCommand(wParam, lParam);
}

void ImgOptDlg::OnOK() {
    // Every value is checked before the document takes any of them.
    if (resolution < kMinDpi || resolution > kMaxDpi) {
        MessageBox(this, "Resolution should be a value between 10 and 10000 dpi (dots per inch)", AfxGetAppName(),
                   MB_OK);
        return;
    }
    const bool fixed = Fixed();
    int32_t w = 0, h = 0;
    if (fixed) {
        // The typed size is checked as typed, then rounded up to whole pixels.
        const float tw = ToPixels(ReadNumber(m_width.GetWindowText()));
        const float th = ToPixels(ReadNumber(m_height.GetWindowText()));
        // The negated tests also reject NaN, as well as sizes under one pixel.
        if (!(tw >= 1) || !(th >= 1)) {
            MessageBox(this, "The image size is invalid", AfxGetAppName(), MB_OK);
            return;
        }
        // Example: a typed 999.2 pixels becomes 1000.
        const float fw = std::ceil(tw), fh = std::ceil(th);
        if (fw > kMaxSide || fh > kMaxSide) {
            MessageBox(this, "The image size is invalid: the width and the height can be at most 65000 pixels",
                       AfxGetAppName(), MB_OK);
            return;
        }
        // The area is computed in double, so the product of two whole sides is exact. Cancel
        // returns to the dialog with nothing changed.
        if (static_cast<double>(fw) * fh > kLargeArea &&
            MessageBox(this, "The image can be too large for raster export. Are you sure you wish to continue?",
                       AfxGetAppName(), MB_OKCANCEL) != IDOK)
            return;
        w = static_cast<int32_t>(fw);
        h = static_cast<int32_t>(fh);
    }
    KxScene* scene = StBase::gscene;
    // The button's colour is taken first, and White or Black then replace it with fixed values.
    scene->bkcolor = cbtn.color;
    scene->fixed = fixed ? 1 : 0;
    scene->units = static_cast<uint32_t>(Unit());
    scene->dpi = static_cast<uint32_t>(resolution);
    const int back = m_back.GetCurSel();
    scene->transparent = back == kTransparent ? 1 : 0;
    if (back == kWhite) scene->bkcolor = {0, 0, 240};
    if (back == kBlack) scene->bkcolor = {0, 0, 0};
    // Without a fixed canvas, the document keeps its stored width and height.
    if (fixed) {
        scene->width = w;
        scene->height = h;
    }
    // The notice goes to the parent or, failing that, the owner. It is posted, so it is handled
    // after the dialog has ended.
    if (Wnd* parent = GetParent() ? GetParent() : GetOwner()) parent->PostMessage(WM_SCENE_CHANGED, 1, 0);
    EndDialog(IDOK);
}
