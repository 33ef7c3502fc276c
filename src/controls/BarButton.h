#pragma once

#include "controls/BaseButton.h"

// The menu-bar button of the main window and of the edit tool window. A
// non-zero first creation parameter draws the bottom edge of its hover frame.
class BarButton : public BaseButton {
  public:
    void Draw(CDC* dc, const CRect& rect) override;
    // Clicking it does not activate the window.
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The window text of b left-aligned from x = 35, black with a shadow
    // that is stronger when hovered.
    static void DrawCaption(const BaseButton& b, SImage& si, int hovered);
};
