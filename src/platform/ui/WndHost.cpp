/*
 * Turns the Qt events that reach a window's host widget into messages for its Wnd, and shows the
 * Wnd's backing image. Mouse and wheel events go to the capture window when there is one,
 * otherwise to this window, and a disabled target swallows them. Before a press or move that no
 * capture holds, the target first gets WM_SETCURSOR. Key presses become WM_KEYDOWN or
 * WM_SYSKEYDOWN followed by one WM_CHAR per character unit, and the code checks WndRuntime::Alive
 * after each send because a handler may destroy the window. The shared cursor, capture and
 * underMouse state lives in WndRuntime, and the destructor cuts the Wnd's link to this widget
 * through Detach.
 */
#include "platform/ui/WndHost.h"

#include "platform/core/CodePage.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/WndRuntime.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <vector>

// Mouse tracking makes Qt send MouseMove even with no button down, so hovering also produces
// WM_MOUSEMOVE. The two attributes skip Qt's background fill, because Paint covers the whole
// widget with the backing image.
WndHost::WndHost(Wnd* wnd, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), wnd_(wnd) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

WndHost::~WndHost() {
    if (wnd_) wnd_->Detach();
}

// For example, the left button with Ctrl held gives MK_LBUTTON | MK_CONTROL. Alt has no MK_ flag,
// so it is dropped here.
uintptr_t WndHost::KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    uintptr_t f = 0;
    if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
    if (buttons & Qt::RightButton) f |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) f |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier) f |= MK_SHIFT;
    if (mods & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}

// The delta travels as a 16-bit value in the high word. One notch toward the user has angleDelta
// -120, which becomes 0xFF88 in the high word; the key flags fill the low word.
uintptr_t WndHost::WheelParam(const QWheelEvent* e) {
    const auto delta = static_cast<int16_t>(e->angleDelta().y());
    return (static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16) | KeyFlags(e->buttons(), e->modifiers());
}

// Letters and digits map to their uppercase ASCII codes, and F1 to F24 map to consecutive codes
// from VK_F1. Backtab also maps to VK_TAB, since Shift arrives as a modifier. Any unmapped key
// gives 0, and callers then send no key message.
uintptr_t WndHost::VirtualKey(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<uintptr_t>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<uintptr_t>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + static_cast<uintptr_t>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    case Qt::Key_Slash: return VK_DIVIDE;
    default: return 0;
    }
}

QPoint WndHost::Local(const QMouseEvent* e, const QWidget* to) const {
    // The window system gives the point in the window it came to. Where Qt
    // takes a top-level window to be may lag behind where a window manager
    // put it, so only a window of another top-level goes by the screen.
    const QPoint own = e->position().toPoint();
    if (to == this) return own;
    if (to->window() == window()) return to->mapFrom(window(), mapTo(window(), own));
    return to->mapFromGlobal(e->globalPosition().toPoint());
}

// The cursor position is recorded before any check, so GetCursorPos sees it even when a disabled
// window drops the event.
bool WndHost::Mouse(QEvent* e) {
    auto* me = static_cast<QMouseEvent*>(e);
    WndRuntime& rt = WndRuntime::Get();
    QPoint global = me->globalPosition().toPoint();
    rt.cursor = CPoint(global.x(), global.y());

    // The capture window takes every mouse message, in its own coordinates.
    Wnd* target = wnd_;
    // A capture window without a widget is ignored, and the event stays with this window.
    if (rt.capture && rt.capture != wnd_ && rt.capture->widget()) target = rt.capture;
    if (!target->IsWindowEnabled()) return true;
    QPoint local = Local(me, target->widget());
    LPARAM pos = MAKELONG(local.x(), local.y());
    WPARAM flags = KeyFlags(me->buttons(), me->modifiers());

    UINT msg = 0;
    switch (e->type()) {
    case QEvent::MouseMove:
        // Leave while captured: Qt holds its Leave back until the release.
        if (target->trackLeave_ && !target->widget()->rect().contains(local)) {
            rt.PostLeave(target);
        }
        msg = WM_MOUSEMOVE;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A double click becomes a DBLCLK message only when the class has CS_DBLCLKS; otherwise it
        // arrives as a second button-down. The middle button never gives a double-click message.
        bool dbl = e->type() == QEvent::MouseButtonDblClick && (target->GetClassStyle() & CS_DBLCLKS);
        switch (me->button()) {
        case Qt::LeftButton: msg = dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN; break;
        case Qt::RightButton: msg = dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN; break;
        case Qt::MiddleButton: msg = WM_MBUTTONDOWN; break;
        // Other buttons are consumed without sending any message.
        default: return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        switch (me->button()) {
        case Qt::LeftButton: msg = WM_LBUTTONUP; break;
        case Qt::RightButton: msg = WM_RBUTTONUP; break;
        case Qt::MiddleButton: msg = WM_MBUTTONUP; break;
        default: return true;
        }
        break;
    default: return false;
    }
    // Releases and captured input skip WM_SETCURSOR. The window under the mouse is recorded here
    // for SetCursor, and if the handler destroyed the target, the mouse message itself is dropped.
    if (!rt.capture && e->type() != QEvent::MouseButtonRelease) {
        rt.underMouse = target;
        target->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELONG(HTCLIENT, msg));
        if (!rt.Alive(target)) return true;
    }
    target->SendMessage(msg, flags, pos);
    return true;
}

