#pragma once

#include "controls/ColorDragButton.h"

// The saturation (left to right) by lightness (top to bottom) field of the
// colour dialog for the current hue, with a cross marker. Dragging sets
// saturation and lightness from the cursor.
class SLSlider : public ColorDragButton {
  public:
    float sat = 0, light = 0, hue = 0; // each 0..1

    // Store the values and redraw at once; post nothing.
    void SetSL(float saturation, float lightness);
    void SetHue(float fraction);

    void DrawItem(DRAWITEMSTRUCT* dis) override;

  protected:
    void Track(int x, int y, int w, int h) override;
};
