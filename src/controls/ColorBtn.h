#pragma once

#include "platform/ui/CButton.h"

// The swatch of the colour dialog: the current colour inside a black and a
// white frame; hatched in the colour when disabled.
class ColorBtn : public CButton {
  public:
    COLORREF color = 0;

    // Stores the colour and redraws at once.
    void SetColor(COLORREF c);

    void DrawItem(DRAWITEMSTRUCT* dis) override;
};
