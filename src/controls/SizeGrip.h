#pragma once

#include "controls/BaseButton.h"

// The size grip in the main window's bottom-right corner.
class SizeGrip : public BaseButton {
  public:
    void Draw(CDC* dc, const CRect& rect) override;
};
