#pragma once

#include "controls/BaseButton.h"
#include "graphics/Mat4.h"

#include <cstdint>

// The gloss shape editor: a grey area with a grid, a preview of the gloss
// region in its white fade, and four handles that move the control points
// of the gloss's lower edge (control space -1000..1000, y downward). The end
// handles move together along the sides; the inner ones anywhere inside.
// Every drag step posts WM_VALUE_CHANGED (control id) to the parent.
class GlossBtn : public BaseButton {
  public:
    int32_t grad = 50;    // fade of the preview, percent
    int32_t grada = 0;    // fade angle of the preview, degrees
    int32_t opacity = 50; // opacity of the preview, percent
    Vec3 points[4] = {{-1000, 500, 0}, {-500, -500, 0}, {500, -500, 0}, {1000, 500, 0}};
    int32_t mx = 9; // total margin of the handle mapping
    int32_t my = 4; // margin on the top and left; the handle half-size
    CPoint handles[4] = {{2, 10}, {20, 20}, {30, 30}, {40, 40}};
    int32_t picked = -1;  // the handle being dragged
    uint32_t swapped = 0; // 1 while the inner handles hold each other's points

    // Takes the twelve floats of the four points when given, places the
    // handles on them and redraws at once.
    void SetShape(const float* shape);

    // 1 when segment a0-a1 crosses segment b0-b1 (x and y only; each taken
    // from its start, its end excluded), -1 when they are parallel, else 0.
    static int SegmentsCross(const Vec3& a0, const Vec3& a1, const Vec3& b0, const Vec3& b1);

    void Draw(CDC* dc, const CRect& rect) override;
    int OnLButtonDown(WPARAM flags, int x, int y) override;
    void OnDrag(int dx, int dy) override;

  private:
    CSize ClientSize() const;
};
