#pragma once

#include "platform/core/CPoint.h"

#include <QString>

class Wnd;

// A note under a point of a window, drawn as a tool tip: it takes neither
// the focus nor the mouse (a click goes through it to what lies under it),
// and goes at a click anywhere in the program, after kBalloonTipMs, when
// another note takes its place, or when the window's top-level window hides.
inline constexpr int kBalloonTipMs = 8000;
void ShowBalloonTip(Wnd& wnd, CPoint client, const QString& text);
// The text of the note on the screen for wnd (for any window when null);
// empty when none is.
QString BalloonTipText(const Wnd* wnd = nullptr);
