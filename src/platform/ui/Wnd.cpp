#include "platform/ui/Wnd.h"

#include "platform/core/CodePage.h"
#include "platform/core/GdiObjects.h"
#include "platform/ui/FrameExtents.h"
#include "platform/ui/ImageDC.h"
#include "platform/ui/WndHost.h"
#include "platform/ui/WndRuntime.h"

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace {

struct WndClass {
    UINT style;
    HCURSOR cursor;
    HICON icon;
};
std::map<std::string, WndClass>& Classes() {
    static std::map<std::string, WndClass> classes;
    return classes;
}

Qt::CursorShape Shape(HCURSOR c) {
    switch (c) {
    case 0: return Qt::BlankCursor;
    case IDC_WAIT: return Qt::WaitCursor;
    case IDC_HAND: return Qt::PointingHandCursor;
    case IDC_CROSS: return Qt::CrossCursor;
    case IDC_SIZEWE: return Qt::SizeHorCursor;
    case IDC_SIZENS: return Qt::SizeVerCursor;
    case IDC_SIZENWSE: return Qt::SizeFDiagCursor;
    default: return Qt::ArrowCursor;
    }
}

// The frame the desktop draws around a top-level widget. Before a framed
// window is shown its frame is not known yet: the window manager says what
// it will be; where none does, it will be as wide as its owner's.
QMargins FrameOf(QWidget* w) {
    const QRect f = w->frameGeometry(), g = w->geometry();
    const QMargins m(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    const bool framed = !(w->windowFlags() & Qt::FramelessWindowHint) && w->windowType() != Qt::Popup &&
                        w->windowType() != Qt::ToolTip;
    if (!m.isNull() || !framed || w->isVisible()) return m;
    if (const std::optional<QMargins> expected = ExpectedFrame(w)) return *expected;
    QWidget* owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    return owner && owner->isVisible() ? FrameOf(owner) : m;
}

} // namespace

HCURSOR SetCursor(HCURSOR cursor) {
    WndRuntime& rt = WndRuntime::Get();
    HCURSOR old = rt.shownCursor;
    rt.shownCursor = cursor;
    if (rt.underMouse && rt.underMouse->widget()) rt.underMouse->widget()->setCursor(QCursor(Shape(cursor)));
    return old;
}

CWaitCursor::CWaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

CWaitCursor::~CWaitCursor() { QApplication::restoreOverrideCursor(); }

std::string AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HICON icon) {
    if (!cursor) cursor = IDC_ARROW;
    std::string name = "Vz:" + std::to_string(classStyle) + ":" + std::to_string(cursor);
    if (icon) name += ":" + std::to_string(reinterpret_cast<uintptr_t>(icon));
    Classes().insert_or_assign(name, WndClass{classStyle, cursor, icon});
    return name;
}

Wnd::Wnd() = default;

Wnd::~Wnd() {
    if (IsWindowAlive()) DestroyWindow();
    WndRuntime& rt = WndRuntime::Get();
    if (rt.mainWnd == this) rt.mainWnd = nullptr;
}

bool Wnd::IsWindowAlive() const { return serial_ != 0 && WndRuntime::Get().Alive(this); }

QWidget* Wnd::CreateWidget(QWidget* parent) {
    Qt::WindowFlags flags = Qt::Widget;
    if (!(style_ & WS_CHILD)) {
        // An owned popup is a tool window; one without an owner is an
        // application window of its own (the main window).
        const Qt::WindowFlags frame =
            (style_ & WS_POPUP) && (style_ & WS_CAPTION) != WS_CAPTION ? Qt::FramelessWindowHint : Qt::WindowFlags();
        if ((exStyle_ & WS_EX_TOOLWINDOW) || ((style_ & WS_POPUP) && parent))
            flags = Qt::Tool | frame;
        else
            flags = Qt::Window | frame;
    }
    return new WndHost(this, parent, flags);
}

