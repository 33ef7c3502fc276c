#pragma once

#include "platform/ui/CButton.h"

// The page preview of the print dialog (an owner-drawn button): the
// printable page with its shadow, and a hatched rectangle where the picture
// goes. Sizes and places are in printer pixels.
class PagePrevCtrl : public CButton {
  public:
    float hre = 0, vre = 0; // printable page
    float lw = 0, lh = 0;   // printed picture size
    float lx = 0, ly = 0;   // picture's top-left on the page

    // Stores the six values and repaints at once. Returns 1.
    int Redraw(float hre, float vre, float lw, float lh, float lx, float ly);
    void DrawItem(DRAWITEMSTRUCT* dis) override;
};
