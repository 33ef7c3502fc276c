#pragma once

// Mouse and keyboard input as a user gives it, as synthetic Qt events on the
// program's windows, each followed by what it posted.

#include "platform/ui/Wnd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

#include <initializer_list>
#include <string>

// Synthetic input as the window system delivers it, at a screen point over
// w (the window under the mouse, or the one holding the capture).
inline void QtMouseAt(Wnd& w, QEvent::Type type, CPoint screen, Qt::MouseButtons held = Qt::NoButton) {
    const QPoint global(screen.x, screen.y);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(w.widget()->mapFromGlobal(global)), QPointF(global), button, held,
                  Qt::NoModifier);
    QApplication::sendEvent(w.widget(), &e);
    PumpMessages();
}

inline CPoint Centre(const CRect& r) {
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

inline CPoint ScreenPoint(const Wnd& w, CPoint client) {
    w.ClientToScreen(&client);
    return client;
}

// A move onto a client point of w and a press there (a menu item that
// closes its menu is gone before the release).
inline void QtPress(Wnd& w, CPoint at) {
    const CPoint s = ScreenPoint(w, at);
    QtMouseAt(w, QEvent::MouseMove, s);
    QtMouseAt(w, QEvent::MouseButtonPress, s, Qt::LeftButton);
}

// A move onto a client point of w, a press and a release there.
inline void QtClick(Wnd& w, CPoint at) {
    QtPress(w, at);
    QtMouseAt(w, QEvent::MouseButtonRelease, ScreenPoint(w, at));
}

// A press on a client point of w, the mouse moved by each offset in turn
// (screen pixels) with the button held, and the release.
inline void QtDrag(Wnd& w, CPoint from, std::initializer_list<CSize> moves) {
    CPoint s = ScreenPoint(w, from);
    QtMouseAt(w, QEvent::MouseMove, s);
    QtMouseAt(w, QEvent::MouseButtonPress, s, Qt::LeftButton);
    for (CSize d : moves) {
        s.x += d.cx;
        s.y += d.cy;
        QtMouseAt(w, QEvent::MouseMove, s, Qt::LeftButton);
    }
    QtMouseAt(w, QEvent::MouseButtonRelease, s);
}

// A wheel notch over a client point of top, delivered to the window under
// it as the window system does.
inline void QtWheel(Wnd& top, CPoint at, int delta) {
    const QPoint global = top.widget()->mapToGlobal(QPoint(at.x, at.y));
    QWidget* under = top.widget()->childAt(QPoint(at.x, at.y));
    if (!under) under = top.widget();
    QWheelEvent e(QPointF(under->mapFromGlobal(global)), QPointF(global), QPoint(), QPoint(0, delta),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(under, &e);
    PumpMessages();
}

inline void QtKey(Wnd& w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w.widget(), &e);
    PumpMessages();
}

// A key pressed and released on w with the text it types.
inline void Key(Wnd& w, int key, const QString& text = QString(), Qt::KeyboardModifiers mods = {}) {
    // The key may close the window: its widget goes later.
    const QPointer<QWidget> q = w.widget();
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(q, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    if (q) QApplication::sendEvent(q, &release);
    PumpMessages();
}

// Replaces the text of an edit field as the user types it.
inline void Type(Wnd& edit, const std::string& s) {
    Key(edit, Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
    for (char c : s) {
        const int key = c >= '0' && c <= '9'   ? Qt::Key_0 + (c - '0')
                        : c >= 'a' && c <= 'z' ? Qt::Key_A + (c - 'a')
                        : c >= 'A' && c <= 'Z' ? Qt::Key_A + (c - 'A')
                        : c == '-'             ? Qt::Key_Minus
                                               : Qt::Key_Space;
        Key(edit, key, QString(QChar(c)));
    }
}

// A press and release on a point of w (its centre by default).
inline void Click(Wnd& w, QPoint at = QPoint(-1, -1)) {
    const QPointer<QWidget> q = w.widget();
    if (at.x() < 0) at = QPoint(q->width() / 2, q->height() / 2);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, QPointF(at), QPointF(q->mapToGlobal(at)), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        if (q) QApplication::sendEvent(q, &e);
    }
    PumpMessages();
}
