#pragma once

#include "controls/BaseButton.h"

// A template-category button of the template library, drawn over the owner's
// background; the selected one shows the selection gradient.
class TmcButton : public BaseButton {
  public:
    SImage* bgi = nullptr; // the owner's background, not owned
    CPoint bgpt;           // where bgi lands; also the start of the selection gradient
    CPoint endpt;          // the end of the selection gradient
    int32_t selected = 0;

    void Draw(CDC* dc, const CRect& rect) override;
};
