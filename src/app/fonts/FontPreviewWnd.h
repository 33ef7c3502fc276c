#pragma once

#include "controls/BaseButton.h"

// The font installation's preview: its window text, the capitals and the
// small letters with digits, each fitted and centred in its band, set in the
// font of the temporary slot.
class FontPreviewWnd : public BaseButton {
  public:
    void Draw(CDC* dc, const CRect& rect) override;
};
