#include "platform/ui/WndRuntime.h"

#include "platform/core/Clock.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/FocusCues.h"
#include "platform/ui/FocusGrab.h"
#include "platform/ui/WndHost.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <limits>

namespace {

constexpr UINT kMinTimer = 10; // shortest timer period, as on the original platform

bool Modifier(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
}

} // namespace

WndRuntime& WndRuntime::Get() {
    static WndRuntime* rt = new WndRuntime; // lives as long as the application
    return *rt;
}

WndRuntime::WndRuntime() = default;

uint64_t WndRuntime::Register(Wnd* w) {
    if (!filtering_ && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        WatchFocusGrabs();
        filtering_ = true;
    }
    uint64_t s = nextSerial_++;
    live_[w] = s;
    return s;
}

void WndRuntime::Unregister(Wnd* w) {
    live_.erase(w);
    if (capture == w) capture = nullptr;
    if (active == w) active = nullptr;
    if (underMouse == w) underMouse = nullptr;
}

Wnd* WndRuntime::FromWidget(const QWidget* widget) const {
    for (const QWidget* p = widget; p; p = p->parentWidget()) {
        auto it = widgets_.find(p);
        if (it != widgets_.end()) return it->second;
    }
    return nullptr;
}

void WndRuntime::Post(Wnd* w, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (recorder) recorder(MSG{w, msg, wParam, lParam});
    auto it = live_.find(w);
    if (it == live_.end()) return;
    queue_.push_back(Posted{w, it->second, msg, wParam, lParam});
    ++wakes_;
    QCoreApplication::postEvent(this, new QEvent(kPostedMessage));
}

bool WndRuntime::DeliverNext() {
    if (queue_.empty()) return false;
    Posted m = queue_.front();
    queue_.pop_front();
    // A message to a window destroyed (or re-created) since it was posted
    // is dropped.
    auto it = live_.find(m.wnd);
    if (it != live_.end() && it->second == m.serial) m.wnd->SendMessage(m.msg, m.wParam, m.lParam);
    return true;
}

void WndRuntime::Pump() {
    while (DeliverNext()) {
    }
}

bool WndRuntime::Peek(MSG* out, const Wnd* filter, UINT first, UINT last, bool remove) {
    for (auto m = queue_.begin(); m != queue_.end(); ++m) {
        auto it = live_.find(m->wnd);
        if (it == live_.end() || it->second != m->serial) continue;
        if ((first || last) && (m->msg < first || m->msg > last)) continue;
        const Wnd* w = m->wnd;
        while (filter && w && w != filter) w = w->GetParent();
        if (filter && !w) continue;
        if (out) *out = MSG{m->wnd, m->msg, m->wParam, m->lParam};
        if (remove) queue_.erase(m);
        return true;
    }
    return false;
}

bool WndRuntime::Held(const Wnd* w) const {
    if (!holding_) return false;
    while (w && w != keep_) w = w->GetParent();
    return !w;
}

void WndRuntime::ProcessHoldingOthers(const Wnd* keep, int waitMs) {
    const bool wasHolding = holding_;
    const Wnd* wasKeep = keep_;
    holding_ = true;
    keep_ = keep;
    QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents;
    QTimer wake; // ends the wait for an event
    if (waitMs > 0) {
        wake.setSingleShot(true);
        wake.start(waitMs);
        flags |= QEventLoop::WaitForMoreEvents;
    }
    QCoreApplication::processEvents(flags);
    holding_ = wasHolding;
    keep_ = wasKeep;
    if (holding_) return;
    // Every queued message that lost its wake gets one; held input goes
    // back to Qt's queue behind them, in its order.
    for (; wakes_ < queue_.size(); ++wakes_) QCoreApplication::postEvent(this, new QEvent(kPostedMessage));
    std::vector<std::pair<QPointer<QObject>, QEvent*>> input;
    input.swap(heldInput_);
    for (auto& [target, e] : input) {
        if (target) QCoreApplication::postEvent(target, e);
        else delete e;
    }
}

