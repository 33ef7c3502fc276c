#pragma once

#include "graphics/Mat4.h"
#include "scene/KxShape.h"

#include <cstdint>
#include <vector>

// A shape drawn straight in image pixels: its outline is given point by
// point (the text caret is a thin quad). Solid black.
class UiShape : public KxShape {
  public:
    struct Point {
        int32_t x, y; // 26.6 pixels
        uint8_t tag;
    };
    std::vector<Point> points; // the contour being built

    UiShape();

    // Starts a contour; the list must be empty (reported otherwise).
    void MoveTo(const Vec3& p);
    void LineTo(const Vec3& p);
    // Adds the listed points to the outline as one contour and empties the list.
    void CloseContour();
    // A quad of the width from end a to end b.
    void SetQuad(const Vec3& a, const Vec3& b, float width);

    // Updates with identity matrices and renders. Returns 0.
    int Render(SImage& img, CPoint zpos) override;
};