BOOL Wnd::CreateEx(DWORD exStyle, const std::string& className, const std::string& windowName, DWORD style,
                   const CRect& rect, Wnd* parent, UINT id) {
    if (IsWindowAlive()) return FALSE;
    if ((style & WS_CHILD) && !(parent && parent->IsWindowAlive())) return FALSE;
    WndRuntime& rt = WndRuntime::Get();
    std::string cls = className.empty() ? AfxRegisterWndClass(0) : className;
    if (rt.createHook && !rt.createHook(cls, windowName)) return FALSE;
    auto it = Classes().find(cls);
    classStyle_ = it != Classes().end() ? it->second.style : 0;
    cursor_ = it != Classes().end() ? it->second.cursor : IDC_ARROW;
    const HICON icon = it != Classes().end() ? it->second.icon : nullptr;
    style_ = style;
    exStyle_ = exStyle;
    id_ = id;
    enabled_ = !(style & WS_DISABLED);
    parent_ = (style & WS_CHILD) ? parent : nullptr;
    owner_ = (style & WS_CHILD) ? nullptr : parent;
    destroying_ = false;

    QWidget* parentWidget = nullptr;
    if (parent_) parentWidget = parent_->widget();
    else if (owner_ && owner_->GetTopLevelParent()) parentWidget = owner_->GetTopLevelParent()->widget();
    QWidget* w = CreateWidget(parentWidget);
    widget_ = w;
    SetWindowText(windowName); // before the window exists: no notification
    serial_ = rt.Register(this);
    rt.MapWidget(w, this);
    if (parent_) parent_->children_.push_back(this);
    w->setCursor(QCursor(Shape(cursor_)));
    if (icon && !(style & WS_CHILD)) w->setWindowIcon(icon->icon);
    ShowEnabled();
    vsi_ = SCROLLINFO();
    vbarShown_ = false;
    if ((style & WS_VSCROLL) && !OwnScrollBar()) MakeScrollBar();
    if (style & WS_CHILD) {
        w->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    } else {
        w->move(rect.left, rect.top);
        Resize(QSize(std::max(rect.Width(), 1), std::max(rect.Height(), 1)));
    }
    invalid_ = eraseNeeded_ = true;
    if (SendMessage(WM_CREATE) == -1) {
        DestroyWindow();
        return FALSE;
    }
    if (IsWindowAlive() && !(style & WS_CHILD) && SizeLimited()) {
        MINMAXINFO mmi = GetMinMaxInfo();
        minTrack_ = QSize(std::max(mmi.ptMinTrackSize.x, 0), std::max(mmi.ptMinTrackSize.y, 0));
        w->setMinimumSize(minTrack_);
    }
    mapping_ = false;
    if (IsWindowAlive() && (style & WS_VISIBLE)) {
        mapping_ = w->isWindow();
        w->show();
    }
    return IsWindowAlive() ? TRUE : FALSE;
}

BOOL Wnd::DestroyWindow() {
    if (!IsWindowAlive() || destroying_) return FALSE;
    destroying_ = true;
    WndRuntime& rt = WndRuntime::Get();
    SendMessage(WM_DESTROY);
    // Children go first from the bookkeeping; their widgets go with ours.
    std::vector<Wnd*> kids = children_;
    for (Wnd* c : kids) c->DestroyWindow();
    // Owned windows go too: their widgets would go with ours, and they would
    // outlive their owner.
    for (Wnd* o : rt.OwnedBy(this))
        if (rt.Alive(o)) o->DestroyWindow();
    if (rt.capture == this) rt.DropCapture();
    if (rt.active == this) rt.active = nullptr;
    rt.KillTimers(this);
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    QWidget* w = widget_;
    rt.Unregister(this);
    Detach();
    if (w) {
        rt.UnmapWidget(w);
        w->hide();
        // Until Qt deletes it, the widget takes no input and tells nothing:
        // its handlers hold this window.
        w->blockSignals(true);
        w->setEnabled(false);
        w->deleteLater();
    }
    serial_ = 0;
    destroying_ = false;
    if (rt.mainWnd == this) {
        rt.mainWnd = nullptr;
        PostQuitMessage(0);
    }
    if (calls_ > 0) ncDestroyPending_ = true;
    else PostNcDestroy(); // may delete this
    return TRUE;
}

