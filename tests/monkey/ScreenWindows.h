#pragma once

// The program's windows as a user sees them: every top-level window shown,
// and in each the windows shown and enabled, named by a path that finds the
// same window again in a later run of the same steps.

#include "platform/ui/Wnd.h"

#include <string>
#include <vector>

// The top-level windows shown, in an order that does not depend on where
// they lie in memory; with modal set, only that dialog and the windows it
// owns (a modal dialog takes all input).
std::vector<Wnd*> ShownTopLevels(const Wnd* modal);
// w and the windows under it that are shown and enabled, parents first.
std::vector<Wnd*> UsableWindows(Wnd& w);
// The window's name: its top-level window's class and caption, then each
// child's class, id and place among its like siblings.
std::string PathOf(const Wnd& w);
// The window shown now with that name; null when none.
Wnd* FindByPath(const std::string& path, const Wnd* modal);
// The class of a window, as the program's code names it.
std::string ClassOf(const Wnd& w);
