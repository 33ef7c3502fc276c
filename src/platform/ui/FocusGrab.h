#pragma once

// Whether the keyboard focus left the program only for a grab (the window
// manager moving or sizing one of its windows, or a list it dropped): the X
// server said so in its last focus-out, and no focus-in came since. False
// on other window systems.
bool FocusGrabbed();
// Starts watching the focus events (once the application object exists).
void WatchFocusGrabs();
