/*
 * Runs a modal colour picker from an in-memory dialog template. It offers a saturation/lightness
 * field, a hue strip, a swatch, a grid of preset colours and RGB number fields. Edit points the
 * dialog at the caller's HlsColor, each change is written straight into it, and WM_VALUE_CHANGED
 * is posted to the owner after each one; Cancel writes the saved copy back. Every change goes
 * through Update, which refreshes every control except the one the change came from. Typed numbers
 * are picked up by polling them every 100 ms.
 */
#include "controls/ColorBar.h"

#include "controls/ControlMessages.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CStatic.h"

namespace {

constexpr DWORD kOwnerDrawn = WS_VISIBLE | BS_OWNERDRAW;
// ES_NUMBER lets only digits in; ReadNumbers cuts values above 255 down to 255.
constexpr DWORD kNumberEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL;

} // namespace

const DialogTemplate ColorBar::kTemplate{
    "Select Color",
    0,
    0,
    236,
    185,
    DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    "MS Sans Serif",
    8,
    {
        {"Button", IDC_SL, "", 7, 7, 107, 124, kOwnerDrawn},
        {"Button", IDC_HUE, "", 7, 135, 107, 14, kOwnerDrawn},
        {"Button", IDC_SWATCH, "", 122, 7, 65, 54, kOwnerDrawn},
        {"Button", IDC_GRID, "", 121, 67, 108, 82, kOwnerDrawn},
        {"Edit", IDC_RED, "", 207, 7, 22, 14, kNumberEdit},
        {"Edit", IDC_GREEN, "", 207, 26, 22, 14, kNumberEdit},
        {"Edit", IDC_BLUE, "", 207, 44, 22, 14, kNumberEdit},
        {"Static", -1, "R:", 196, 9, 8, 8, WS_VISIBLE},
        {"Static", -1, "G:", 196, 28, 8, 8, WS_VISIBLE},
        {"Static", -1, "B:", 196, 46, 8, 8, WS_VISIBLE},
        {"Static", -1, "", 7, 156, 222, 1, WS_VISIBLE | SS_SUNKEN},
        {"Button", IDC_OK, "Ok", 126, 164, 49, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {"Button", IDCANCEL, "Cancel", 180, 164, 49, 14, WS_VISIBLE | WS_TABSTOP},
    },
};

ColorBar::ColorBar(Wnd* parent) : CDialog(&kTemplate, parent) {}

void ColorBar::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_SWATCH, cbtn);
    DDX_Control(dx, IDC_GRID, hlp);
    DDX_Control(dx, IDC_SL, sls);
    DDX_Control(dx, IDC_HUE, hues);
}

intptr_t ColorBar::Edit(HlsColor* c, Wnd* ownerWnd) {
    // A null colour cancels at once, without showing the dialog.
    if (!c) return IDCANCEL;
    col = c;
    owner = ownerWnd;
    saved = *c;
    return DoModal();
}

void ColorBar::Update(Source source) {
    // Calls made before OnInitDialog are ignored, because the controls are not attached yet.
    if (!initialised || !col) return;
    // The hue runs 0..239 and saturation and lightness 0..240; they are scaled to 0..1 for the
    // controls, so an h of 120 becomes about 0.502.
    const float h = col->h / 239, s = col->s / 240, l = col->l / 240;
    if (source != kStrip) hues.SetHue(h);
    if (source != kField) {
        sls.SetSL(s, l);
        sls.SetHue(h);
    }
    const RgbColor rgb = HlsToRgb(*col);
    cbtn.SetColor(PackColorRef(rgb));
    // Typed numbers stay in their fields as typed.
    if (source != kNumbers) {
        // last* keep what the fields show, so the next poll finds no change and does not convert
        // the numbers back into the colour.
        lastR = static_cast<int32_t>(ChannelByte(rgb.r));
        lastG = static_cast<int32_t>(ChannelByte(rgb.g));
        lastB = static_cast<int32_t>(ChannelByte(rgb.b));
        SetDlgItemInt(IDC_RED, static_cast<UINT>(lastR), FALSE);
        SetDlgItemInt(IDC_GREEN, static_cast<UINT>(lastG), FALSE);
        SetDlgItemInt(IDC_BLUE, static_cast<UINT>(lastB), FALSE);
    }
    if (owner) owner->PostMessage(WM_VALUE_CHANGED, 0, 0);
}

BOOL ColorBar::OnInitDialog() {
    CDialog::OnInitDialog();
    initialised = 1;
    Update(kAll);
    // ReadNumbers is driven by this timer from WindowProc.
    SetTimer(kReadTimer, 100);
    return TRUE;
}

void ColorBar::ReadNumbers() {
    int32_t v[3];
    const int ids[3] = {IDC_RED, IDC_GREEN, IDC_BLUE};
    for (int i = 0; i < 3; ++i) {
        UINT n = GetDlgItemInt(ids[i], nullptr, FALSE);
        if (n > 255) {
            n = 255;
            SetDlgItemInt(ids[i], n, FALSE);
        }
        v[i] = static_cast<int32_t>(n);
    }
    // When the numbers are unchanged the colour is left alone, so a colour set through the HLS
    // controls is not rounded through bytes on every tick.
    if (v[0] == lastR && v[1] == lastG && v[2] == lastB) return;
    lastR = v[0];
    lastG = v[1];
    lastB = v[2];
    // The channels go in as 0..255 values.
    RgbColor rgb{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
    *col = RgbToHls(rgb);
    // kNumbers keeps the fields from being rewritten while the user types in them.
    Update(kNumbers);
}

LRESULT ColorBar::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER && wParam == kReadTimer && initialised && col) ReadNumbers();
    return CDialog::WindowProc(msg, wParam, lParam);
}

BOOL ColorBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && col) {
        switch (LOWORD(wParam)) {
        case IDC_SL:
            // The field's 0..1 values scale back to 0..240, so a sat of 0.5 becomes 120.
            col->s = sls.sat * 240;
            col->l = sls.light * 240;
            Update(kField);
            return TRUE;
        case IDC_HUE:
            // The hue scales back by 239, the same factor Update divides by.
            col->h = hues.hue * 239;
            Update(kStrip);
            return TRUE;
        case IDC_GRID:
            // A grid click changes the colour only when the grid reports a pick.
            if (hlp.picked) {
                *col = hlp.pick;
                Update(kAll);
            }
            return TRUE;
        case IDC_OK:
            // OK keeps the edited colour, since it already lives in the caller's HlsColor.
            OnOK();
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void ColorBar::OnCancel() {
    // The caller's colour is put back and the owner told, so it shows the original again.
    if (col) *col = saved;
    if (owner) owner->PostMessage(WM_VALUE_CHANGED, 0, 0);
    EndDialog(IDCANCEL);
}
