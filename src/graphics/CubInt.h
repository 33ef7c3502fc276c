#pragma once

#include <cstdint>
#include <memory>

// Piecewise interpolator through points added in ascending x: straight lines,
// or, when smooth, cubics with zero slope at both ends of every segment.
// Evaluated in single precision.
class CubInt {
  public:
    struct Segment {
        float a, b, c, d; // a x^3 + b x^2 + c x + d in absolute x
        float x0, x1, y0, y1;
    };

    // Built for ns points, so ns - 1 segments.
    CubInt(int ns, int32_t smooth);

    // Adds the next point; a point past the ns the interpolator is built for is
    // reported and left out.
    void Add(float x, float y);

    // The value at x: the first point's y before it, the last point's y after
    // it. Reports when not every point has been added, and then uses those
    // that were; with a single point its y, with none 0.
    float Get(float x) const;

  private:
    std::unique_ptr<Segment[]> segs;
    int ns;
    int cur = 0;
    int32_t smooth;
    float lx = 0, ly = 0; // the last point added
};
