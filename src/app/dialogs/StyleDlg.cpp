/*
 * Runs the modeless style dialog. The constructor creates the window straight away. OnInitDialog
 * adds one page for each style group the scene enables, selects the requested page, restores the
 * last position and takes an undo snapshot. A selection in the list stores a style id as item
 * data, and OnSelChange maps that id to a page, which ShowForm lays over the frame static. Every
 * way of closing goes through OnCancel, which saves the position, pops an unused snapshot, hands
 * back the activation and destroys the window. PostNcDestroy then deletes the object, so instances
 * must be heap-allocated.
 */
#include "app/dialogs/StyleDlg.h"

#include "controls/ControlMessages.h"
#include "graphics/ReportError.h"
#include "platform/ui/CButton.h"
#include "platform/ui/SystemMetrics.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"

#include <QApplication>

namespace {

constexpr DWORD kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

} // namespace

const DialogTemplate StyleDlg::kTemplate{
    "Shape & Text Styles",
    0,
    0,
    146,
    185,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT,
    WS_EX_TOOLWINDOW,
    "MS Sans Serif",
    8,
    {
        {"Static", -1, "Styles:", 13, 7, 21, 12, WS_VISIBLE | SS_CENTERIMAGE},
        {"ComboBox", IDC_STYLE_LIST, "", 43, 7, 95, 116, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
        {"Static", IDC_STYLE_FRAME, "", 7, 23, 131, 128, 0, WS_EX_DLGMODALFRAME},
        {"Static", -1, "", 7, 157, 131, 1, WS_VISIBLE | SS_SUNKEN},
        {"Button", IDC_STYLE_CLOSE, "Close", 37, 164, 49, 14, kPush},
        {"Button", IDC_STYLE_CANCEL, "Cancel", 89, 164, 49, 14, kPush},
    },
};

// A wpos of (-1,-1) means no position has been saved yet, so the first opening centres the dialog.
int32_t StyleDlg::requested = fGeneral;
CPoint StyleDlg::wpos(-1, -1);

StyleDlg::StyleDlg(Wnd* parent, int32_t page) : CDialog(&kTemplate, parent) {
    if (page != 0) requested = page;
    if (!VERIFY_CALL_T("Create(StyleDlg::IDD,pParent)", Create(&kTemplate, parent))) return;
    // Made and shown: from now on the loss of the activation closes it. A
    // window the window system activated while it was being shown does not.
    SetActiveWindow();
    initialised = 1;
}

void StyleDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_STYLE_LIST, m_combo);
    DDX_Control(dx, IDC_STYLE_FRAME, frame);
}

