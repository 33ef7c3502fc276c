#pragma once

#include "controls/ColorDragButton.h"

// The strip of all hues in the colour dialog, with a cross marker at the
// current hue. Dragging sets the hue from the cursor.
class HueSlider : public ColorDragButton {
  public:
    float hue = 0; // 0..1

    // Stores the hue and redraws at once; posts nothing.
    void SetHue(float fraction);

    void DrawItem(DRAWITEMSTRUCT* dis) override;

  protected:
    void Track(int x, int y, int w, int h) override;
};
