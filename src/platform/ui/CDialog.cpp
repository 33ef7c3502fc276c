/*
 * Builds dialogs from a DialogTemplate and runs them modeless (Create) or modal (DoModal), with
 * DDX helpers and keyboard navigation. CreateFromTemplate first runs DoDataExchange in a binding
 * pass, so DDX_Control records member controls in bound_. It then creates each template item
 * either in a bound member or in a control kept in owned_, and sends WM_INITDIALOG. DoModal runs a
 * nested QEventLoop that EndDialog quits. PreTranslateMessage handles Tab, the arrows, Escape and
 * Enter for dialogs that are not themselves part of another dialog.
 */
#include "platform/ui/CDialog.h"

#include "platform/core/CDC.h"
#include "platform/core/CodePage.h"
#include "platform/core/SysColors.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CProgressCtrl.h"
#include "platform/ui/CSliderCtrl.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/WndHost.h"
#include "platform/ui/WndRuntime.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {

// Set through SetModalHook; DoModal queues one call of it for each modal dialog, which runs once
// its loop is running.
ModalHook g_modalHook;

// A class name not listed here still gets a plain Wnd, so every template item gets a window.
std::unique_ptr<Wnd> MakeControl(const std::string& cls) {
    if (cls == "Button") return std::make_unique<CButton>();
    if (cls == "Edit") return std::make_unique<CEdit>();
    if (cls == "Static") return std::make_unique<CStatic>();
    if (cls == "ComboBox") return std::make_unique<CComboBox>();
    if (cls == "ListBox") return std::make_unique<CListBox>();
    if (cls == "msctls_trackbar32") return std::make_unique<CSliderCtrl>();
    if (cls == "msctls_progress32") return std::make_unique<CProgressCtrl>();
    if (cls == "msctls_updown32") return std::make_unique<CSpinButtonCtrl>();
    return std::make_unique<Wnd>();
}

// The visible, enabled windows under parent in creation order, those inside
// control parents in their place.
void Navigable(const Wnd* parent, std::vector<Wnd*>& out) {
    // A hidden or disabled control parent is skipped before the recursion, so its children drop
    // out with it.
    for (Wnd* c : parent->children()) {
        if (!c->IsWindowVisible() || !c->IsWindowEnabled()) continue;
        if (c->GetExStyle() & WS_EX_CONTROLPARENT) Navigable(c, out);
        else out.push_back(c);
    }
}

// A child dialog that is part of the dialog holding it.
bool InsideDialog(const Wnd* w) {
    // Such a dialog leaves key handling to the dialog holding it (see PreTranslateMessage).
    return (w->GetStyle() & WS_CHILD) && (w->GetExStyle() & WS_EX_CONTROLPARENT);
}

QPushButton* PushButton(const Wnd* w) {
    // Check boxes are not QPushButtons, and group boxes and owner-drawn hosts are not buttons in
    // Qt, so all of these yield null.
    return w && dynamic_cast<const CButton*>(w) ? qobject_cast<QPushButton*>(w->widget()) : nullptr;
}

// The push buttons under parent, those inside control parents included.
void PushButtons(const Wnd* parent, std::vector<const Wnd*>& out) {
    for (const Wnd* c : parent->children()) {
        // Unlike Navigable, hidden and disabled buttons are included, so ShowDefault resets every
        // one.
        if (c->GetExStyle() & WS_EX_CONTROLPARENT) PushButtons(c, out);
        else if (PushButton(c)) out.push_back(c);
    }
}

// Gives ctl the focus; an edit field gets it with its text selected.
void FocusControl(Wnd* ctl, Qt::FocusReason reason) {
    ctl->SetFocus(reason);
    if (auto* e = qobject_cast<QLineEdit*>(ctl->widget())) e->selectAll();
}

