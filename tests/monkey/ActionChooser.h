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
};

// A step on what is shown now; a key when nothing is shown.
MonkeyAction ChooseAction(std::mt19937_64& rng, const ScreenNow& screen);
