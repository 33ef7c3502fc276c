/*
 * Runs the gradient editor on a gradient the caller owns. Edit keeps a copy for Cancel.
 * OnInitDialog puts the custom sliders, colour button and preview where the hidden placeholders
 * were, then loads presets. Control notices reach OnControl through WindowProc, and button and
 * combobox commands reach OnCommand. Each path ends in Update, which syncs the selected stop with
 * the editors, redraws and posts WM_VALUE_CHANGED to the owner. mode picks which list Stops()
 * returns. Preset items carry pointers into presets, and "Custom" carries zero.
 */
#include "controls/GradientBar.h"

#include "controls/ControlMessages.h"
#include "controls/GradName.h"
#include "graphics/ReportError.h"
#include "platform/core/DataFolders.h"
#include "platform/core/InstalledFonts.h"
#include "platform/core/MessageBox.h"
#include "platform/core/MulDiv.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CStatic.h"
#include "scene/StBase.h"

#include <algorithm>
#include <memory>

namespace {

constexpr DWORD kPlace = WS_VISIBLE;
constexpr DWORD kList = WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
constexpr DWORD kPush = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kSlider = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;

} // namespace

const DialogTemplate GradientBar::kTemplate{
    "Gradient Tool",
    0,
    0,
    173,
    127,
    DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    "MS Sans Serif",
    8,
    {
        {"Static", -1, "Preset:", 7, 9, 22, 8, WS_VISIBLE},
        {"ComboBox", IDC_GRAD_PRESETS, "", 32, 7, 94, 149, kList},
        {"Button", IDC_GRAD_SAVE, "Save...", 131, 8, 35, 11, kPush},
        {"Static", -1, "Style:", 8, 26, 21, 8, WS_VISIBLE},
        {"ComboBox", IDC_GRAD_STYLE, "", 32, 24, 56, 30, kList},
        {"Static", IDC_GRAD_HUEPLACE, "", 93, 25, 73, 13, kPlace},
        {"Static", IDC_GRAD_BARPLACE, "", 7, 44, 159, 31, kPlace},
        {"Static", IDC_GRAD_STOPLABEL, "Stop:", 7, 85, 17, 8, WS_VISIBLE},
        {"Static", IDC_GRAD_CLRPLACE, "", 24, 83, 28, 12, kPlace},
        {"Static", IDC_GRAD_OPACPLACE, "", 57, 82, 68, 13, kPlace},
        {"Button", IDC_GRAD_DELETE, "Delete", 131, 83, 35, 11, kPush},
        {"Static", -1, "", 7, 100, 159, 1, WS_VISIBLE | SS_SUNKEN},
        {"Button", IDC_GRAD_OK, "Ok", 64, 106, 49, 14, kPush | BS_DEFPUSHBUTTON},
        {"Button", IDCANCEL, "Cancel", 117, 106, 49, 14, kPush},
    },
};

GradientBar::GradientBar(Wnd* parent) : CDialog(&kTemplate, parent) {
    LOGFONT lf;
    // A negative height asks for character height in pixels: 8 points at 96 dpi is MulDiv(8, 96,
    // 72) = 11, stored as -11.
    lf.lfHeight = -MulDiv(8, 96, 72);
    SetFaceName(lf, "Arial");
    // When the font fails, OnInitDialog gives the sliders a null caption font.
    fontMade = font.CreateFontIndirect(&lf);
}

void GradientBar::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_GRAD_PRESETS, m_presets);
    DDX_Control(dx, IDC_GRAD_STYLE, m_style);
}

intptr_t GradientBar::Edit(GradDef* g, Wnd* ownerWnd) {
    if (!g) return IDCANCEL;
    gd = g;
    owner = ownerWnd;
    // The copy is what OnCancel writes back.
    saved = *g;
    return DoModal();
}