std::vector<Wnd*> WndRuntime::OwnedBy(const Wnd* owner) const {
    std::vector<Wnd*> out;
    for (const auto& [w, serial] : live_)
        if (w->owner_ == owner) out.push_back(w);
    return out;
}

void WndRuntime::AwaitExposed(Wnd* top, int ms) {
    const QDeadlineTimer deadline(ms);
    auto exposed = [top] {
        QWidget* w = top->widget();
        return !w || (w->windowHandle() && w->windowHandle()->isExposed());
    };
    while (Alive(top) && !exposed() && !deadline.hasExpired())
        ProcessHoldingOthers(top, std::max(static_cast<int>(deadline.remainingTime()), 1));
    // What came with the exposure (the window's size) is handled too.
    if (Alive(top)) ProcessHoldingOthers(top);
}

bool WndRuntime::event(QEvent* e) {
    if (e->type() != kPostedMessage) return QObject::event(e);
    if (wakes_) --wakes_;
    if (!holding_) DeliverNext();
    return true;
}

void WndRuntime::SetTimer(Wnd* w, uintptr_t id, UINT ms) {
    KillTimer(w, id);
    if (ms < kMinTimer) ms = kMinTimer;
    uint64_t key = nextTimer_++;
    Timer t{w, live_[w], id, ms, timeGetTime() + ms, key, nullptr};
    if (!TestClockOn()) {
        auto* qt = new QTimer(this);
        qt->setInterval(static_cast<int>(ms));
        QObject::connect(qt, &QTimer::timeout, this, [this, key] { Fire(key); });
        qt->start();
        t.qtTimer = qt;
    }
    timers_.emplace(key, t);
}

bool WndRuntime::KillTimer(Wnd* w, uintptr_t id) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->second.wnd == w && it->second.id == id) {
            if (it->second.qtTimer) it->second.qtTimer->deleteLater();
            timers_.erase(it);
            return true;
        }
    }
    return false;
}

void WndRuntime::KillTimers(Wnd* w) {
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->second.wnd == w) {
            if (it->second.qtTimer) it->second.qtTimer->deleteLater();
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
}

void WndRuntime::Fire(uint64_t key) {
    auto it = timers_.find(key);
    if (it == timers_.end()) return;
    Timer& t = it->second;
    t.due = timeGetTime() + t.interval;
    Wnd* w = t.wnd;
    uintptr_t id = t.id;
    auto alive = live_.find(w);
    if (alive != live_.end() && alive->second == t.serial && !Held(w)) w->SendMessage(WM_TIMER, id, 0);
}

void WndRuntime::Advance(uint32_t ms) {
    if (!TestClockOn()) return;
    const uint32_t start = timeGetTime();
    const uint64_t end = static_cast<uint64_t>(start) + ms;
    // Due times are kept as offsets from the start of this step so that the
    // 32-bit clock may wrap.
    for (;;) {
        uint64_t bestDue = std::numeric_limits<uint64_t>::max();
        uint64_t bestKey = 0;
        for (const auto& [key, t] : timers_) {
            if (t.qtTimer) continue;
            uint64_t due = start + static_cast<uint32_t>(t.due - start);
            if (static_cast<int32_t>(t.due - start) < 0) due = start; // overdue
            if (due < bestDue) {
                bestDue = due;
                bestKey = key;
            }
        }
        if (bestKey == 0 || bestDue > end) break;
        SetTestClockTime(static_cast<uint32_t>(bestDue));
        Fire(bestKey);
        Pump();
    }
    SetTestClockTime(static_cast<uint32_t>(end));
}

bool WndRuntime::DropCapture() {
    Wnd* old = capture;
    if (!old) return false;
    capture = nullptr;
    old->SendMessage(WM_CAPTURECHANGED, 0, 0);
    return true;
}

void WndRuntime::PostLeave(Wnd* w) {
    w->trackLeave_ = false;
    w->PostMessage(WM_MOUSELEAVE);
}

