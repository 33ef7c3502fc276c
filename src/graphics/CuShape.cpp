/*
 * Pen moves collect 26.6 points in newpnts; AppendContour copies the outline's finished contours
 * and those points into a newly allocated outline that replaces the old one. Each builder resets
 * the shape, traces one contour and appends it, the outline joining its last point back to its
 * first.
 */
#include "graphics/CuShape.h"

#include "graphics/FtLib.h"
#include "graphics/ReportError.h"
#include "graphics/Truncate.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

void CuShape::Reset() {
    Done();
    newpnts.clear();
    pen = Vec3{};
}

void CuShape::Add(const Vec3& p, uint8_t tag) {
    newpnts.push_back({TruncateTo<int32_t>(64 * p.x), TruncateTo<int32_t>(64 * p.y), tag});
}

void CuShape::MoveTo(const Vec3& p) {
    VERIFY_CALL_T("newpnts.size()==0", newpnts.empty());
    Add(p, 1);
    pen = p;
}

void CuShape::LineTo(const Vec3& p) {
    Add(p, 1);
    pen = p;
}

void CuShape::ConicTo(const Vec3& c, const Vec3& p) {
    Add(c, 0);
    Add(p, 1);
    pen = p;
}

void CuShape::AppendContour() {
    if (newpnts.empty()) return;
    const int64_t p1 = n_points, c1 = n_contours, p2 = static_cast<int64_t>(newpnts.size());
    FT_Outline o3{};
    // Outline counts are shorts, hence the limit; the allocation runs only when the check passes,
    // and either failure drops finished and pending points alike.
    if (!VERIFY_CALL_T("(p1+p2<32768)&&(c1+1<32768)", (p1 + p2 < 32768) && (c1 + 1 < 32768)) ||
        VERIFY_STATUS_T("FT_Outline_New(FtLib::library,p1+p2,c1+1,&o3)",
                        FT_Outline_New(FtLib::library, static_cast<FT_UInt>(p1 + p2),
                                       static_cast<FT_Int>(c1 + 1), &o3))) {
        Done();
        newpnts.clear();
        return;
    }
    if (points && contours) {
        std::copy_n(points, p1, o3.points);
        std::copy_n(tags, p1, o3.tags);
        std::copy_n(contours, c1, o3.contours);
    }
    for (int64_t i = 0; i < p2; ++i) {
        o3.points[p1 + i] = {newpnts[i].x, newpnts[i].y};
        o3.tags[p1 + i] = static_cast<char>(newpnts[i].tag);
    }
    // The new contour ends at the last point overall: 5 points kept and 3 pending give
    // contours[c1] = 7.
    o3.contours[c1] = static_cast<short>(p1 + p2 - 1);

    // The old flags stay; the new arrays are owned by this outline.
    const int oldFlags = flags;
    // The old arrays are freed only after being copied, and only when there were any.
    if (points)
        VERIFY_STATUS_T("FT_Outline_Done(FtLib::library,(FT_Outline*)this)",
                        FT_Outline_Done(FtLib::library, this));
    static_cast<FT_Outline&>(*this) = o3;
    // Assigning o3 overwrote the flags; the old ones come back with the owner bit, so
    // FT_Outline_Done frees the new arrays.
    flags = oldFlags | FT_OUTLINE_OWNER;
    newpnts.clear();
}

void CuShape::BuildRoundRect(float a, float b) {
    Reset();
    VERIFY_CALL_T("a>b", a > b);
    // Twelve points: each corner is one conic controlled at the square's corner, the sides are
    // lines, and the edge from (-b, a) to (b, a) is the closing segment.
    MoveTo({b, a});
    ConicTo({a, a}, {a, b});
    LineTo({a, -b});
    ConicTo({a, -a}, {b, -a});
    LineTo({-b, -a});
    ConicTo({-a, -a}, {-a, -b});
    LineTo({-a, b});
    ConicTo({-a, a}, {-b, a});
    AppendContour();
}

namespace {

// Parameter t of the ray p + t d where its coordinate v + t dv meets the line
// at `edge`; 10000 when the ray runs along it or meets it behind its start.
float RayParam(float edge, float v, float dv) {
    // The negated test also sends a NaN dv to 10000.
    if (!(std::fabs(dv) > FLT_EPSILON)) return 10000;
    const float t = (edge - v) / dv;
    return t < 0 ? 10000 : t;
}

} // namespace

void CuShape::BuildGlossShape(const Vec3 ctrl[4]) {
    const Vec3 &p0 = ctrl[0], &p1 = ctrl[1], &p2 = ctrl[2], &p3 = ctrl[3];
    Reset();

    // Where the curve's end at P3, carried on from P2, leaves the square.
    const Vec3 d{p3.x - p2.x, p3.y - p2.y, 0};
    const float tBottom = RayParam(1500, p3.y, d.y);
    const float tTop = RayParam(-1500, p3.y, d.y);
    const float tRight = RayParam(1500, p3.x, d.x);
    // The smallest parameter picks the edge, and a tie falls to the right-edge branch. E.g. P2 =
    // (500, 0), P3 = (1000, 0): tTop = tBottom = 10000 and tRight = 1, so the contour starts at
    // the top-right corner and runs down to (1500, 0).
    if (tBottom < tTop && tBottom < tRight) {
        MoveTo({1500, -1500});
        LineTo({1500, 1500});
        LineTo({p3.x + tBottom * d.x, 1500});
    } else if (tTop < tBottom && tTop < tRight) {
        MoveTo({p3.x + tTop * d.x, -1500});
    } else {
        MoveTo({1500, -1500});
        LineTo({1500, p3.y + tRight * d.y});
    }

    LineTo(p3);
    // The cubic is traced as two conics, on P2 and on P1, joined at the midpoint of P1 and P2.
    ConicTo(p2, {(p1.x + p2.x) / 2, (p1.y + p2.y) / 2, (p1.z + p2.z) / 2});
    ConicTo(p1, p0);

    // The same at P0, carried on from P1, closing along the top edge.
    const Vec3 e{p0.x - p1.x, p0.y - p1.y, 0};
    const float uBottom = RayParam(1500, p0.y, e.y);
    const float uTop = RayParam(-1500, p0.y, e.y);
    const float uLeft = RayParam(-1500, p0.x, e.x);
    // Leaving by the bottom or left, the contour goes round to the top-left corner, and the
    // closing segment then runs along the top edge back to the start.
    if (uBottom < uTop && uBottom < uLeft) {
        LineTo({p0.x + uBottom * e.x, 1500});
        LineTo({-1500, 1500});
        LineTo({-1500, -1500});
    } else if (uTop < uBottom && uTop < uLeft) {
        LineTo({p0.x + uTop * e.x, -1500});
    } else {
        LineTo({-1500, p0.y + uLeft * e.y});
        LineTo({-1500, -1500});
    }
    AppendContour();
}