// Scrolls each scrolling control parent between ctl and dlg, as its scroll
// bar would, until ctl lies in its client area.
void ScrollIntoView(const Wnd* ctl, const Wnd* dlg) {
    // Each step treats c as a child of page and then climbs one level, so nested scrolling pages
    // are each adjusted in turn.
    for (const Wnd* c = ctl; c && c != dlg; c = c->GetParent()) {
        Wnd* page = c->GetParent();
        if (!page || !(page->GetStyle() & WS_VSCROLL) || !(page->GetExStyle() & WS_EX_CONTROLPARENT)) continue;
        CRect r, client;
        c->GetWindowRect(&r);
        page->ScreenToClient(&r);
        page->GetClientRect(&client);
        int by = 0;
        // With client 0..200 and a child at 180..230, by is 30; for a child taller than the
        // client, e.g. 10..260, the top check sets by to 10, so the top edge shows.
        if (r.bottom > client.bottom) by = r.bottom - client.bottom;
        if (r.top - by < client.top) by = r.top - client.top;
        if (by == 0) continue;
        const int to = page->GetScrollPos(SB_VERT) + by;
        // The target position goes in the high word with SB_THUMBPOSITION, as a scroll bar would
        // send it; the page's own handler does the scrolling.
        page->SendMessage(WM_VSCROLL, static_cast<WPARAM>(MAKELONG(SB_THUMBPOSITION, to)), 0);
    }
}

} // namespace

ModalHook SetModalHook(ModalHook hook) {
    // Returns the old hook so a caller can put it back.
    ModalHook old = std::move(g_modalHook);
    g_modalHook = std::move(hook);
    return old;
}

void DDX_Control(CDataExchange* dx, int id, Wnd& control) {
    // Only the binding pass records anything; a template item with this id is then created in this
    // member instead of a new control.
    if (dx->binding) dx->m_pDlgWnd->bound_[id] = &control;
}

void DDX_Text(CDataExchange* dx, int id, std::string& value) {
    // The binding pass runs before the controls exist, so no data moves in it.
    if (dx->binding) return;
    Wnd* c = dx->m_pDlgWnd->GetDlgItem(id);
    if (!c) return;
    // Saving reads the control into value; loading writes value into the control; an id with no
    // control leaves both alone.
    if (dx->m_bSaveAndValidate) value = c->GetWindowText();
    else c->SetWindowText(value);
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
    if (dx->binding) return;
    auto* b = dynamic_cast<CButton*>(dx->m_pDlgWnd->GetDlgItem(id));
    if (!b) return;
    if (dx->m_bSaveAndValidate) value = b->GetCheck();
    else b->SetCheck(value);
}

CDialog::CDialog(const DialogTemplate* tpl, Wnd* parent) : tpl_(tpl), parentWnd_(parent) {}

CDialog::~CDialog() {
    // A live window is destroyed with its object, which ends any widget still referring to it.
    if (IsWindowAlive()) DestroyWindow();
}

QWidget* CDialog::CreateWidget(QWidget* parent) {
    // A child dialog (a page) is a plain child widget, with no frame or modality.
    if (GetStyle() & WS_CHILD) return Wnd::CreateWidget(parent);
    Qt::WindowFlags f = Qt::Dialog;
    // All WS_CAPTION bits must be set for a title bar; a style with only some of them gets a
    // frameless window.
    if ((GetStyle() & WS_CAPTION) != WS_CAPTION) f |= Qt::FramelessWindowHint;
    else f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    auto* host = new WndHost(this, parent, f);
    host->setFocusPolicy(Qt::NoFocus);
    return host;
}

void CDialog::MapDialogRect(CRect* r) const {
    if (r) *r = DialogUnitsToPixels(*r, baseUnits_);
}