void Wnd::Detach() {
    if (widget_) {
        WndRuntime::Get().UnmapWidget(widget_);
        if (auto* host = dynamic_cast<WndHost*>(widget_.data())) host->Detach();
    }
    if (serial_ && WndRuntime::Get().Alive(this)) {
        // The widget went without DestroyWindow (its Qt parent was deleted).
        WndRuntime::Get().KillTimers(this);
        WndRuntime::Get().Unregister(this);
        serial_ = 0;
    }
    widget_ = nullptr;
}

Wnd* Wnd::GetTopLevelParent() {
    Wnd* w = this;
    while (w->parent_) w = w->parent_;
    return w->IsWindowAlive() ? w : nullptr;
}

Wnd* Wnd::GetDlgItem(int id) const {
    for (Wnd* c : children_)
        if (static_cast<int>(c->id_) == id) return c;
    return nullptr;
}

UINT Wnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
    if (translated) *translated = FALSE;
    const Wnd* c = GetDlgItem(id);
    if (!c) return 0;
    const std::string text = c->GetWindowText();
    size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return 0;
    const bool negative = isSigned && text[i] == '-';
    if (negative) ++i;
    const size_t end = text.find_last_not_of(' ') + 1;
    if (i >= end) return 0;
    uint64_t v = 0;
    for (size_t k = i; k < end; ++k) {
        if (text[k] < '0' || text[k] > '9') return 0;
        v = v * 10 + static_cast<uint64_t>(text[k] - '0');
        if (v > (isSigned ? uint64_t(INT32_MAX) + negative : uint64_t(UINT32_MAX))) return 0;
    }
    if (translated) *translated = TRUE;
    return negative ? static_cast<UINT>(-static_cast<int64_t>(v)) : static_cast<UINT>(v);
}

void Wnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
    if (Wnd* c = GetDlgItem(id))
        c->SetWindowText(isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value));
}

void Wnd::GetClientRect(CRect* r) const {
    if (!r) return;
    *r = widget_ ? CRect(0, 0, std::max(widget_->width() - ScrollWidth(), 0), widget_->height()) : CRect();
}

void Wnd::GetWindowRect(CRect* r) const {
    if (!r) return;
    if (!widget_) {
        *r = CRect();
        return;
    }
    // A top-level window's rectangle is its frame, as the desktop draws it.
    const QRect f = widget_->isWindow() ? widget_->geometry().marginsAdded(FrameOf(widget_))
                                        : QRect(widget_->mapToGlobal(QPoint(0, 0)), widget_->size());
    *r = CRect(f.x(), f.y(), f.x() + f.width(), f.y() + f.height());
}

void Wnd::Place(int x, int y, int w, int h, bool move, bool size) {
    if (!widget_->isWindow()) {
        const QSize before = widget_->size();
        if (move && size) widget_->setGeometry(x, y, std::max(w, 0), std::max(h, 0));
        else if (move) widget_->move(x, y);
        else if (size) widget_->resize(std::max(w, 0), std::max(h, 0));
        // A hidden window hears of its new size at once, as a shown one does
        // (Qt holds the event back until the window is shown).
        if (widget_->size() != before && widget_->testAttribute(Qt::WA_PendingResizeEvent)) {
            widget_->setAttribute(Qt::WA_PendingResizeEvent, false);
            QResizeEvent resized(widget_->size(), before);
            QCoreApplication::sendEvent(widget_, &resized);
        }
        return;
    }
    // Positions and sizes of a top-level window are those of its frame.
    const QMargins m = FrameOf(widget_);
    const QSize frame(m.left() + m.right(), m.top() + m.bottom());
    if (!widget_->isVisible()) {
        // The frame is a guess until the window is shown: kept to place it again then.
        const QRect now = widget_->geometry().marginsAdded(m);
        placedSize_ = size || (placed_.isValid() && placedSize_);
        placed_ = QRect(move ? QPoint(x, y) : now.topLeft(), size ? QSize(w, h) : now.size());
        guessed_ = m;
    } else {
        placed_ = QRect();
    }
    if (move) {
        // Qt takes the point as the frame's until the native window exists,
        // then as the client area's less the frame it knows of.
        QPoint at(x, y);
        if (widget_->testAttribute(Qt::WA_WState_Created))
            at += QPoint(m.left(), m.top()) - (widget_->geometry().topLeft() - widget_->pos());
        widget_->move(at);
    }
    if (!size) return;
    // The user's sizing keeps the minimum of the frame too.
    if (minTrack_.isValid()) widget_->setMinimumSize((minTrack_ - frame).expandedTo(QSize(0, 0)));
    Resize(QSize(std::max(w - frame.width(), 0), std::max(h - frame.height(), 0)));
}

