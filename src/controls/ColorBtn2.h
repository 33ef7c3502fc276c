#pragma once

#include "controls/BaseButton.h"
#include "graphics/GradDef.h"
#include "graphics/HlsColor.h"

#include <cstdint>

// The swatch button of one colour or one gradient, with a drop square at
// its right end. Releasing the mouse on it opens the colour picker or the
// gradient editor on its own value, which then changes in place; each change
// reaches the owner as WM_VALUE_CHANGED with the button's id.
class ColorBtn2 : public BaseButton {
  public:
    HlsColor color;        // colour mode
    GradDef gd;            // gradient mode; drawing sets its rectangle and end points
    uint32_t gradient = 0; // 0 colour mode, 1 gradient mode

    void Draw(CDC* dc, const CRect& rect) override;
    int OnLButtonUp(WPARAM flags, int x, int y) override;
};