BOOL CDialog::CreateFromTemplate(Wnd* parent) {
    // Fails when there is no template, when the window already exists, or when there is no
    // QApplication.
    if (!tpl_ || IsWindowAlive()) return FALSE;
    if (!QApplication::instance()) return FALSE;
    baseUnits_ = DialogBaseUnits(tpl_->pointSize);
    const DWORD style = tpl_->style;
    CRect r = DialogUnitsToPixels(CRect(tpl_->x, tpl_->y, tpl_->x + tpl_->cx, tpl_->y + tpl_->cy), baseUnits_);
    // DS_CENTER centers on the primary screen, e.g. a 400x300 dialog on a 1920x1080 screen at the
    // origin gets its top-left corner at (760, 390).
    if (!(style & WS_CHILD) && (style & DS_CENTER)) {
        QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry() : QRect();
        r = CRect(CPoint(screen.x() + (screen.width() - r.Width()) / 2,
                         screen.y() + (screen.height() - r.Height()) / 2),
                  r.Size());
    }
    // DS_CONTROL makes the dialog a control parent, so the outer dialog's navigation and
    // default-button logic reach into it.
    const DWORD exStyle = tpl_->exStyle | ((style & DS_CONTROL) ? WS_EX_CONTROLPARENT : 0);
    // The window is created hidden; Create or DoModal shows it once the controls and WM_INITDIALOG
    // are done.
    if (!CreateEx(exStyle, std::string(), tpl_->caption, style & ~WS_VISIBLE, r, parent, 0)) return FALSE;
    widget()->setFont(DialogFont(tpl_->pointSize));

    // Cleared first so pointers bound during an earlier creation are never reused.
    bound_.clear();
    CDataExchange bind(this, FALSE, true);
    DoDataExchange(&bind);
    for (const DialogItem& item : tpl_->items) {
        Wnd* c = nullptr;
        auto it = bound_.find(item.id);
        if (it != bound_.end()) {
            c = it->second;
        } else {
            // owned_ keeps controls with no bound member alive until DoModal clears it or the
            // dialog object goes.
            owned_.push_back(MakeControl(item.className));
            c = owned_.back().get();
        }
        CRect ir = DialogUnitsToPixels(CRect(item.x, item.y, item.x + item.cx, item.y + item.cy), baseUnits_);
        // WS_CHILD is forced on every item, and the item id becomes the control id used by
        // GetDlgItem.
        c->CreateEx(item.exStyle, item.className, item.text, item.style | WS_CHILD, ir, this,
                    static_cast<UINT>(item.id));
    }
    // Until the host goes, which may be after this object.
    if (!(style & WS_CHILD))
        QObject::connect(qApp, &QApplication::focusChanged, widget(), [this, host = widget()](QWidget*, QWidget* now) {
            // The host widget is the connection's context, so the connection goes with the host;
            // the FromWidget check stops calls once the host no longer maps to this object.
            if (Wnd::FromWidget(host) == this) ShowDefault(now);
        });
    // A nonzero WM_INITDIALOG result makes DoModal focus the first tab stop; the default
    // OnInitDialog returns TRUE.
    focusFirst_ = SendMessage(WM_INITDIALOG) != 0;
    return IsWindowAlive() ? TRUE : FALSE;
}

BOOL CDialog::Create(const DialogTemplate* tpl, Wnd* parent) {
    Call call(*this); // showing it handles events
    tpl_ = tpl;
    parentWnd_ = parent;
    if (!CreateFromTemplate(parent)) return FALSE;
    // A visible dialog is painted at once, before its caller goes on.
    if (tpl_->style & WS_VISIBLE) {
        ShowWindow(SW_SHOW);
        UpdateWindow();
    }
    return IsWindowAlive() ? TRUE : FALSE;
}