BOOL StyleDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The list has no CBS_SORT style, so the pages appear in the order of these calls.
    VERIFY_CALL_T("AddForm(&general,fGeneral,\"General\")", AddForm(&general, fGeneral, "General"));
    VERIFY_CALL_T("AddForm(&text,fText,\"Text\")", AddForm(&text, fText, "Text"));
    VERIFY_CALL_T("AddForm(&grad,fGrad,\"Shape Fill\")", AddForm(&grad, fGrad, "Shape Fill"));
    VERIFY_CALL_T("AddForm(&outshad,fOutShad,\"Drop Shadow\")", AddForm(&outshad, fOutShad, "Drop Shadow"));
    VERIFY_CALL_T("AddForm(&outglow,fOutGlow,\"Outer Glow\")", AddForm(&outglow, fOutGlow, "Outer Glow"));
    VERIFY_CALL_T("AddForm(&inshad,fInShad,\"Inner Shadow\")", AddForm(&inshad, fInShad, "Inner Shadow"));
    VERIFY_CALL_T("AddForm(&inglow,fInGlow,\"Inner Glow\")", AddForm(&inglow, fInGlow, "Inner Glow"));
    VERIFY_CALL_T("AddForm(&emboss,fEmboss,\"Emboss\")", AddForm(&emboss, fEmboss, "Emboss"));
    VERIFY_CALL_T("AddForm(&stroke,fStroke,\"Stroke\")", AddForm(&stroke, fStroke, "Stroke"));
    VERIFY_CALL_T("AddForm(&glitter,fGlitter,\"Gloss\")", AddForm(&glitter, fGlitter, "Gloss"));
    VERIFY_CALL_T("AddForm(&reflect,fReflect,\"Reflection\")", AddForm(&reflect, fReflect, "Reflection"));
    // Reached when the requested page was not added because the scene does not enable it. The
    // first page is then shown and remembered instead. If no page was added, SetCurSel(0) fails
    // and OnSelChange returns early on sel < 0.
    if (m_combo.GetCurSel() < 0) {
        m_combo.SetCurSel(0);
        requested = fGeneral;
    }
    OnSelChange();
    if (wpos.x >= 0 && wpos.y >= 0) {
        VERIFY_CALL_T("SetWindowPos(NULL,wpos.x,wpos.y,0,0,SWP_NOOWNERZORDER|SWP_NOSIZE|SWP_NOZORDER)",
                      SetWindowPos(nullptr, wpos.x, wpos.y, 0, 0,
                                   SWP_NOOWNERZORDER | SWP_NOSIZE | SWP_NOZORDER));
        CRect r;
        GetWindowRect(&r);
        // A saved position that would put the right or bottom edge off the screen falls back to
        // centring.
        if (r.right > GetSystemMetrics(SM_CXSCREEN) || r.bottom > GetSystemMetrics(SM_CYSCREEN))
            CentreOverParent();
    } else {
        CentreOverParent();
    }
    // The snapshot is taken after the pages exist, and the revision read right after it is what
    // OnCancel passes to PopUnusedUndo.
    pushed = StBase::gscene->PushUndo();
    pushrev = StBase::gscene->revision;
    ShowWindow(SW_SHOW);
    return 1;
}

void StyleDlg::CentreOverParent() {
    Wnd* over = GetOwner();
    if (!over || !over->IsWindowAlive()) return;
    CRect p, r;
    over->GetWindowRect(&p);
    GetWindowRect(&r);
    SetWindowPos(nullptr, p.left + (p.Width() - r.Width()) / 2, p.top + (p.Height() - r.Height()) / 2, 0, 0,
                 SWP_NOOWNERZORDER | SWP_NOSIZE | SWP_NOZORDER);
}

int StyleDlg::AddForm(VuForm* form, int32_t sid, const char* name) {
    // A negative result skips the page. The function always returns 1, so the VERIFY checks around
    // its calls never fire.
    if (StBase::gscene->GetEnabledStyles(sid) < 0) return 1;
    // A page without its window is not offered.
    if (!VERIFY_CALL_T("form->Create(this)", form->Create(this))) return 1;
    // Made before the dialog shows: it would show with it.
    form->ShowWindow(SW_HIDE);
    const int ind = m_combo.AddString(name);
    if (!VERIFY_CALL_T("ind>=0", ind >= 0)) return 1;
    VERIFY_CALL_T("m_combo.SetItemData(ind,(DWORD)sid)!=CB_ERR",
                  m_combo.SetItemData(ind, static_cast<uintptr_t>(sid)) != CB_ERR);
    if (sid == requested) VERIFY_CALL_T("m_combo.SetCurSel(ind)>=0", m_combo.SetCurSel(ind) >= 0);
    return 1;
}

void StyleDlg::OnSelChange() {
    const int sel = m_combo.GetCurSel();
    if (sel < 0) return;
    const auto sid = static_cast<int32_t>(m_combo.GetItemData(sel));
    // The array is indexed by style id, so its order must follow the ids' values, with fText the
    // highest. Any id outside 1..fText gives null, which ShowForm reports.
    VuForm* const pages[] = {nullptr, &general, &grad,    &outshad, &outglow, &inshad,
                             &inglow, &emboss,  &stroke,  &glitter, &reflect, &text};
    VuForm* form = sid >= 1 && sid <= fText ? pages[sid] : nullptr;
    // Selecting the page already shown does not reload its values.
    if (form != cur) ShowForm(form);
}

