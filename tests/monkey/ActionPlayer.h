#pragma once

// Does a user's step through real mouse and key events, then lets the
// program handle what they caused, as it does between a user's steps.

#include "monkey/MonkeyAction.h"

class MainWnd;
class Wnd;

// Whether the step could be done: false when its window is not shown now
// (a step of a shortened list may find another screen) or when it would
// end the program (the File menu's Exit, the main window's close box).
bool PlayAction(const MonkeyAction& a, MainWnd& main, const Wnd* modal);
// Handles the events and messages that wait, and closes a drop-down list
// left open by pressing Escape on it.
void SettleInput();