void Wnd::Resize(QSize client) {
    // A captioned window without a sizing border keeps its size: the window
    // manager offers no handle and no maximize for it.
    if ((style_ & WS_CAPTION) == WS_CAPTION && !(style_ & WS_THICKFRAME)) widget_->setFixedSize(client);
    else widget_->resize(client);
}

bool Wnd::SizeLimited() const { return (style_ & WS_THICKFRAME) || !(style_ & (WS_POPUP | WS_CHILD)); }

MINMAXINFO Wnd::GetMinMaxInfo() {
    MINMAXINFO mmi;
    SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    return mmi;
}

bool Wnd::PosChanging(WINDOWPOS& wp) {
    SendMessage(WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    return widget_ != nullptr;
}

BOOL Wnd::MoveWindow(int x, int y, int w, int h, BOOL repaint) {
    if (!widget_) return FALSE;
    WINDOWPOS wp{this, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW)};
    if (!PosChanging(wp)) return FALSE;
    Place(wp.x, wp.y, wp.cx, wp.cy, true, true);
    if (repaint) Invalidate();
    return TRUE;
}

BOOL Wnd::SetWindowPos(const Wnd* after, int x, int y, int w, int h, UINT flags) {
    if (!widget_) return FALSE;
    WINDOWPOS wp{this, after, x, y, w, h, flags};
    if (!PosChanging(wp)) return FALSE;
    Place(wp.x, wp.y, wp.cx, wp.cy, !(flags & SWP_NOMOVE), !(flags & SWP_NOSIZE));
    if (!(flags & SWP_NOREDRAW)) Invalidate();
    return TRUE;
}

void Wnd::ClientToScreen(CPoint* p) const {
    if (!p || !widget_) return;
    QPoint q = widget_->mapToGlobal(QPoint(p->x, p->y));
    *p = CPoint(q.x(), q.y());
}

void Wnd::ClientToScreen(CRect* r) const {
    if (!r) return;
    CPoint a = r->TopLeft(), b = r->BottomRight();
    ClientToScreen(&a);
    ClientToScreen(&b);
    *r = CRect(a, b);
}

void Wnd::ScreenToClient(CPoint* p) const {
    if (!p || !widget_) return;
    QPoint q = widget_->mapFromGlobal(QPoint(p->x, p->y));
    *p = CPoint(q.x(), q.y());
}

void Wnd::ScreenToClient(CRect* r) const {
    if (!r) return;
    CPoint a = r->TopLeft(), b = r->BottomRight();
    ScreenToClient(&a);
    ScreenToClient(&b);
    *r = CRect(a, b);
}

BOOL Wnd::ShowWindow(int cmd) {
    if (!widget_) return FALSE;
    BOOL was = widget_->isVisible();
    if (!was && cmd != SW_HIDE && widget_->isWindow()) mapping_ = true;
    if (cmd == SW_HIDE) style_ &= ~WS_VISIBLE;
    else style_ |= WS_VISIBLE;
    switch (cmd) {
    case SW_HIDE:
        widget_->hide();
        mapping_ = false;
        break;
    case SW_SHOWMAXIMIZED:
        widget_->showMaximized();
        // The window manager gives the size: it is the window's before this
        // returns (a window system without one shows the window as it is).
        WaitMapped();
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        widget_->setAttribute(Qt::WA_ShowWithoutActivating);
        widget_->show();
        break;
    default: widget_->show(); break;
    }
    return was;
}

BOOL Wnd::IsWindowVisible() const { return widget_ && widget_->isVisible(); }

