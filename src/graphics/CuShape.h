#pragma once

#include "graphics/KxOutline.h"
#include "graphics/Mat4.h"

#include <cstdint>
#include <vector>

// A point waiting to become part of a contour: 26.6 coordinates and its tag
// (1 on-curve, 0 conic control).
struct CuPoint {
    int32_t x;
    int32_t y;
    uint8_t tag;
};

// An outline built from pen moves: the finished contours are the outline
// itself, the points of the contour being drawn wait in newpnts.
class CuShape : public KxOutline {
  public:
    std::vector<CuPoint> newpnts;
    Vec3 pen; // the last point given

    // Releases the outline, forgets the pending points and zeroes the pen.
    void Reset();

    // Points are given in pixels and kept as 26.6 (times 64, truncated).
    void MoveTo(const Vec3& p); // starts a contour: no point may be pending
    void LineTo(const Vec3& p);
    void ConicTo(const Vec3& c, const Vec3& p); // control point c, end p

    // Closes the pending points into one new contour of the outline. Nothing
    // pending adds nothing; a result of 32768 points or contours or more
    // (reported) or a failed allocation leaves the outline empty.
    void AppendContour();

    // The rounded square of half-size a with corners of radius b (a > b > 0).
    void BuildRoundRect(float a, float b);

    // The region between the curve through the four control points (x and y
    // used, inside -1500..1500) and the top edge of that square, the curve's
    // ends carried straight on until they leave the square.
    void BuildGlossShape(const Vec3 ctrl[4]);

  private:
    void Add(const Vec3& p, uint8_t tag);
};
