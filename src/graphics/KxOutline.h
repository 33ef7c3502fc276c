#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstddef>
#include <cstdint>
#include <memory>

struct CPoint;
struct CRect;
struct KxAlpha;
struct Mat4;

// Object bounds in pixels stop this far from the origin, so that widths,
// heights and margins of their rectangles stay in range.
constexpr int32_t kMaxPixel = int32_t{1} << 28;

// Turns every contour round, its first point staying first (the engine's own
// reversal starts a contour that closes with a cubic curve on a cubic control
// point, which its rasterizer and stroker refuse).
void ReverseContours(FT_Outline& ol);

// An outline in the font engine's own form (26.6 points, on-curve and conic
// tags, contour ends) with a translation kept apart from the points. The
// arrays are owned and allocated through the font engine; an empty outline has
// no points and every field 0. A stroke or a line of text too large for one
// engine outline goes on in further parts, whose contours are drawn with
// this one's.
struct KxOutline : FT_Outline {
    int32_t dx = 0; // translation, 26.6, applied when rendering and measuring
    int32_t dy = 0;
    std::unique_ptr<KxOutline> more; // the next part, translated by this one's dx, dy

    KxOutline() : FT_Outline{} {}
    KxOutline(const KxOutline&) = delete;
    KxOutline& operator=(const KxOutline&) = delete;
    // Releases the arrays while the font engine's handle still exists.
    ~KxOutline();

    bool IsEmpty() const { return n_points == 0; }

    // Releases the arrays and the further parts and sets every field, dx and
    // dy included, to 0. An outline without points is left alone.
    void Done();

    // Applies the 2x2 part of m to the points of every part (as the engine's
    // 16.16 matrix), reverses the contours of a part when the result has the
    // counter-clockwise fill orientation, and sets dx, dy to the translation
    // m12, m13 in 26.6.
    void Transform(const Mat4& m);

    // Renders the outline, moved by (dx, dy), every part of a stroke in
    // parts with it, anti-aliased into mask whose top-left pixel lies at pos
    // (whole pixels); y grows with the mask's rows. Covered pixels take their
    // coverage, the others keep their value. What the engine cannot render in
    // one pass, for the cells of its rows, or only at a greater cost, is
    // drawn by adding up its edges' areas (AreaRaster), the same within the
    // rounding of curves: whatever its size, the outline is drawn whole. An outline reaching past the engine's coordinate range is
    // cut down around the mask first (ClippedOutline), drawing the same there.
    // An outline without points is reported (code 1) and draws nothing.
    // Returns 0, or the engine's status when it failed (reported).
    int Render(KxAlpha& mask, CPoint pos);

    // The control box of every part together, not moved by (dx, dy).
    FT_BBox ControlBox() const;

    // The control box of every part moved by (dx, dy), each edge rounded to
    // whole pixels (halves away from zero), grown by margin + 1 on every side.
    void GetPixelBounds(int32_t margin, CRect& rect) const;

    // Replaces this outline by the stroke of src with the radius in 26.6 units,
    // round caps and joins: the band of every point within the radius of a
    // contour of any part of src (StrokeBand), in as many parts as it takes. Takes src's dx and
    // dy. A band of no contours (src without area or extent) leaves this
    // outline empty; a failure is reported and leaves it empty. Returns 0.
    int Stroke(const KxOutline& src, float radius);

    // Appends every contour of other to this part; dx and dy stay. Returns
    // -1 with nothing changed when the result would reach 32768 points or
    // contours, or when other is empty (reported); -1 with this outline
    // emptied when the engine cannot allocate. Returns 0 otherwise.
    int Append(const FT_Outline& other);

  private:
    // Arrays for a stroke of np points and nc contours (a count outside 1 to
    // 31999 is reported) with src's translation; false, with this outline
    // empty, when there are none.
    bool NewStroke(size_t np, size_t nc, const KxOutline& src);
};