void StyleDlg::ShowForm(VuForm* form) {
    if (!VERIFY_CALL_T("form!=NULL", form != nullptr)) return;
    CRect r;
    frame.GetWindowRect(&r);
    // The frame's screen rectangle is converted to client coordinates because the page is a child
    // of the dialog.
    ScreenToClient(&r);
    form->MoveWindow(r, TRUE);
    form->ShowWindow(SW_SHOW);
    // The page reads its values from the document each time it is shown, so it reflects edits made
    // on other pages.
    form->LoadValues();
    if (cur) cur->ShowWindow(SW_HIDE);
    cur = form;
}

BOOL StyleDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_STYLE_LIST && code == CBN_SELCHANGE) {
        OnSelChange();
        return TRUE;
    }
    if (id == IDC_STYLE_CLOSE && code == BN_CLICKED) {
        OnCancel();
        return TRUE;
    }
    if (id == IDC_STYLE_CANCEL && code == BN_CLICKED) {
        // The document goes back to the state it was opened at, which the
        // history holds; the history stays as it was, redo states and all.
        StBase::gscene->DropUnrecordedChange();
        // The canvas shows the restored document at once.
        if (Wnd* mw = AfxGetMainWnd()) mw->PostMessage(WM_SCENE_CHANGED, 0, 0);
        OnCancel();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Routes Enter and the default OK path to the keep-edits close.
void StyleDlg::OnOK() { OnCancel(); }

void StyleDlg::OnCancel() {
    CRect r;
    GetWindowRect(&r);
    wpos = r.TopLeft();
    // Cleared before the activation is handed back and the window destroyed, so the resulting
    // WM_ACTIVATE does not call OnCancel a second time.
    initialised = 0;
    if (pushed) StBase::gscene->PopUnusedUndo(pushrev);
    // Cleared so that a repeated close cannot pop the snapshot twice.
    pushed = 0;
    // The owner takes the activation back from a dialog closed by its buttons
    // or keys.
    if (GetActiveWindow() == this && GetOwner() && GetOwner()->IsWindowAlive()) GetOwner()->SetActiveWindow();
    VERIFY_CALL_T("DestroyWindow()", DestroyWindow());
}

// No member may be touched after DestroyWindow, because this runs during it.
void StyleDlg::PostNcDestroy() { delete this; }

LRESULT StyleDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE && initialised) {
        // Owned popups (a colour picker, the gradient editor) have the
        // dialog as owner, not as parent.
        const auto* other = reinterpret_cast<const Wnd*>(lParam);
        // lParam is the window gaining the activation. A null value, as when the activation goes
        // to another application, also closes the dialog.
        const Wnd* up = other ? (other->GetParent() ? other->GetParent() : other->GetOwner()) : nullptr;
        if (up != this) {
            OnCancel();
            return 0;
        }
    }
    return CDialog::WindowProc(msg, wParam, lParam);
}

BOOL StyleDlg::PreTranslateMessage(MSG* msg) {
    // Enter closes and keeps the edits, unless it presses the focused
    // "Cancel"; an open drop-down list takes it for its own.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && !QApplication::activePopupWidget()) {
        const bool cancel = msg->hwnd && msg->hwnd->GetParent() == this &&
                            msg->hwnd->GetDlgCtrlID() == static_cast<UINT>(IDC_STYLE_CANCEL);
        // The high word of wParam is 0, which is BN_CLICKED, so OnCommand's button tests match.
        SendMessage(WM_COMMAND, static_cast<WPARAM>(cancel ? IDC_STYLE_CANCEL : IDC_STYLE_CLOSE),
                    reinterpret_cast<LPARAM>(msg->hwnd));
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}