intptr_t CDialog::DoModal() {
    // Drops any mouse capture so it cannot hold input away from the modal dialog.
    ReleaseCapture();
    // Like the class library's safe owner: a window opened over the owner's
    // active popup (a modeless dialog) is owned by that popup.
    Wnd* owner = parentWnd_ ? parentWnd_ : AfxGetMainWnd();
    WndRuntime& runtime = WndRuntime::Get();
    Wnd* active = runtime.active;
    // The loop climbs the owners of the active window; if one of them is owned by the intended
    // owner, the active window becomes the owner. For example, with modeless dialog D owned by
    // main window M and active, the owner becomes D.
    for (Wnd* up = active; owner && up && runtime.Alive(up) && up != owner; up = up->GetOwner())
        if (up->GetOwner() == owner) {
            owner = active;
            break;
        }
    if (!CreateFromTemplate(owner)) return -1;
    // The result stays IDCANCEL unless EndDialog sets another.
    result_ = IDCANCEL;
    QEventLoop loop;
    loop_ = &loop;
    widget()->setWindowModality(Qt::ApplicationModal);
    ShowWindow(SW_SHOW);
    // Painted and on the screen, where the window manager framed it, before it takes input.
    UpdateWindow();
    WndRuntime& rt = WndRuntime::Get();
    // The window active before the dialog is remembered and activated again after it ends, if it
    // is still alive.
    Wnd* before = rt.active;
    rt.Activate(this, WA_ACTIVE);
    if (focusFirst_)
        if (Wnd* first = GetNextDlgTabItem(nullptr)) FocusControl(first, Qt::OtherFocusReason);
    if (g_modalHook) {
        QPointer<QWidget> w = widget();
        // Queued, the hook runs from inside loop.exec, after the dialog is shown; w, loop_ and the
        // hook are checked again at that point because the dialog may already be gone.
        QMetaObject::invokeMethod(
            &rt, [this, w] { if (w && loop_ && g_modalHook) g_modalHook(*this); }, Qt::QueuedConnection);
    }
    // If WM_INITDIALOG or showing destroyed the window, no loop runs and the result is returned at
    // once.
    if (IsWindowAlive()) loop.exec();
    loop_ = nullptr;
    if (IsWindowAlive()) DestroyWindow();
    // Frees the controls made from the template; bound members stay with their owner.
    owned_.clear();
    if (before && rt.Alive(before)) rt.Activate(before, WA_ACTIVE);
    return result_;
}