// Gives a placeholder's rectangle in dialog client coordinates and hides the placeholder. If the
// id has no control, r is returned as constructed.
CRect GradientBar::PlaceOf(int id) {
    CRect r;
    if (Wnd* w = GetDlgItem(id)) {
        w->GetWindowRect(&r);
        ScreenToClient(&r);
        w->ShowWindow(SW_HIDE);
    }
    return r;
}

BOOL GradientBar::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!gd) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    CFont* captions = fontMade ? &font : nullptr;
    CRect rc = PlaceOf(IDC_GRAD_HUEPLACE);
    VERIFY_CALL_T("hue.Create(\"Shift Colors: %d%%\",-50,50,font,1,0,rc,this,IDC_GRAD_HUE)",
                  hue.Create("Button", "", kSlider, rc, this, IDC_GRAD_HUE));
    hue.SetRange(nullptr, "Shift Colors: %d%%", -50, 50, captions);
    rc = PlaceOf(IDC_GRAD_OPACPLACE);
    VERIFY_CALL_T("opac.Create(\"Opacity Stop: %d%%\",0,100,font,1,0,rc,this,IDC_GRAD_OPAC)",
                  opac.Create("Button", "", kSlider, rc, this, IDC_GRAD_OPAC));
    opac.SetRange(nullptr, "Opacity Stop: %d%%", 0, 100, captions);
    rc = PlaceOf(IDC_GRAD_CLRPLACE);
    VERIFY_CALL_T("cbtn.Create(this,rc,IDC_GRAD_CLR)", cbtn.Create(this, rc, IDC_GRAD_CLR));

    // The bar place is split three ways. The opacity slider takes the top 16 pixels and the colour
    // slider the bottom 16. The preview fits between them with one pixel to spare on each side and
    // is inset 5, the sliders' margin, at left and right.
    const CRect r = PlaceOf(IDC_GRAD_BARPLACE);
    VERIFY_CALL_T("ops.Create(this,rc1,&gd->opacs,1,IDC_GRAD_OPSL)",
                  ops.Create(this, CRect(r.left, r.top, r.right, r.top + 16), &gd->opacs, 1, IDC_GRAD_OPSL));
    // The double-click class style is registered before the colour slider is created, so that
    // slider can get double-clicks.
    cls.RegisterClass(CS_DBLCLKS, 0);
    VERIFY_CALL_T(
        "cls.Create(this,rc2,&gd->colors,0,IDC_GRAD_CLSL)",
        cls.Create(this, CRect(r.left, r.bottom - 16, r.right, r.bottom), &gd->colors, 0, IDC_GRAD_CLSL));
    view.gd = gd;
    VERIFY_CALL_T("view.Create(this,rc3,IDC_GRAD_GRV)",
                  view.Create(this, CRect(r.left + 5, r.top + 17, r.right - 5, r.bottom - 17), IDC_GRAD_GRV));

    // The order matters: index 0 means not smooth and index 1 means smooth, both in Reset and when
    // the selection changes.
    m_style.AddString("Linear");
    m_style.AddString("Smooth");
    Reset();
    LoadPresets();
    // markCustom true selects "Custom" and enables Save for the gradient as handed in.
    Update(false, true);
    return TRUE;
}

void GradientBar::Reset() {
    for (GradStop& s : gd->colors)
        s.selected = 0;
    for (GradStop& s : gd->opacs)
        s.selected = 0;
    mode = 0;
    // Only the first colour stop starts selected, and mode starts on colour stops.
    if (!gd->colors.empty()) gd->colors.front().selected = 1;
    m_style.SetCurSel(gd->smooth ? 1 : 0);
    hue.SetPos(0);
    // Zeroing the slider and lastShift together makes later hue changes count from no shift.
    lastShift = 0;
}

