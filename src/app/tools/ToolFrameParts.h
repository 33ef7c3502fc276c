#pragma once

#include "controls/BaseButton.h"

#include <cstdint>

// The parts of the tool window frame; each only draws itself and reports to
// the frame as any BaseButton does.

// The title bar: icon and the tool window's caption. Minimised, it covers
// the whole small bar and is framed on all sides.
class ToolTitle : public BaseButton {
  public:
    int32_t restored = 1;
    void Draw(CDC* dc, const CRect& rect) override;
};

// The minimise button at the right of the title, lighter under the mouse.
class ToolMin : public BaseButton {
  public:
    void Draw(CDC* dc, const CRect& rect) override;
};

// An edge strip: param1 is the frame's border mode, param2 the side (1 left,
// 2 right, 3 bottom).
class ToolBorder : public BaseButton {
  public:
    void Draw(CDC* dc, const CRect& rect) override;
};
