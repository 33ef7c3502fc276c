#pragma once

#include "controls/BaseButton.h"

struct GradDef;

// The gradient editor's preview: the gradient from the left edge to the
// right over a checkerboard inside a dark and a light frame. Drawing sets
// the gradient's rectangle and end points to the preview's.
class GradView : public BaseButton {
  public:
    GradDef* gd = nullptr; // the shown gradient, not owned

    void Draw(CDC* dc, const CRect& rect) override;
};
