#pragma once

// Draws a user's next step from what is on the screen: a window shown and
// enabled and a point in it, a key, or an object on the canvas.

#include "monkey/MonkeyAction.h"

#include <random>
#include <vector>

class Wnd;

struct ScreenNow {
    const Wnd* modal = nullptr; // the modal dialog up, whose windows alone take input
    Wnd* canvas = nullptr;      // the canvas, when it takes input
    int objects = 0;            // objects on the canvas
    int selected = 0;           // of them, those selected
    bool pending = false;       // a scale or turn shown on them, not yet committed
    bool canRedo = false;       // an Undo was made and nothing changed since
    std::vector<int> texts;     // the objects that are texts
    bool typing = false;        // a text has the caret
};

// A step on what is shown now; a key when nothing is shown. Outside a
// modal dialog, the steps that take a user into a tool window's menu and out
// of it again come often: a menu button pressed on a selection, a slider or
// item of the open menu (a slider often dragged past its end), then the
// menu left by its Close, the canvas, Escape, Undo or Redo, another key, a
// library or a menu button while what its sliders did is pending; a
// modeless dialog left by its buttons, Escape, its close box or a click
// outside it; text typed, characters outside Latin-1 among it, most often
// into a canvas text after an Undo.
MonkeyAction ChooseAction(std::mt19937_64& rng, const ScreenNow& screen);
