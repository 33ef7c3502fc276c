#pragma once

// Draws a user's next step from what is on the screen: a window shown and
// enabled and a point in it, a key, or an object on the canvas.

#include "monkey/MonkeyAction.h"

#include <random>

class Wnd;

struct ScreenNow {
    const Wnd* modal = nullptr; // the modal dialog up, whose windows alone take input
    Wnd* canvas = nullptr;      // the canvas, when it takes input
    int objects = 0;            // objects on the canvas
    int selected = 0;           // of them, those selected
    bool pending = false;       // a scale or turn shown on them, not yet committed
};

// A step on what is shown now; a key when nothing is shown. Outside a
// modal dialog, the steps that take a user into a tool window's menu and out
// of it again come often: a menu button pressed on a selection, a slider or
// item of the open menu, then the menu left by the canvas, a key or a
// library while what its sliders did is pending.
MonkeyAction ChooseAction(std::mt19937_64& rng, const ScreenNow& screen);
