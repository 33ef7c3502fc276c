#pragma once

#include "graphics/FtLib.h"
#include "platform/RecordingWnd.h"
#include "platform/TestApp.h"
#include "platform/core/Clock.h"
#include "scene/FtLib.h"
#include "scene/LibFiles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QRgb>

#include <cstdint>

// A parent window for controls on the test clock, with DejaVu Sans as the
// caption font.
class ControlTest : public testing::Test {
  protected:
    void SetUp() override {
        TestApp();
        UseTestClock(0);
        ASSERT_EQ(FtLib::InitLibrary(), 0);
        ASSERT_EQ(FtLib::AddFont(nullptr, (kDejaVu + "DejaVuSans.ttf").c_str(), false, -1), 0);
        ASSERT_TRUE(
            parent.CreateEx(0, "", "", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
        parent.got.clear();
    }
    void TearDown() override {
        ReleaseCapture();
        parent.DestroyWindow();
        FtLib::FreeFt();
        UseRealClock();
    }

    RecordingWnd parent;
};

// The window's pixel as 0xFFRRGGBB after an immediate repaint.
inline QRgb Painted(Wnd& w, int x, int y) {
    w.RedrawWindow();
    return w.backing().pixel(x, y);
}

// Puts the cursor on a client point of w and sends the mouse message there
// (with the left button down for moves), then delivers what it posted.
inline void SendMouse(Wnd& w, UINT msg, int x, int y) {
    CPoint screen(x, y);
    w.ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
    w.SendMessage(msg, msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELONG(x, y));
    PumpMessages();
}

// A mouse event as a user's hand makes it, on a client point of w, then what
// it posted.
inline void UserMouse(Wnd& w, QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QPointer<QWidget> widget = w.widget();
    const QPoint at(x, y);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), QPointF(widget->mapToGlobal(at)), type == QEvent::MouseMove ? Qt::NoButton : button,
                  held, mods);
    QApplication::sendEvent(widget, &e);
    PumpMessages();
}

// A press and release of the left button on a client point of w.
inline void UserClick(Wnd& w, int x, int y) {
    UserMouse(w, QEvent::MouseButtonPress, x, y);
    if (w.GetSafeHwnd()) UserMouse(w, QEvent::MouseButtonRelease, x, y);
}

// A key pressed and released while w has the keyboard.
inline void UserKey(Wnd& w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QPointer<QWidget> widget = w.widget();
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(widget, &press);
    PumpMessages();
    if (!widget) return;
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(widget, &release);
    PumpMessages();
}

// A pixel of the window as last painted.
inline QRgb At(Wnd& w, int x, int y) {
    return w.backing().pixel(x, y);
}

// A channel-wise brightening by delta, clamped, as the bevel and line
// primitives do it.
inline QRgb Brightened(QRgb p, int delta) {
    const auto ch = [&](int c) { return c + delta < 0 ? 0 : c + delta > 255 ? 255 : c + delta; };
    return qRgb(ch(qRed(p)), ch(qGreen(p)), ch(qBlue(p)));
}
