#pragma once

// A key pressed and released where the user's keyboard goes: the window
// that has the focus (none after the press when the press closed it).

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

// Whether a window had the focus to take the key.
inline bool KeyAtFocus(int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                       const QString& text = QString()) {
    const QPointer<QWidget> at = QApplication::focusWidget();
    if (!at) return false;
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(at, &press);
    if (!at) return true;
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(at, &release);
    return true;
}