void Wnd::SetWindowText(const std::string& text) {
    if (!widget_) return;
    widget_->setProperty("vzText", QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    if (widget_->isWindow()) widget_->setWindowTitle(AnsiToQString(text));
}

std::string Wnd::GetWindowText() const {
    if (!widget_) return std::string();
    QByteArray b = widget_->property("vzText").toByteArray();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

void Wnd::SetFont(CFont* font, BOOL redraw) {
    if (!widget_ || !font) return;
    widget_->setFont(ToQFont(font->logfont()));
    if (redraw) Invalidate();
}

BOOL Wnd::EnableWindow(BOOL enable) {
    BOOL wasDisabled = !enabled_;
    bool now = enable != FALSE;
    if (now == enabled_) return wasDisabled;
    enabled_ = now;
    if (now) style_ &= ~WS_DISABLED;
    else style_ |= WS_DISABLED;
    WndRuntime& rt = WndRuntime::Get();
    if (!now && rt.capture == this) rt.DropCapture();
    ShowEnabled();
    if (IsWindowAlive()) SendMessage(WM_ENABLE, now ? 1 : 0);
    // The window shows its new state.
    Invalidate();
    return wasDisabled;
}

void Wnd::ShowEnabled() {
    // A standard control is a Qt control: it greys itself and refuses input
    // when it knows. Our own windows paint and filter their state
    // themselves, and their children keep theirs.
    if (widget_ && !dynamic_cast<WndHost*>(widget_.data())) widget_->setEnabled(enabled_);
}

Wnd* Wnd::SetFocus(Qt::FocusReason reason) {
    Wnd* old = GetFocus();
    // The focus lives in the active top-level window: activate it first.
    Wnd* top = GetTopLevelParent();
    if (top && WndRuntime::Get().active != top) SetActiveWindow();
    if (widget_) widget_->setFocus(reason);
    return old;
}

Wnd* Wnd::GetFocus() {
    QWidget* f = QApplication::focusWidget();
    return f ? FromWidget(f) : nullptr;
}

Wnd* Wnd::GetActiveWindow() { return WndRuntime::Get().active; }

Wnd* Wnd::SetActiveWindow() {
    WndRuntime& rt = WndRuntime::Get();
    Wnd* old = rt.active;
    if (Wnd* top = GetTopLevelParent()) rt.Activate(top, WA_ACTIVE);
    return old;
}

Wnd* Wnd::FromWidget(const QWidget* w) { return WndRuntime::Get().FromWidget(w); }

LRESULT Wnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProc(msg, wParam, lParam); }

LRESULT Wnd::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CLOSE: DestroyWindow(); return 0;
    case WM_SETCURSOR:
        // A parent asked on behalf of its child leaves the child its cursor.
        if (reinterpret_cast<Wnd*>(wParam) != this) return FALSE;
        if (GetParent() && GetParent()->SendMessage(WM_SETCURSOR, wParam, lParam)) return TRUE;
        if (LOWORD(lParam) != HTCLIENT) return FALSE;
        ::SetCursor(cursor_);
        return TRUE;
    case WM_MOUSEACTIVATE:
        // A child takes its parent's answer.
        if ((GetStyle() & WS_CHILD) && GetParent())
            if (LRESULT r = GetParent()->SendMessage(msg, wParam, lParam)) return r;
        return MA_ACTIVATE;
    case WM_MOUSEWHEEL:
        // A wheel nobody handled goes on up to the parent.
        return GetParent() ? GetParent()->SendMessage(msg, wParam, lParam) : 0;
    case WM_WINDOWPOSCHANGING: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!wp || (wp->flags & SWP_NOSIZE) || !SizeLimited()) return 0;
        MINMAXINFO mmi = GetMinMaxInfo();
        if (mmi.ptMaxTrackSize.x > 0) wp->cx = std::min(wp->cx, mmi.ptMaxTrackSize.x);
        if (mmi.ptMaxTrackSize.y > 0) wp->cy = std::min(wp->cy, mmi.ptMaxTrackSize.y);
        wp->cx = std::max(wp->cx, mmi.ptMinTrackSize.x);
        wp->cy = std::max(wp->cy, mmi.ptMinTrackSize.y);
        return 0;
    }
    case WM_ERASEBKGND: return 0; // no class background brush
    default: return 0;
    }
}

BOOL Wnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL Wnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!IsWindowAlive()) return FALSE;
    WndRuntime::Get().Post(this, msg, wParam, lParam);
    return TRUE;
}

