#pragma once

#include "controls/BaseButton.h"

#include <string>

// The ruler along the top (first creation parameter 0) or the left edge (1)
// of the canvas: ticks with a number at every fifth and a marker at the
// mouse. The owner writes the scale fields and redraws it. A vertical
// ruler's coordinate starts below the square corner at its top.
class Ruler : public BaseButton {
  public:
    float spacing = 0;                    // pixels between two ticks; nothing is drawn unless above 0
    float first = 0;                      // index of the first tick
    float offset = 0;                     // pixel position of the first tick
    float value = 1;                      // a labelled tick shows value x index / 5
    float ownerZoom = 0, ownerOrigin = 0; // the owner's last scale update, not read here
    int32_t width = -1, height = -1;      // the client size at the last paint
    int32_t marker = -1;                  // the mouse along the ruler, -1 none
    int32_t reserved = 0;
    SImage si; // the tick image of the last paint

    int OnMouseMove(WPARAM flags, int x, int y) override;
    int OnMouseLeave() override;
    void Draw(CDC* dc, const CRect& rect) override;

    // The label of a major tick: "%.2f" without trailing zeros and point.
    static std::string Label(float v);

  private:
    // Whether the ticks from start to end are few enough to draw.
    bool TicksFit(int end, float start) const;
    void DrawLabel(float p, int k);
};