void CDialog::ShowDefault(const QWidget* focus) {
    // Only a focus change inside this dialog's own top-level window moves the default.
    if (!focus || !widget() || focus->window() != widget()) return;
    const Wnd* at = Wnd::FromWidget(focus);
    std::vector<const Wnd*> buttons;
    PushButtons(this, buttons);
    const bool onButton = std::find(buttons.begin(), buttons.end(), at) != buttons.end();
    // A focused push button becomes the default; with the focus elsewhere, the BS_DEFPUSHBUTTON
    // buttons become the default again.
    for (const Wnd* b : buttons)
        PushButton(b)->setDefault(onButton ? b == at : (b->GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
}

void CDialog::EndDialog(int result) {
    result_ = result;
    // For a modal dialog this hides the window and quits the loop, and DoModal then destroys the
    // window; a modeless one is destroyed at once.
    if (loop_) {
        if (widget()) widget()->hide();
        loop_->quit();
    } else {
        DestroyWindow();
    }
}

BOOL CDialog::UpdateData(BOOL save) {
    CDataExchange dx(this, save);
    DoDataExchange(&dx);
    // Always TRUE, so OnOK always ends the dialog.
    return TRUE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM) {
    // Only BN_CLICKED from IDOK or IDCANCEL is handled here; FALSE leaves every other command
    // unhandled.
    if (HIWORD(wParam) != BN_CLICKED) return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    default: return FALSE;
    }
}

LRESULT CDialog::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: return OnInitDialog();
    case WM_COMMAND: return OnCommand(wParam, lParam);
    // The close box acts as Cancel.
    case WM_CLOSE: OnCancel(); return 0;
    case WM_ERASEBKGND: {
        // wParam carries the CDC pointer, and the client area is filled with the button-face
        // color.
        auto* dc = reinterpret_cast<CDC*>(wParam);
        CRect r;
        GetClientRect(&r);
        if (dc) dc->FillSolidRect(r, GetSysColor(COLOR_BTNFACE));
        return 1;
    }
    default: return Wnd::WindowProc(msg, wParam, lParam);
    }
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    // Only key-downs are handled, and a dialog inside another dialog leaves them to the outer one.
    if (msg->message != WM_KEYDOWN || InsideDialog(this)) return FALSE;
    // Ctrl+Tab skips this branch and, matching no later key, is not handled here.
    if (msg->wParam == VK_TAB && !(GetAsyncKeyState(VK_CONTROL) & 0x8000)) {
        const bool back = GetAsyncKeyState(VK_SHIFT) & 0x8000;
        if (Wnd* next = GetNextDlgTabItem(msg->hwnd, back ? TRUE : FALSE)) {
            FocusControl(next, back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            ScrollIntoView(next, this);
        }
        // Tab is consumed even when no other tab stop exists.
        return TRUE;
    }
    // The arrow keys move the focus among the push buttons beside a focused
    // one, never into the other controls.
    const bool backArrow = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
    if ((backArrow || msg->wParam == VK_RIGHT || msg->wParam == VK_DOWN) && PushButton(msg->hwnd)) {
        std::vector<Wnd*> order;
        Navigable(this, order);
        const auto n = static_cast<ptrdiff_t>(order.size());
        const ptrdiff_t at = std::find(order.begin(), order.end(), msg->hwnd) - order.begin();
        for (ptrdiff_t k = 1; k < n; ++k) {
            // The double modulo keeps the index non-negative, e.g. n=5, at=0, backward, k=1 gives
            // ((-1)%5+5)%5 = 4.
            Wnd* next = order[static_cast<size_t>(((at + (backArrow ? -k : k)) % n + n) % n)];
            // Only tab-stop push buttons with the same parent qualify, so the focus stays within
            // that group of buttons.
            if ((next->GetStyle() & WS_TABSTOP) && PushButton(next) && next->GetParent() == msg->hwnd->GetParent()) {
                FocusControl(next, backArrow ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                break;
            }
        }
        // The arrow key is consumed even when no other button qualifies.
        return TRUE;
    }
    if (msg->wParam == VK_ESCAPE) {
        SendMessage(WM_COMMAND, IDCANCEL);
        return TRUE;
    }
    if (msg->wParam == VK_RETURN) {
        Wnd* focus = msg->hwnd;
        // A multi-line edit field with ES_WANTRETURN keeps Enter for a new line.
        if (focus && focus != this && (focus->GetStyle() & ES_WANTRETURN) &&
            qobject_cast<QPlainTextEdit*>(focus->widget()))
            return FALSE;
        int id = IDOK;
        // A focused push button sends its own id, a check box or any other control sends IDOK, and
        // the high word of the command is left zero.
        if (focus && focus != this && qobject_cast<QAbstractButton*>(focus->widget()) &&
            !(focus->widget()->inherits("QCheckBox")))
            id = static_cast<int>(focus->GetDlgCtrlID());
        SendMessage(WM_COMMAND, static_cast<WPARAM>(id & 0xFFFF));
        return TRUE;
    }
    return FALSE;
}

Wnd* CDialog::GetNextDlgTabItem(const Wnd* ctl, BOOL previous) const {
    std::vector<Wnd*> order;
    Navigable(this, order);
    const auto n = static_cast<ptrdiff_t>(order.size());
    const ptrdiff_t step = previous ? -1 : 1;
    const auto at = std::find(order.begin(), order.end(), ctl);
    // Without ctl in the list, a forward search starts at index 0 and a backward one at n-1, e.g.
    // n=4: (0-1+4)%4 = 3.
    ptrdiff_t i = at != order.end() ? at - order.begin() : (previous ? 0 : -1);
    // At most n steps are tried, so a list with no tab stop gives null, and ctl itself comes back
    // when it is the only tab stop.
    for (ptrdiff_t k = 0; k < n; ++k) {
        i = (i + step + n) % n;
        if (order[static_cast<size_t>(i)]->GetStyle() & WS_TABSTOP) return order[static_cast<size_t>(i)];
    }
    return nullptr;
}

BOOL CDialog::IsDialogMessage(MSG* msg) {
    if (!msg || !IsWindowAlive()) return FALSE;
    const Wnd* w = msg->hwnd;
    while (w && w != this) w = w->GetParent();
    if (!w) return FALSE;
    if (PreTranslateMessage(msg)) return TRUE;
    // Every message for a window in the dialog is dispatched here and reported as handled.
    DispatchMessage(msg);
    return TRUE;
}