void GradientBar::Update(bool toStop, bool markCustom) {
    std::vector<GradStop>& list = Stops();
    auto sel = std::find_if(list.begin(), list.end(), [](const GradStop& s) { return s.selected != 0; });
    // When nothing in a non-empty list is selected, the first stop becomes selected.
    if (sel == list.end() && !list.empty()) {
        sel = list.begin();
        sel->selected = 1;
    }
    if (markCustom) {
        // "Custom" is the item whose data is zero; preset items hold non-zero pointers.
        for (int i = 0, n = m_presets.GetCount(); i < n; ++i)
            if (!m_presets.GetItemData(i)) m_presets.SetCurSel(i);
    }
    if (sel != list.end()) {
        if (toStop) {
            if (mode == 0)
                sel->colour = cbtn.color;
            else
                sel->opacity = static_cast<float>(opac.GetValue()) / 100;
        } else if (mode == 0) {
            cbtn.color = sel->colour;
            cbtn.RedrawNow();
        } else {
            // The 0 to 1 opacity becomes whole percent, truncated: 0.505 shows 50.
            opac.SetPos(static_cast<int32_t>(sel->opacity * 100));
        }
    }
    // The same limit of more than two stops guards deletion in OnCommand.
    GetDlgItem(IDC_GRAD_DELETE)->EnableWindow(list.size() > 2);
    GetDlgItem(IDC_GRAD_STOPLABEL)->EnableWindow(mode == 0);
    cbtn.Enable(mode == 0);
    opac.EnableWindow(mode == 1);
    // Save is enabled only while the gradient counts as custom. Picking a preset calls Update with
    // markCustom false, which disables it.
    GetDlgItem(IDC_GRAD_SAVE)->EnableWindow(markCustom);
    view.RedrawNow();
    ops.RedrawNow();
    cls.RedrawNow();
    if (owner) owner->PostMessage(WM_VALUE_CHANGED, 0, 0);
}

void GradientBar::OnControl(int id) {
    switch (id) {
    case IDC_GRAD_HUE: {
        // Only the change since the last value is applied. Example: going from 0 to 10 adds 10 /
        // 100 * 239 = 23.9 to each hue, and a hue of 230 becomes 253.9, which wraps to 14.9. The
        // slider's -50 to 50 range keeps a single wrap enough.
        const int32_t v = hue.GetValue(), d = v - lastShift;
        if (d != 0) {
            for (GradStop& s : gd->colors) {
                s.colour.h += static_cast<float>(d) / 100 * 239;
                if (s.colour.h < 0)
                    s.colour.h += 239;
                else if (s.colour.h > 239)
                    s.colour.h -= 239;
            }
        }
        lastShift = v;
        Update(false, true);
        break;
    }
    case IDC_GRAD_OPSL:
    case IDC_GRAD_CLSL:
        // Choosing one slider clears the selection on the other list, so only one kind of stop
        // shows as selected.
        for (GradStop& s : id == IDC_GRAD_OPSL ? gd->colors : gd->opacs)
            s.selected = 0;
        mode = id == IDC_GRAD_OPSL ? 1 : 0;
        Update(false, true);
        break;
    default: // the colour button or the opacity slider
        Update(true, true);
        break;
    }
}

LRESULT GradientBar::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // These messages carry the sending control's id in wParam. Other ids and other messages go to
    // the base dialog.
    if ((msg == WM_BUTTON_CLICK || msg == WM_BUTTON_DRAG || msg == WM_VALUE_CHANGED) && gd) {
        switch (static_cast<int>(wParam)) {
        case IDC_GRAD_HUE:
        case IDC_GRAD_OPSL:
        case IDC_GRAD_CLSL:
        case IDC_GRAD_OPAC:
        case IDC_GRAD_CLR:
            OnControl(static_cast<int>(wParam));
            return 0;
        default:
            break;
        }
    }
    return CDialog::WindowProc(msg, wParam, lParam);
}

