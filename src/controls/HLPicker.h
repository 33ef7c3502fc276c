#pragma once

#include "graphics/HlsColor.h"
#include "platform/ui/CButton.h"

#include <cstdint>

// The grid of preset colours in the colour dialog: a row of greys over
// twelve rows of hues, each from dark to light. A press on a cell picks its
// colour; the button's own click then tells the dialog. The cross cursor
// shows over the grid.
class HLPicker : public CButton {
  public:
    static constexpr int kCols = 17;
    static constexpr int kRows = 13;

    HCURSOR m_hCursor = 0; // the cell cursor, loaded on first use
    int32_t picked = 0;    // 1 when the last press hit a cell
    HlsColor pick;
    float cw = 0, ch = 0; // cell size in pixels
    HlsColor cells[kRows][kCols];

    HLPicker();

    // The colour (hue 0..239, saturation and lightness 0..240, each clamped)
    // as a COLORREF, channels rounded.
    static COLORREF HlsToColor(float h, float s, float l);
    // One channel from the two intermediate values and a hue in degrees.
    static uint8_t HueToByte(float m1, float m2, float hue);

    void DrawItem(DRAWITEMSTRUCT* dis) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    void MeasureCells(const CRect& r);
};
