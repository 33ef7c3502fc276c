#pragma once

#include "controls/BaseButton.h"

// The push button of the template library and the about box; the owner marks
// one as selected and redraws it.
class DlgButton : public BaseButton {
  public:
    int32_t selected = 0;

    void Draw(CDC* dc, const CRect& rect) override;
};