void WndRuntime::Activate(Wnd* top, WPARAM how) {
    if (top == active) return;
    Wnd* old = active;
    active = top;
    if (old && Alive(old)) old->SendMessage(WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top));
    if (top && Alive(top)) {
        // A window that the keyboard brought up or back marks its focus.
        if (KeyboardWasLast() && top->widget()) ShowFocusCues(top->widget()->window());
        top->SendMessage(WM_ACTIVATE, how, reinterpret_cast<LPARAM>(old));
        if (top->widget()) {
            // Qt's own activation arrives later from the window system; the
            // focus must follow the layer's activation at once.
            QApplication::setActiveWindow(top->widget());
            top->widget()->activateWindow();
        }
    }
}

bool WndRuntime::OwnPopupOrModal(const QWidget* window) {
    return window->windowType() == Qt::Popup || window->isModal();
}

bool WndRuntime::Propagated(const QEvent* e, QWidget* widget, Seen& last) {
    // Qt hands an event nobody accepted on to the parent widgets: the layer
    // looks at each input event once, at its first receiver.
    bool again = e == last.event && last.widget && widget != last.widget && widget->isAncestorOf(last.widget);
    if (!again) last = Seen{e, widget};
    return again;
}

bool WndRuntime::MousePress(QObject* watched, QEvent* e) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || Propagated(e, widget, lastPress_)) return false;
    // A choice in a dropped list is part of the work in its window.
    if (widget->window()->windowType() == Qt::Popup) return false;
    Wnd* top = FromWidget(widget->window());
    if (!top || top == active) return false;
    auto* me = static_cast<QMouseEvent*>(e);
    UINT msg = me->button() == Qt::RightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    // The window under the pointer answers; by default it asks its parent.
    Wnd* under = FromWidget(widget);
    LRESULT r = under->SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELONG(HTCLIENT, msg));
    if (r == MA_NOACTIVATE || r == MA_NOACTIVATEANDEAT) return r == MA_NOACTIVATEANDEAT;
    if (!Alive(top)) return true;
    Activate(top, WA_CLICKACTIVE);
    return r == MA_ACTIVATEANDEAT;
}

bool WndRuntime::ControlWheel(QWidget* widget, QEvent* e) {
    // A dropped list scrolls itself; our own windows take the wheel in WndHost.
    if (widget->window()->windowType() == Qt::Popup) return false;
    Wnd* control = FromWidget(widget);
    QWidget* own = control ? control->widget() : nullptr;
    if (!own || dynamic_cast<WndHost*>(own)) return false;
    const QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == own || own->isAncestorOf(focus))) return false;
    // A standard control without the focus never turns the wheel into a
    // change of its value: the wheel goes on to its parent, as one that
    // nobody handled.
    if (Wnd* parent = control->GetParent()) {
        auto* we = static_cast<QWheelEvent*>(e);
        const QPoint global = we->globalPosition().toPoint();
        cursor = CPoint(global.x(), global.y());
        parent->SendMessage(WM_MOUSEWHEEL, WndHost::WheelParam(we), MAKELONG(global.x(), global.y()));
    }
    return true;
}

bool WndRuntime::ListEscape(QWidget* widget, QKeyEvent* e) {
    // Qt's dropped list of a combo box hides itself when Escape is checked
    // as a shortcut, and the key press then goes to the window under it,
    // which closes. Taken as no shortcut, Escape reaches the list as a key
    // and closes the list alone.
    if (widget->window()->windowType() != Qt::Popup || !e->matches(QKeySequence::Cancel)) return false;
    e->accept();
    return true;
}

namespace {

// The window a popup drops from or serves (a list of completions serves
// its field), else the window itself.
QWidget* Owner(QWidget* window) {
    while (window->windowType() == Qt::Popup) {
        QWidget* from = window->parentWidget() ? window->parentWidget() : window->focusProxy();
        if (!from) break;
        window = from->window();
    }
    return window;
}

} // namespace

