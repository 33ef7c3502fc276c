#pragma once

// Input through the X server itself (xdotool), so that the window manager
// sees it and the keyboard goes where the server's focus is.

#include "platform/core/CPoint.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>

// Handles the program's events for ms milliseconds.
inline void Settle(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        PumpMessages();
    }
}

// Handles the program's events until done() holds, for at most ms
// milliseconds: whether it held.
template <typename Done>
bool SettleUntil(Done done, int ms) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        PumpMessages();
    }
    return true;
}

// Runs xdotool with args while the program goes on handling its events,
// then handles them for settle milliseconds more.
inline void XDo(const QStringList& args, int settle = 300) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    QDeadlineTimer deadline(10000);
    while (p.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        p.waitForFinished(10);
    }
    EXPECT_EQ(p.exitCode(), 0) << args.join(' ').toStdString() << p.readAllStandardError().toStdString();
    Settle(settle);
}

inline QStringList At(CPoint p) { return {QStringLiteral("mousemove"), QString::number(p.x), QString::number(p.y)}; }

// A click of the X server's pointer at a screen point.
inline void XClick(CPoint p) { XDo(At(p) + QStringList{QStringLiteral("click"), QStringLiteral("1")}); }
