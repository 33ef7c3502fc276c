#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdint>
#include <initializer_list>
#include <vector>

struct KxAlpha;

// Draws outlines of any number of contours, overlapping however much, into a
// mask with the non-zero rule, anti-aliased: each edge adds the signed area
// to its right to the pixels it crosses, and a row's running sum is the
// coverage, a strip of rows at a time. Curves are cut into chords as the
// engine's rasterizer cuts them. Its cost grows with the edges and the pixels
// they span, not with how many edges share a row.
class AreaRaster {
  public:
    // The outlines' y grows with the mask's rows; 26.6 units, already moved
    // onto the mask (pixel (x, y) covers x to x + 1, y to y + 1). One at a
    // time on a thread: its buffers are the thread's.
    explicit AreaRaster(KxAlpha& mask);
    ~AreaRaster();
    AreaRaster(const AreaRaster&) = delete;
    AreaRaster& operator=(const AreaRaster&) = delete;

    // Adds the contours of ol. Returns the engine's status.
    FT_Error Add(const FT_Outline& ol);

    // Covered pixels take their coverage, the others keep their value.
    void Render();

  private:
    struct Line {
        double x0, y0, x1, y1; // pixels, y0 < y1
        double dir;            // +1 going down the rows, -1 going up
    };

    static int MoveTo(const FT_Vector* to, void* self);
    static int LineTo(const FT_Vector* to, void* self);
    static int ConicTo(const FT_Vector* c, const FT_Vector* to, void* self);
    static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* self);
    // Whether a curve's control box lies beyond one side of the mask: what
    // it adds is then its chord's.
    bool Outside(std::initializer_list<double> xs, std::initializer_list<double> ys) const;
    // The cubic from the pen, its points' x and y in p in the engine's units,
    // in halves as flat as the engine draws them.
    void Cubic(const int64_t (&p)[8], int depth);

    // An edge from the pen to (x, y) in pixels, kept within the mask's
    // columns: what lies left of them runs down their left side, what lies
    // right of them is dropped.
    void To(double x, double y);
    void Keep(double x0, double y0, double x1, double y1);
    // Adds the line's area within rows top to bottom of the strip from row
    // top, and marks the blocks of pixels it touches.
    void Draw(const Line& l, int top, int bottom);
    // Sums row of the strip from row top into the mask, and clears it.
    void Sweep(int row, int top);

    // The edges; the strip's sums, stride_ to a row, and its rows' marks,
    // blocks_ to a row. Kept from one render to the next on a thread, so
    // that their memory is had once.
    struct Buffers {
        std::vector<Line> lines;
        std::vector<float> acc;
        std::vector<uint8_t> touched;
    };
    static Buffers& ThreadBuffers();

    KxAlpha& mask_;
    Buffers& buf_;
    double penX_ = 0, penY_ = 0;
    size_t stride_ = 0, blocks_ = 0;
};
