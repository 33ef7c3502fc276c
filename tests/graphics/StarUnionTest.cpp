/*
 * Tests that StarUnion, given a centre and some polygons, yields an outline covering exactly the
 * union of the convex hulls of each polygon with the centre added. For each case the polygons go
 * in through Add before Outline is read. The outline must have at least three points and turn
 * counter-clockwise. A grid of sample points over the shapes' bounding box must then agree with
 * it: a point is inside the outline (winding number 1) exactly when it lies in one of those hulls.
 */
#include "graphics/StarUnion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Vec = StarUnion::Vec;
using Polygon = std::vector<Vec>;

// Twice the signed area of triangle o, a, b, positive when b lies left of the direction o to a:
// o=(0,0), a=(1,0), b=(0,1) gives 1.
double Cross(Vec o, Vec a, Vec b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Whether p lies inside the triangle t or on its edges.
bool InTriangle(const Polygon& t, Vec p) {
    const double a = Cross(t[0], t[1], p), b = Cross(t[1], t[2], p), c = Cross(t[2], t[0], p);
    // Requiring all three signs to agree accepts either orientation of t, and a zero means p is on
    // an edge, so edge points count as inside.
    return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
}

// Whether p lies within margin of the polygon's outline.
bool NearOutline(const Polygon& pts, Vec p, double margin) {
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec a = pts[i], b = pts[(i + 1) % pts.size()];
        const double dx = b.x - a.x, dy = b.y - a.y, ll = dx * dx + dy * dy;
        // t is p's projection onto the edge, clamped to the segment; a zero-length edge measures
        // from a.
        const double t = ll > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / ll, 0.0, 1.0) : 0;
        if (std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y) <= margin) return true;
    }
    return false;
}

// The winding number of the outline around p.
int Winding(const Polygon& pts, Vec p) {
    int w = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec a = pts[i], b = pts[(i + 1) % pts.size()];
        // An upward edge with p on its left adds one and a downward edge with p on its right
        // subtracts one. The half-open test on y counts a vertex shared by two edges only once.
        if (a.y <= p.y && b.y > p.y && Cross(a, b, p) > 0) ++w;
        if (a.y > p.y && b.y <= p.y && Cross(a, b, p) < 0) --w;
    }
    return w;
}

// The corners of a rectangle from a to b, depth deep on its left.
Polygon Piece(Vec a, Vec b, double depth) {
    const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
    // n is the left normal scaled to depth: a=(0,0), b=(10,0), depth 2 gives n=(0,2), a rectangle
    // spanning y 0 to 2.
    const Vec n{-dy / l * depth, dx / l * depth};
    return {a, b, {b.x + n.x, b.y + n.y}, {a.x + n.x, a.y + n.y}};
}

// The pieces of chords along an arc of radius rho about the origin, each as
// deep as r, as a folding stroke's inner side has them.
std::vector<Polygon> ArcPieces(double rho, double r, double from, double to, int chords) {
    std::vector<Polygon> pieces;
    for (int k = 0; k < chords; ++k) {
        // With angles rising from from to to, the left side of each chord faces the origin, so
        // depth r larger than rho carries pieces past it.
        const double a0 = from + (to - from) * k / chords, a1 = from + (to - from) * (k + 1) / chords;
        pieces.push_back(Piece({rho * std::cos(a0), rho * std::sin(a0)}, {rho * std::cos(a1), rho * std::sin(a1)}, r));
    }
    return pieces;
}

struct Case {
    const char* name;
    Vec centre;
    std::vector<Polygon> polygons;
};

TEST(StarUnionTest, OutlineCoversExactlyTheUnionOfItsPolygons) {
    const Case cases[] = {
        {"one square about its middle", {0, 0}, {{{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}}},
        {"square with the centre at a corner", {0, 0}, {{{0, 0}, {20, 0}, {20, 20}, {0, 20}}}},
        {"centre outside: the hull reaches it", {0, 0}, {{{10, -5}, {20, -5}, {20, 5}, {10, 5}}}},
        {"crossed bars", {0, 0}, {{{-30, -3}, {30, -3}, {30, 3}, {-30, 3}}, {{-3, -30}, {3, -30}, {3, 30}, {-3, 30}}}},
        {"a third reaching past two that cross",
         {0, 0},
         {{{-20, -20}, {20, -20}, {20, 0}, {-20, 0}},
          {{-20, -20}, {0, -20}, {0, 20}, {-20, 20}},
          {{-1, -1}, {25, 25}, {24, 26}, {-2, 0}}}},
        {"arc far tighter than the depth", {0, 0}, ArcPieces(100, 400, 0, 1.5, 12)},
        {"arc a little tighter than the depth", {0, 0}, ArcPieces(380, 400, 0.2, 1.7, 24)},
        {"centre off the arc's own centre", {30, -20}, ArcPieces(150, 300, -0.7, 0.8, 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StarUnion u(c.centre);
        std::vector<Polygon> hulls;
        // The bounds start at the centre because every hull includes it.
        double x0 = c.centre.x, x1 = x0, y0 = c.centre.y, y1 = y0;
        for (const Polygon& p : c.polygons) {
            u.Add(p);
            for (const Vec& v : p) {
                x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
                y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
            }
        }
        const Polygon outline = u.Outline();
        ASSERT_GE(outline.size(), 3u);
        double area = 0;
        // Summing Cross from the origin gives twice the signed area, positive for a
        // counter-clockwise outline.
        for (size_t i = 0; i < outline.size(); ++i)
            area += Cross({0, 0}, outline[i], outline[(i + 1) % outline.size()]);
        EXPECT_GT(area, 0) << "turns counter-clockwise";
        int wrong = 0;
        constexpr int kSteps = 60;
        for (int i = 0; i <= kSteps; ++i)
            for (int j = 0; j <= kSteps; ++j) {
                // A 61 by 61 grid over the box widened by 5 on each side: i=0 gives x0-5 and i=60
                // gives x1+5, so some samples lie outside every hull.
                const Vec p{x0 - 5 + (x1 - x0 + 10) * i / kSteps, y0 - 5 + (y1 - y0 + 10) * j / kSteps};
                // Points within 0.05 of the outline are skipped because rounding there can go
                // either way.
                if (NearOutline(outline, p, 0.05)) continue;
                // The hull of each polygon and the centre.
                bool in = false, near = false;
                for (const Polygon& poly : c.polygons) {
                    Polygon withCentre = poly;
                    withCentre.push_back(c.centre);
                    // Inside the hull: inside some triangle of its points.
                    for (size_t a = 0; a < withCentre.size() && !in; ++a)
                        for (size_t b = a + 1; b < withCentre.size() && !in; ++b)
                            for (size_t d = b + 1; d < withCentre.size() && !in; ++d) {
                                const Polygon t{withCentre[a], withCentre[b], withCentre[d]};
                                // Collinear triples are skipped because InTriangle would otherwise
                                // accept points along their whole line.
                                if (std::fabs(Cross(t[0], t[1], t[2])) < 1e-9) continue;
                                in = InTriangle(t, p);
                            }
                    near = near || NearOutline(withCentre, p, 0.05);
                }
                // Points near a polygon's own edges or the centre are skipped for the same
                // rounding reason.
                if (near) continue;
                // The outline must enclose a point once exactly when some hull holds it.
                if (in != (Winding(outline, p) == 1)) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