bool WndRuntime::KeyEvent(QObject* watched, QEvent* e) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || Propagated(e, widget, lastKey_)) return false;
    // A key the window system gave a window that has closed since was
    // pressed while it was up: it is nobody's now. The window takes no more
    // input (its controls may be gone), and the window under it never
    // meant to have it. A popup that closed hands its keys on to the window
    // it drops from (a list of completions to its name field) while that is
    // up.
    if (e->spontaneous() && !Owner(widget->window())->isVisible()) return true;
    // The keys of a window that is none of ours (a dropped list, a message
    // box, a file dialog) are its own: Enter and Escape close it, not the
    // dialog under it.
    if (!widgets_.count(widget->window())) return false;
    Wnd* target = widget ? FromWidget(widget) : nullptr;
    if (!target) return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    // A key used in a window makes its focus show, before the key may
    // change what has the focus.
    if (e->type() == QEvent::KeyPress && !Modifier(ke->key())) ShowFocusCues(widget->window());
    MSG m{target, e->type() == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP, WndHost::VirtualKey(ke->key()),
          e->type() == QEvent::KeyPress ? 1 : static_cast<LPARAM>(0xC0000001u)};
    if (ke->modifiers() & Qt::AltModifier) m.message = m.message == WM_KEYDOWN ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    // The target first, then its parents, then their owners. A top-level
    // dialog keeps the keys of its controls: they go no further.
    for (Wnd* w = target; w;) {
        uint64_t serial = live_.count(w) ? live_[w] : 0;
        if (!serial) break;
        if (w->PreTranslateMessage(&m)) return true;
        if (!Alive(w)) break;
        if (!w->GetParent() && dynamic_cast<CDialog*>(w)) break;
        w = w->GetParent() ? w->GetParent() : w->GetOwner();
    }
    return false;
}

bool WndRuntime::eventFilter(QObject* watched, QEvent* e) {
    if (e->isInputEvent()) {
        NoteUserInput(e);
        modifiers = static_cast<QInputEvent*>(e)->modifiers();
        // A modifier key's own event carries the state from before it.
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
            Qt::KeyboardModifier own = Qt::NoModifier;
            switch (static_cast<QKeyEvent*>(e)->key()) {
            case Qt::Key_Shift: own = Qt::ShiftModifier; break;
            case Qt::Key_Control: own = Qt::ControlModifier; break;
            case Qt::Key_Alt: own = Qt::AltModifier; break;
            default: break;
            }
            modifiers.setFlag(own, e->type() == QEvent::KeyPress);
        }
    }
    if (holding_ && watched->isWidgetType()) {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            if (Held(FromWidget(static_cast<QWidget*>(watched)))) {
                heldInput_.emplace_back(watched, e->clone());
                return true;
            }
            break;
        default: break;
        }
    }
    switch (e->type()) {
    case QEvent::ShortcutOverride:
        return watched->isWidgetType() && ListEscape(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(e));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (!watched->isWidgetType()) return false;
        return KeyEvent(watched, e);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Top-level windows see the press before their children.
        if (!watched->isWidgetType()) return false;
        return MousePress(watched, e);
    case QEvent::Wheel:
        if (!watched->isWidgetType()) return false;
        return ControlWheel(static_cast<QWidget*>(watched), e);
    case QEvent::WindowActivate:
        // A window that is none of ours took the activation: ours lose it.
        // A dropped list, a message box or another modal window of the
        // program works for the window that opened it, which stays active.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
            !FromWidget(static_cast<QWidget*>(watched)) && !OwnPopupOrModal(static_cast<QWidget*>(watched)))
            Activate(nullptr, WA_INACTIVE);
        return false;
    case QEvent::ApplicationStateChange:
        // Another program's window took the focus. The check waits for the
        // events at hand, since focus passes through none between two of ours.
        // The window manager's grab while the user moves or sizes a window
        // takes the focus for a while but gives it to no other program.
        if (static_cast<QApplicationStateChangeEvent*>(e)->applicationState() != Qt::ApplicationActive)
            QTimer::singleShot(0, this, [this] {
                if (QGuiApplication::applicationState() != Qt::ApplicationActive && !FocusGrabbed())
                    Activate(nullptr, WA_INACTIVE);
            });
        return false;
    default: return false;
    }
}