Wnd::Call::~Call() {
    // A window destroyed inside one of its calls goes once none is running.
    if (--w_.calls_ == 0 && w_.ncDestroyPending_) {
        w_.ncDestroyPending_ = false;
        w_.PostNcDestroy(); // may delete the window
    }
}

LRESULT Wnd::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!IsWindowAlive()) return 0;
    Call call(*this);
    return WindowProc(msg, wParam, lParam);
}

uintptr_t Wnd::SetTimer(uintptr_t id, UINT elapseMs, void*) {
    if (!IsWindowAlive() || id == 0) return 0;
    WndRuntime::Get().SetTimer(this, id, elapseMs);
    return id;
}

BOOL Wnd::KillTimer(uintptr_t id) { return WndRuntime::Get().KillTimer(this, id) ? TRUE : FALSE; }

Wnd* Wnd::SetCapture() {
    WndRuntime& rt = WndRuntime::Get();
    Wnd* old = rt.capture;
    if (old == this || !IsWindowAlive()) return old;
    if (old) old->SendMessage(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(this));
    rt.capture = this;
    return old;
}

void Wnd::RequestLeave() {
    trackLeave_ = true;
    CPoint p = WndRuntime::Get().cursor;
    ScreenToClient(&p);
    if (widget_ && !widget_->rect().contains(p.x, p.y)) WndRuntime::Get().PostLeave(this);
}

namespace {
// The device contexts GetDC gave out and ReleaseDC has not taken back.
std::set<ClientDC*>& GivenDCs() {
    static std::set<ClientDC*> dcs;
    return dcs;
}
} // namespace

CDC* Wnd::GetDC() {
    if (!IsWindowAlive()) return nullptr;
    auto* dc = new ClientDC(this);
    GivenDCs().insert(dc);
    return dc;
}

int Wnd::ReleaseDC(CDC* dc) {
    auto it = std::find(GivenDCs().begin(), GivenDCs().end(), dc);
    if (it == GivenDCs().end() || (*it)->window() != this) return 0;
    GivenDCs().erase(it);
    delete static_cast<ClientDC*>(dc);
    return 1;
}

void Wnd::Invalidate(BOOL erase) {
    if (!widget_) return;
    invalid_ = true;
    if (erase) eraseNeeded_ = true;
    widget_->update();
}

BOOL Wnd::RedrawWindow(const CRect*, void*, UINT flags) {
    if (!IsWindowAlive()) return FALSE;
    if (flags & RDW_INVALIDATE) {
        invalid_ = true;
        if (flags & RDW_ERASE) eraseNeeded_ = true;
    }
    if (flags & RDW_VALIDATE) invalid_ = false;
    if (flags & RDW_UPDATENOW) UpdateWindow();
    else if (invalid_ && widget_) widget_->update();
    return TRUE;
}

void Wnd::UpdateWindow() {
    // A hidden window is painted when it is shown.
    if (!invalid_ || !IsWindowAlive() || !IsWindowVisible()) return;
    PaintNow(eraseNeeded_);
    if (!widget_) return;
    if (WndHost::Painting()) {
        widget_->update();
        return;
    }
    // Qt paints the window and its controls at once and sends the result to
    // the screen, once the window system has shown a window just shown.
    std::weak_ptr<int> life = lifetime_; // the wait handles events
    if (Wnd* top = GetTopLevelParent()) top->WaitMapped();
    if (!life.expired() && widget_) widget_->repaint();
}

void Wnd::WaitMapped() {
    if (!mapping_ || !widget_) return;
    Call call(*this); // the wait handles events
    mapping_ = false;
    // Only a window system maps windows; offscreen ones are shown as they are.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
    WndRuntime::Get().AwaitExposed(this, kMapWaitMs);
    // A frame other than the one it was placed with: the same frame rectangle
    // again, or only the same position when the placement kept the size.
    const QRect placed = std::exchange(placed_, QRect());
    if (widget_ && placed.isValid() && FrameOf(widget_) != guessed_ && !widget_->isMaximized())
        Place(placed.x(), placed.y(), placed.width(), placed.height(), true, placedSize_);
}

