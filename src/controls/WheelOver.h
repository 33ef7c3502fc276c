#pragma once

#include "platform/core/WinTypes.h"

class Wnd;

// The WM_MOUSEWHEEL rule of the library grids: the wheel counts only when its
// screen point (lParam) lies in the window rectangle of a or of b.
bool WheelOver(LPARAM lParam, const Wnd& a, const Wnd& b);

// The signed wheel delta of a WM_MOUSEWHEEL (wParam's high word).
int WheelDelta(WPARAM wParam);
