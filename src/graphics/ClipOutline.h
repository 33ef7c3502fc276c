#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <vector>

// The font engine's rasterizer refuses outlines whose control box reaches
// further than this from the origin (26.6).
constexpr FT_Pos kEngineRange = 0x1000000;

// An outline moved and cut down around a w x h box at the origin (26.6) for
// rendering there, its points within two pixels of the box, so that the
// engine's rasterizer, which walks every cell along a line, in the box or not,
// spends what the box holds. Pieces whose control points reach further are cut
// into halves until each either lies that near, kept as it is, or stays clear
// of the box on one side, replaced by a line between its ends pulled onto that
// side, which adds to the box what the piece adds: the cover of each row on
// the left, nothing above, below or on the right. Inside the box it covers
// what the moved outline covers, but for a slanting piece through the box cut
// at rounded points: a level or so on the pixels that piece crosses.
class ClippedOutline {
  public:
    // Builds the outline from src moved by (tx, ty). Returns 0, the engine's
    // status when src is not a valid outline, or FT_Err_Array_Too_Large when
    // the result needs more points than an outline holds.
    FT_Error Build(const FT_Outline& src, FT_Pos tx, FT_Pos ty, FT_Pos w, FT_Pos h);

    // The last result built; its arrays live as long as this object.
    const FT_Outline& Outline() const { return outline_; }

  private:
    struct Point {
        double x, y;
    };

    Point Pulled(const Point& p) const;
    static int MoveTo(const FT_Vector* to, void* self);
    static int LineTo(const FT_Vector* to, void* self);
    static int ConicTo(const FT_Vector* c, const FT_Vector* to, void* self);
    static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* self);

    Point Moved(const FT_Vector& v) const;
    // A piece of a contour from the current point: n = 2 for a line, 3 for a
    // conic and 4 for a cubic curve, p[0] being the current point.
    void AddPiece(const Point* p, int n, int depth);
    void Emit(const Point& p, char tag);
    void EndContour();

    double tx_ = 0, ty_ = 0, w_ = 0, h_ = 0;
    Point current_{};
    std::vector<FT_Vector> points_;
    std::vector<char> tags_;
    std::vector<short> contours_;
    FT_Outline outline_{};
};
