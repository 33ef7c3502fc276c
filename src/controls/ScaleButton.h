#pragma once

#include "controls/BaseButton.h"

// The zoom buttons of the main window; the first creation parameter is the
// kind.
class ScaleButton : public BaseButton {
  public:
    enum { kValue = 0, kZoomIn = 1, kZoomOut = 2 };

    void Draw(CDC* dc, const CRect& rect) override;
};