// The counter spans all hosts, and Done lowers it on every way out of Paint.
int WndHost::painting_ = 0;

void WndHost::Paint() {
    ++painting_;
    struct Done {
        ~Done() { --painting_; }
    } done;
    if (wnd_) {
        bool resized = wnd_->backing_.size() != size();
        // Painting happens only when the window is invalid or the widget size no longer matches
        // the backing image. A size change forces an erase, because the image has to be redrawn
        // from nothing.
        if (wnd_->invalid_ || resized) wnd_->PaintNow(wnd_->eraseNeeded_ || resized);
    }
    if (!wnd_) return; // destroyed while painting
    QPainter p(this);
    p.drawImage(0, 0, wnd_->backing_);
}

bool WndHost::event(QEvent* e) {
    // A detached host behaves as a plain QWidget.
    if (!wnd_) return QWidget::event(e);
    Wnd* w = wnd_;
    WndRuntime& rt = WndRuntime::Get();
    switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: return Mouse(e);
    case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(e);
        QPoint global = we->globalPosition().toPoint();
        rt.cursor = CPoint(global.x(), global.y());
        // Unlike other mouse messages, WM_MOUSEWHEEL carries screen coordinates in lParam.
        Wnd* target = rt.capture && rt.capture->widget() ? rt.capture : w;
        if (!target->IsWindowEnabled()) return true;
        target->SendMessage(WM_MOUSEWHEEL, WheelParam(we), MAKELONG(global.x(), global.y()));
        return true;
    }
    case QEvent::Leave:
        // PostLeave clears trackLeave_, so each TrackMouseEvent yields at most one WM_MOUSELEAVE.
        if (w->trackLeave_) rt.PostLeave(w);
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        if (!w->IsWindowEnabled()) return true;
        auto* ke = static_cast<QKeyEvent*>(e);
        WPARAM vk = VirtualKey(ke->key());
        bool alt = ke->modifiers() & Qt::AltModifier;
        if (e->type() == QEvent::KeyRelease) {
            // The key-up lParam carries a repeat count of 1 with the previous-state and transition
            // bits set. The key-down lParam sets bit 30 on auto-repeat.
            if (vk) w->SendMessage(alt ? WM_SYSKEYUP : WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
            return true;
        }
        if (vk) {
            w->SendMessage(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, ke->isAutoRepeat() ? 0x40000001 : 1);
            // If the key-down handler destroyed the window, no characters follow.
            if (!WndRuntime::Get().Alive(w)) return true;
        }
        // Delete types no character (Qt gives it as DEL).
        const QString typed = ke->key() == Qt::Key_Delete ? QString() : ke->text();
        std::vector<WPARAM> chars;
        // A Unicode window gets UTF-16 code units, so a character outside the BMP arrives as two
        // WM_CHAR messages. Other windows get one message per byte of the ANSI text.
        if (w->IsWindowUnicode()) {
            for (QChar c : typed)
                chars.push_back(c.unicode());
        } else {
            for (char c : QStringToAnsi(typed))
                chars.push_back(static_cast<unsigned char>(c));
        }
        for (WPARAM c : chars) {
            if (!WndRuntime::Get().Alive(w)) break;
            w->SendMessage(WM_CHAR, c, 1);
        }
        return true;
    }
    case QEvent::Paint: Paint(); return true;
    case QEvent::Resize: {
        // Marking the window invalid with an erase makes the next Paint redraw it fully. The
        // scroll bar is placed before the client size for WM_SIZE is read.
        w->invalid_ = w->eraseNeeded_ = true;
        w->PlaceScrollBar();
        CRect client;
        w->GetClientRect(&client);
        w->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELONG(client.Width(), client.Height()));
        return true;
    }
    case QEvent::Move: {
        QPoint p = pos();
        // pos() is relative to the parent widget; for a top-level window it is the frame's
        // position on the screen.
        w->SendMessage(WM_MOVE, 0, MAKELONG(p.x(), p.y()));
        return true;
    }
    case QEvent::Close:
        // The window decides: WM_CLOSE destroys it unless a handler says no.
        // A window held while another takes its messages stays.
        e->ignore();
        if (!rt.Held(w)) w->SendMessage(WM_CLOSE);
        return true;
    // Both messages carry wParam 0.
    case QEvent::FocusIn: w->SendMessage(WM_SETFOCUS); return true;
    case QEvent::FocusOut: w->SendMessage(WM_KILLFOCUS); return true;
    default: return QWidget::event(e);
    }
}
