#pragma once

// One step of a user: what is done, where, and a number from which every
// answer to a dialog that step brings up is drawn.

#include <cstdint>
#include <optional>
#include <string>

struct MonkeyAction {
    enum Kind {
        Click,       // left click at a point of a window
        QuickClick,  // the same, the release before the program handles what the press posted
        RightClick,  // right click (a context menu)
        DoubleClick, // left double click
        Drag,        // press, moves by (dx, dy) in steps, release
        Wheel,       // a wheel notch (dy > 0: away from the user), mods held
        ClickObject, // left click on the middle of the canvas's object number object
        DragObject,  // drag of that object by (dx, dy)
        ChooseItem,  // a drop-down list dropped and its item number object chosen
        Key,         // a key pressed and released where the keyboard goes
        CloseBox,    // the close box of a top-level window
        Type,        // text typed where the keyboard is, a key for each character
    };
    Kind kind = Click;
    std::string target; // the window's path (ScreenWindows.h)
    std::string label;  // its text when it was chosen, for the report
    int fx = 0, fy = 0; // the point, in thousandths of the window's client size
    int dx = 0, dy = 0, steps = 1;
    int object = 0;
    int key = 0, mods = 0; // Qt key and keyboard modifiers
    std::string text;      // what the key types, or the text typed; UTF-8
    uint64_t salt = 0;     // the dialogs' answers during the step
};

// The step as a line of a report.
std::string Describe(const MonkeyAction& a);
// The step as one line of tab-separated fields, and back: a list of such
// lines replays a shortened list of steps (VZ_MONKEY_REPLAY). Decode
// answers nothing for a line that is not a step.
std::string Encode(const MonkeyAction& a);
std::optional<MonkeyAction> Decode(const std::string& line);
