#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <cstddef>
#include <vector>

// The area within a radius of an outline's contours, for the non-zero rule.
// A contour wide enough (its box, and on average) gets the engine's stroke:
// its two offset borders, each curve that bends tighter than the radius cut
// into chords first and each cubic where the engine's offset of it would
// stray from the true one. Any other contour, whose inner border would fold
// over and cancel part of the band, is built of pieces
// whose union is the band: every segment swept by its normals (a straight one
// as a quad, a curve offset by the engine where it bends no tighter than the
// radius, else cut into straight pieces; following straight pieces turning
// one way as one run: its offset on the outer side, and on the inner side the
// path with its offset cut where the chords' offsets meet, in as few polygons
// as its folds allow) and, where two segments or runs meet at an angle, the
// circular sector between their normals.
// A contour no wider than the band one way is its own filled area and, on
// the outer side of its path, the same pieces. Every piece and every border
// pair turns the same way, so that overlaps never cancel.
class StrokeBand {
  public:
    struct Vec {
        double x, y;
    };

    // The most points and the most contours of one part of the band.
    static constexpr size_t kMaxPart = 31999;

    // stroker: the engine's stroker, set anew for each contour; radius in
    // 26.6 units.
    StrokeBand(FT_Stroker stroker, FT_Fixed radius);

    // Adds the band of every contour of src. Returns the engine's status.
    FT_Error Build(const FT_Outline& src);

    size_t Contours() const { return ends_.size(); }
    // The end of the part from contour first on: as many contours as one part
    // holds, never cutting between the borders of one ring.
    size_t PartEnd(size_t first) const;
    // The points of contours first up to end.
    size_t Points(size_t first, size_t end) const;

    // Copies contours first up to end into out, whose arrays hold their
    // points and contours.
    void Export(FT_Outline& out, size_t first, size_t end) const;

  private:
    // The engine's two borders of one contour.
    FT_Error Ring(const FT_Outline& contour);
    // The pieces of one contour.
    FT_Error Pieces(const FT_Outline& contour);

    static int MoveTo(const FT_Vector* to, void* self);
    static int LineTo(const FT_Vector* to, void* self);
    static int ConicTo(const FT_Vector* c, const FT_Vector* to, void* self);
    static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* self);

    // The contour's first and last segments meet at its start.
    void CloseContour();
    // A segment from at leaving in direction in and arriving in out.
    void Joined(Vec at, Vec in, Vec out);
    // A polyline from the pen through pts, built with the straight pieces
    // that follow it.
    FT_Error Straight(const std::vector<Vec>& pts);
    // Builds the polyline gathered so far.
    void Flush();
    // Path points first to last, turning one way (side: the sign of the
    // turn, or 0) by a quarter turn at most.
    void Run(const std::vector<Vec>& path, size_t first, size_t last, double side);
    // The side that the run of path points first to last turns toward, as
    // one polygon from first as far as its offset does not fold (one chord at
    // least): n holds the chords' unit normals on the other side, from first.
    // Returns the point it reaches.
    size_t Inside(const std::vector<Vec>& path, size_t first, size_t last, const Vec* n);
    // The same side of path points first to last as one polygon, the union
    // of each chord's piece widened to a centre within the radius of every
    // point, where there is such a centre (n as for Inside).
    bool Fan(const std::vector<Vec>& path, size_t first, size_t last, const Vec* n);
    // A curve the stroker offsets: from the pen through its controls to to.
    FT_Error Curved(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector& to);
    // The band of the straight piece from a to b.
    void Quad(Vec a, Vec b);
    // The straight piece from a to b swept by its left normal from `from` to
    // `to`.
    void Strip(Vec a, Vec b, double from, double to);
    // The joint at `at` of a segment arriving in direction in with one
    // leaving in out: the sector between their normals on the outer side of
    // the turn, reaching a little into both; where they barely turn, a short
    // quad across the joint. Either way the two pieces show no seam.
    void Sector(Vec at, Vec in, Vec out);
    static void Reverse(std::vector<FT_Vector>& pts, std::vector<char>& tags);
    // Appends a closed contour, turned the common way first.
    void AddContour(std::vector<FT_Vector>& pts, std::vector<char>& tags);
    void Append(const std::vector<FT_Vector>& pts, const std::vector<char>& tags);
    // Takes the stroker's contours out of it.
    FT_Error Export(std::vector<std::vector<FT_Vector>>& pts, std::vector<std::vector<char>>& tags);

    FT_Stroker stroker_;
    FT_Fixed radius_;
    double r_;
    std::vector<FT_Vector> points_;
    std::vector<char> tags_;
    std::vector<size_t> ends_;
    std::vector<bool> joined_; // a contour that goes with the one before it
    Vec pen_{}, start_{}, firstIn_{}, lastOut_{};
    std::vector<Vec> line_; // the polyline not yet built, from its start
    bool open_ = false; // a contour has segments whose start is not yet joined
    bool thin_ = false; // the contour's filled area is a piece of its band
    double convex_ = 1; // the sign of the contour's outward turns
};