QImage& Wnd::backing() {
    QSize s = widget_ ? widget_->size() : QSize(0, 0);
    if (backing_.size() != s) {
        backing_ = QImage(s, QImage::Format_RGB32);
        backing_.fill(Qt::black);
    }
    return backing_;
}

void Wnd::PaintNow(bool erase) {
    backing();
    invalid_ = false;
    eraseNeeded_ = false;
    bool outer = !painting_;
    painting_ = true;
    std::weak_ptr<int> life = lifetime_; // a handler may delete this object
    if (erase) {
        ClientDC dc(this);
        SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(static_cast<CDC*>(&dc)));
    }
    if (!life.expired() && IsWindowAlive()) SendMessage(WM_PAINT);
    if (!life.expired() && outer) painting_ = false;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme) {
    if (!tme || !tme->hwndTrack || !tme->hwndTrack->IsWindowAlive() || !(tme->dwFlags & TME_LEAVE)) return FALSE;
    tme->hwndTrack->RequestLeave();
    return TRUE;
}

BOOL ReleaseCapture() { return WndRuntime::Get().DropCapture() ? TRUE : FALSE; }

Wnd* GetCapture() { return WndRuntime::Get().capture; }

// A window deleted is out of the live set: it is not touched.
BOOL IsWindow(const Wnd* w) { return WndRuntime::Get().Alive(w) && w->IsWindowAlive() ? TRUE : FALSE; }

BOOL GetCursorPos(CPoint* p) {
    if (!p) return FALSE;
    *p = WndRuntime::Get().cursor;
    return TRUE;
}

void SetCursorPos(int x, int y) { WndRuntime::Get().cursor = CPoint(x, y); }

int16_t GetAsyncKeyState(int vk) {
    Qt::KeyboardModifier m = vk == static_cast<int>(VK_SHIFT)     ? Qt::ShiftModifier
                             : vk == static_cast<int>(VK_CONTROL) ? Qt::ControlModifier
                             : vk == static_cast<int>(VK_MENU)    ? Qt::AltModifier
                                                                  : Qt::NoModifier;
    bool down = m != Qt::NoModifier && WndRuntime::Get().modifiers.testFlag(m);
    return down ? static_cast<int16_t>(0x8000) : 0;
}

Wnd* AfxGetMainWnd() { return WndRuntime::Get().mainWnd; }

void AfxSetMainWnd(Wnd* w) { WndRuntime::Get().mainWnd = w; }

namespace {
bool g_inMessageLoop = false;
} // namespace

int RunMessageLoop() {
    g_inMessageLoop = true;
    const int code = QApplication::exec();
    g_inMessageLoop = false;
    return code;
}

void PostQuitMessage(int exitCode) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [exitCode] {
            if (g_inMessageLoop) QCoreApplication::exit(exitCode);
        },
        Qt::QueuedConnection);
}

void SetPostRecorder(PostRecorder recorder) { WndRuntime::Get().recorder = std::move(recorder); }

void SetCreateHook(CreateHook hook) { WndRuntime::Get().createHook = std::move(hook); }

void PumpMessages() { WndRuntime::Get().Pump(); }

BOOL PeekMessage(MSG* msg, Wnd* wnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
    WndRuntime& rt = WndRuntime::Get();
    const bool remove = removeMsg & PM_REMOVE;
    if (rt.Peek(msg, wnd, filterMin, filterMax, remove)) return TRUE;
    bool paintInRange = (!filterMin && !filterMax) || (filterMin <= WM_PAINT && WM_PAINT <= filterMax);
    if (!wnd || !wnd->IsWindowAlive() || !paintInRange || !wnd->widget() || !wnd->widget()->isWindow())
        return FALSE;
    // Showing and repainting need Qt's own events; everything of the other
    // windows waits meanwhile.
    rt.ProcessHoldingOthers(wnd);
    return rt.Peek(msg, wnd, filterMin, filterMax, remove) ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg || !IsWindow(msg->hwnd)) return 0;
    return msg->hwnd->SendMessage(msg->message, msg->wParam, msg->lParam);
}

void AdvanceTestClock(uint32_t ms) { WndRuntime::Get().Advance(ms); }