BOOL GradientBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (gd && code == BN_CLICKED) {
        switch (id) {
        case IDC_GRAD_DELETE: {
            std::vector<GradStop>& list = Stops();
            auto sel =
                std::find_if(list.begin(), list.end(), [](const GradStop& s) { return s.selected != 0; });
            if (list.size() > 2 && sel != list.end()) {
                list.erase(sel);
                // After the erase the first stop is selected, so the editors have a stop to show.
                list.front().selected = 1;
                Update(false, true);
            }
            return TRUE;
        }
        case IDC_GRAD_SAVE:
            SavePresetAs();
            return TRUE;
        case IDC_GRAD_OK:
            OnOK();
            return TRUE;
        default:
            break;
        }
    }
    if (gd && code == CBN_SELCHANGE) {
        if (id == IDC_GRAD_STYLE) {
            gd->smooth = m_style.GetCurSel();
            Update(false, true);
            return TRUE;
        }
        if (id == IDC_GRAD_PRESETS) {
            const int sel = m_presets.GetCurSel();
            // Choosing "Custom", whose data is zero, leaves the gradient alone. A preset is copied
            // into the edited gradient. Either way, the selection is reset and Save is disabled.
            if (auto* p = reinterpret_cast<GradPreset*>(sel >= 0 ? m_presets.GetItemData(sel) : 0))
                *gd = p->gd;
            Reset();
            Update(false, false);
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void GradientBar::OnCancel() {
    // The owner is told after the restore so it can show the original gradient.
    if (gd) *gd = saved;
    if (owner) owner->PostMessage(WM_VALUE_CHANGED, 0, 0);
    EndDialog(IDCANCEL);
}

void GradientBar::LoadPresets() {
    // The loader runs on whatever path ReadDataFileOrShipped gives it, and the combobox is
    // refilled only when that read succeeds.
    if (ReadDataFileOrShipped(StBase::exe_path, kGradPresetsFile,
                              [this](const std::string& path, std::string& failure) {
                                  return TryLoadGradPresets(path, presets, failure);
                              }))
        FillPresetList();
}

void GradientBar::FillPresetList() {
    // The items hold raw pointers into presets, so the list is rebuilt after any change to
    // presets.
    m_presets.ResetContent();
    for (const auto& it : presets) {
        const int p = m_presets.AddString(it->name);
        if (VERIFY_CALL_T("p>=0", p >= 0))
            VERIFY_CALL_T("m_presets.SetItemData(p,(DWORD)(*it))!=CB_ERR",
                          m_presets.SetItemData(p, reinterpret_cast<uintptr_t>(it.get())) != CB_ERR);
    }
    m_presets.SetCurSel(m_presets.AddString("Custom"));
}

void GradientBar::SavePresetAs() {
    GradName ask(this, "Gradient Preset Name", "Preset Name:");
    // Cancel or an empty name leaves presets and the file alone.
    if (ask.DoModal() != IDOK || ask.text.empty()) return;
    AddGradPreset(StBase::exe_path, GradPreset{*gd, ask.text}, presets);
    FillPresetList(); // the presets now hold what the file holds
}

void GradientBar::DeletePreset() {
    const int sel = m_presets.GetCurSel();
    const auto* p = reinterpret_cast<const GradPreset*>(sel >= 0 ? m_presets.GetItemData(sel) : 0);
    // The item's pointer is used only when it matches an entry in presets.
    if (std::none_of(presets.begin(), presets.end(), [p](const auto& q) { return q.get() == p; })) return;
    if (AfxMessageBox("Are you sure you wish to remove this preset?", MB_OKCANCEL) != IDOK) return;
    RemoveGradPreset(StBase::exe_path, *p, presets);
    FillPresetList(); // the presets now hold what the file holds
}

BOOL GradientBar::PreTranslateMessage(MSG* msg) {
    // The Delete key in the preset combobox removes the shown preset. On "Custom" (data zero) the
    // key goes on as usual.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_DELETE && msg->hwnd == &m_presets) {
        const int sel = m_presets.GetCurSel();
        if (sel >= 0 && m_presets.GetItemData(sel)) {
            DeletePreset();
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}
