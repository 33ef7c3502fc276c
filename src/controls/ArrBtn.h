#pragma once

#include "controls/BaseButton.h"

// The auto-repeating arrow of the scroll bars and the name chooser. The first
// creation parameter is the arrow kind.
class ArrBtn : public BaseButton {
  public:
    enum { kUp = 1, kDown = 2, kLeft = 3, kRight = 4 };

    ArrBtn();
    void Draw(CDC* dc, const CRect& rect) override;
};
