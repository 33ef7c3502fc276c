#pragma once

// Mouse and keyboard input as a user gives it: Qt's input events sent
// through the application to the window under the pointer or with the
// keyboard, where the platform layer's event filter and windows turn them
// into window messages. Every press has its release. The helpers on a Wnd
// deliver what the input posted before they return.

#include "platform/ui/CComboBox.h"
#include "platform/ui/Wnd.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

#include <initializer_list>
#include <string>

// One mouse event on a point of widget q: a press or double-click of button
// (held during it), its release (nothing held after it), or a move with
// button held (Qt::NoButton: a hover). shift: where the window system has
// q's window on the screen, less where Qt takes it to be (Qt may learn of a
// window manager's placement late).
inline void QtMouseEvent(QWidget* q, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                         Qt::KeyboardModifiers mods = Qt::NoModifier, QPoint shift = QPoint()) {
    if (!q) return;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), QPointF(q->mapToGlobal(at) + shift),
                  type == QEvent::MouseMove ? Qt::NoButton : button, held, mods);
    QApplication::sendEvent(q, &e);
}

// One key event on widget q, with the text it types.
inline void QtKeyEvent(QWidget* q, QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                       const QString& text = QString()) {
    if (!q) return;
    QKeyEvent e(type, key, mods, text);
    QApplication::sendEvent(q, &e);
}

// A key pressed and released on widget q (the press may close it: no
// release then).
inline void QtKeyPress(QWidget* q, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                       const QString& text = QString()) {
    const QPointer<QWidget> alive = q;
    QtKeyEvent(alive, QEvent::KeyPress, key, mods, text);
    QtKeyEvent(alive, QEvent::KeyRelease, key, mods, text);
}

// A wheel turn by delta (120 a notch, positive away from the user) over a
// point of widget q.
inline void QtWheelEvent(QWidget* q, QPoint at, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    if (!q) return;
    QWheelEvent e(QPointF(at), QPointF(q->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(q, &e);
}

inline CPoint Centre(const CRect& r) {
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

inline CPoint ScreenPoint(const Wnd& w, CPoint client) {
    w.ClientToScreen(&client);
    return client;
}

// A mouse event on a client point of w (see QtMouseEvent).
inline void UserMouse(Wnd& w, QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QtMouseEvent(w.widget(), type, QPoint(x, y), button, mods);
    PumpMessages();
}

inline void UserMouse(Wnd& w, QEvent::Type type, CPoint at, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers mods = Qt::NoModifier) {
    UserMouse(w, type, at.x, at.y, button, mods);
}

// A mouse event at a screen point over w (the window under the pointer, or
// the one holding the capture); held: the left button is down during it.
inline void QtMouseAt(Wnd& w, QEvent::Type type, CPoint screen, Qt::MouseButtons held = Qt::NoButton,
                      Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPoint at = w.widget()->mapFromGlobal(QPoint(screen.x, screen.y));
    const bool left = type != QEvent::MouseMove || (held & Qt::LeftButton);
    UserMouse(w, type, at.x(), at.y(), left ? Qt::LeftButton : Qt::NoButton, mods);
}

// A move onto a client point of w and a press there (a menu item that
// closes its menu is gone before the release).
inline void QtPress(Wnd& w, CPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    UserMouse(w, QEvent::MouseMove, at.x, at.y, Qt::NoButton, mods);
    UserMouse(w, QEvent::MouseButtonPress, at.x, at.y, Qt::LeftButton, mods);
}

// A move onto a client point of w, a press and a release there (none when
// the press closed w: a menu's item is deleted with its menu at once, its
// host widget later).
inline void QtClick(Wnd& w, CPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPointer<QWidget> q = w.widget();
    QtPress(w, at, mods);
    if (q && IsWindow(&w)) UserMouse(w, QEvent::MouseButtonRelease, at.x, at.y, Qt::LeftButton, mods);
}

// A click on a point of w (its centre by default).
inline void Click(Wnd& w, QPoint at = QPoint(-1, -1)) {
    if (at.x() < 0) at = QPoint(w.widget()->width() / 2, w.widget()->height() / 2);
    QtClick(w, CPoint(at.x(), at.y()));
}

// A press on a client point of w, the mouse moved on the screen by each
// offset in turn with the button held (w may move with it), and the release.
inline void QtDrag(Wnd& w, CPoint from, std::initializer_list<CSize> moves,
                   Qt::KeyboardModifiers mods = Qt::NoModifier) {
    CPoint s = ScreenPoint(w, from);
    QtMouseAt(w, QEvent::MouseMove, s, Qt::NoButton, mods);
    QtMouseAt(w, QEvent::MouseButtonPress, s, Qt::LeftButton, mods);
    for (CSize d : moves) {
        s.x += d.cx;
        s.y += d.cy;
        QtMouseAt(w, QEvent::MouseMove, s, Qt::LeftButton, mods);
    }
    QtMouseAt(w, QEvent::MouseButtonRelease, s, Qt::NoButton, mods);
}

// A wheel notch over a client point of top, delivered to the window under
// it as the window system does.
inline void QtWheel(Wnd& top, CPoint at, int delta) {
    QWidget* under = top.widget()->childAt(QPoint(at.x, at.y));
    if (!under) under = top.widget();
    QtWheelEvent(under, under->mapFrom(top.widget(), QPoint(at.x, at.y)), delta);
    PumpMessages();
}

// The pointer leaves w: the leave event the window system sends it.
inline void PointerLeaves(Wnd& w) {
    QEvent e(QEvent::Leave);
    if (w.widget()) QApplication::sendEvent(w.widget(), &e);
    PumpMessages();
}

// The close box of top-level window w clicked: the window system's request
// to close it.
inline void CloseBox(Wnd& w) {
    if (w.widget()) w.widget()->close();
    PumpMessages();
}

// A click on a drop-down list and one on its item index in the list that
// drops; false when no list dropped or the choice left it open.
inline bool ChooseInList(CComboBox& combo, int index) {
    auto* box = qobject_cast<QComboBox*>(combo.widget());
    if (!box) return false;
    Click(combo);
    QAbstractItemView* list = box->view();
    if (!list->isVisible()) return false;
    const QPoint at = list->visualRect(list->model()->index(index, 0)).center();
    QtMouseEvent(list->viewport(), QEvent::MouseMove, at, Qt::NoButton);
    QtMouseEvent(list->viewport(), QEvent::MouseButtonPress, at);
    QtMouseEvent(list->viewport(), QEvent::MouseButtonRelease, at);
    PumpMessages();
    return !list->isVisible();
}

// A key pressed and released on w with the text it types (the key may close
// w: no release then).
inline void Key(Wnd& w, int key, const QString& text = QString(), Qt::KeyboardModifiers mods = {}) {
    QtKeyPress(w.widget(), key, mods, text);
    PumpMessages();
}

// Replaces the text of an edit field as the user types it.
inline void Type(Wnd& edit, const std::string& s) {
    Key(edit, Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
    if (s.empty()) Key(edit, Qt::Key_Backspace, QStringLiteral("\b"));
    for (char c : s) {
        const int key = c >= '0' && c <= '9'   ? Qt::Key_0 + (c - '0')
                        : c >= 'a' && c <= 'z' ? Qt::Key_A + (c - 'a')
                        : c >= 'A' && c <= 'Z' ? Qt::Key_A + (c - 'A')
                        : c == '-'             ? Qt::Key_Minus
                        : c == '.'             ? Qt::Key_Period
                        : c == ','             ? Qt::Key_Comma
                                               : Qt::Key_Space;
        Key(edit, key, QString(QChar(c)));
    }
}
