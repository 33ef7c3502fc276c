#pragma once

#include "controls/BaseButton.h"

#include <cstdint>

// The thumbnail grid of the objects library window: the items of one
// shapes-library category in cells of the thumbnail size plus 10, scrolled
// by a vertical offset. A press on a cell posts WM_LIB_CLICK with
// MAKELONG(category, item) to the parent.
class ObjLibCtrl : public BaseButton {
  public:
    static constexpr int kMaxCells = 500;
    struct Cell {
        CRect rect; // client coordinates
        int32_t item = -1;
    };

    int32_t category = 0;
    Cell cells[kMaxCells];
    int32_t ncells = 0;
    int32_t clickedItem = -1, clickedCategory = -1;
    int32_t scroll = 0; // 0 or negative
    int32_t hoverItem = -1;

    // Store the value and repaint at once. Return 0.
    int SetCategory(int32_t cat);
    int SetScroll(int32_t offset);

    // The item of the cell painted last that holds the point, or -1.
    int32_t ItemAt(CPoint pt) const;

    void Draw(CDC* dc, const CRect& rect) override;
    int OnMouseMove(WPARAM flags, int x, int y) override;
    int OnLButtonDown(WPARAM flags, int x, int y) override;
};
