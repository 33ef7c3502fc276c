#pragma once

#include "platform/ui/CButton.h"

#include <cstdint>

class CDC;

// The base of the hue strip and the colour field: owner-drawn buttons that
// take the mouse at a press, follow it while the button is held, and after
// each step redraw and post WM_COMMAND (BN_CLICKED, the control as lParam)
// to their owner, else their parent.
class ColorDragButton : public CButton {
  public:
    int32_t captured = 0;

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  protected:
    // Takes the cursor position, clamped to 0..width and 0..height.
    virtual void Track(int x, int y, int w, int h) = 0;
    // Stores the value and redraws at once when the window exists.
    void Changed();
    // The cross marker at (x, y): four white framed black bars and the
    // inverted 3 x 3 centre.
    static void DrawMarker(CDC& dc, int x, int y);
};
