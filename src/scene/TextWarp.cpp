/*
 * Moves the points of a text outline, plus any extra points, along one of six warps. The form
 * without a box takes the outline's control box and passes it on. The form with a box sends kinds
 * 1 and 2 to a circular wrap and kinds 3 to 6 to a blend between two spline-bent edges. Both warps
 * shape their mapping from the box they are given, so outlines of one line that share the line's
 * box bend as one piece.
 */
#include "scene/TextWarp.h"

#include "graphics/CubicSpline.h"
#include "graphics/Truncate.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;

// Applies move to every outline point first, then to every extra point.
template <class F> void ForEachPoint(FT_Outline& ol, FT_Vector* extra, int nExtra, F&& move) {
    for (int i = 0; i < ol.n_points; ++i)
        move(ol.points[i]);
    for (int i = 0; i < nExtra; ++i)
        move(extra[i]);
}

// Maps x to an angle around a circle of radius R and y to a distance from its centre; the centre
// lies below the line for kind 1 and above it for kind 2.
void WarpCircle(uint32_t kind, float size, float origin, int32_t height, const FT_BBox& cb, FT_Outline& ol,
                FT_Vector* extra, int nExtra) {
    // The radius grows steeply as the size falls; the exponent is held to the
    // settings' range so that the radius stays finite and precise.
    const float e = std::min(10.0f * (1.0f - size), 10.0f);
    // For example, a height of 1000 and a size of 0.5 give e = 5, so R is about 1000 × (1 + 100 ×
    // e^-5), roughly 1674; a size of 1 gives about 1004.5.
    float R = static_cast<float>(height) * (1.0f + 100.0f * std::exp(e) / std::exp(10.0f));
    // With R at least the box width divided by 2π, the whole line spans no more than one full
    // turn.
    R = std::max(R, static_cast<float>(cb.xMax - cb.xMin) / (2.0f * kPi));
    if (!(R > 0)) return;
    const float h2 = 0.5f * static_cast<float>(cb.yMax - cb.yMin);
    const float cx = 0.5f * static_cast<float>(cb.xMin + cb.xMax);
    // origin turns the line around the circle; an origin of 0.5 is a quarter turn.
    const float phase = kPi * origin;
    ForEachPoint(ol, extra, nExtra, [&](FT_Vector& p) {
        const float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
        const float a = (x - cx) / R + phase;
        float nx, ny;
        if (kind == 1) {
            // A point at height h2 on the centre column lands on the circle's rim at (cx, h2) when
            // the phase is 0; in kind 1 higher points move outward, in kind 2 (below) inward.
            const float r = R + y - h2;
            nx = cx + r * std::sin(a);
            ny = (h2 - R) + r * std::cos(a);
        } else {
            const float r = R - y + h2;
            nx = cx + r * std::sin(a);
            ny = (h2 + R) - r * std::cos(a);
        }
        p.x = TruncateTo<int32_t>(nx);
        p.y = TruncateTo<int32_t>(ny);
    });
}

// Bends the box's top and bottom edges into splines through a left, a middle and a right knot,
// then moves each point vertically between the two splines; x is kept.
void WarpEdges(uint32_t kind, float size, float origin, int32_t height, const FT_BBox& cb, FT_Outline& ol,
               FT_Vector* extra, int nExtra) {
    const float H = static_cast<float>(height);
    // The bend A runs from -1 to 1 for kind 6 and from -0.5 to 1 otherwise; M is A times the font
    // height.
    const float A = kind == 6 ? 2.0f * size - 1.0f : 1.5f * size - 0.5f;
    const float M = A * H;
    const FT_Pos midx = (cb.xMin + cb.xMax) / 2;
    // The middle knot is shifted by midx × origin, together with the left knot when origin is
    // negative or the right knot when it is positive.
    const float D = static_cast<float>(midx) * origin;
    float X0 = static_cast<float>(cb.xMin) - 0.5f * H;
    float X1 = static_cast<float>(midx);
    float X2 = static_cast<float>(cb.xMax) + 0.5f * H;
    if (origin < 0) {
        X0 += D;
        X1 += D;
    } else if (origin > 0) {
        X1 += D;
        X2 += D;
    }
    const float yMin = static_cast<float>(cb.yMin), yMax = static_cast<float>(cb.yMax);
    float T1 = yMax, B1 = yMin;
    // Kind 3 lowers only the bottom middle by 2M, kind 4 raises only the top by 2M, kind 5 pushes
    // top and bottom apart by M each, and kind 6 lifts both by M.
    switch (kind) {
    case 3:
        B1 = yMin - 2 * M;
        break;
    case 4:
        T1 = yMax + 2 * M;
        break;
    case 5:
        T1 = yMax + M;
        B1 = yMin - M;
        break;
    default:
        T1 = yMax + M;
        B1 = yMin + M;
        break;
    }
    const double xs[3] = {X0, X1, X2};
    const double tops[3] = {yMax, T1, yMax};
    const double bottoms[3] = {yMin, B1, yMin};
    CubicSpline top, bottom;
    top.Build(xs, tops, 3);
    bottom.Build(xs, bottoms, 3);
    // A line without height has no top to blend towards: it follows the bottom.
    const float ht = yMax - yMin;
    ForEachPoint(ol, extra, nExtra, [&](FT_Vector& p) {
        // t is the point's relative height in the box: a point a quarter of the way up takes 0.25
        // of the top spline and 0.75 of the bottom.
        const float t = ht != 0 ? (static_cast<float>(p.y) - yMin) / ht : 0.0f;
        const double x = static_cast<double>(p.x);
        p.y = TruncateTo<int32_t>(
            static_cast<float>(t * static_cast<float>(top.Get(x)) + (1 - t) * static_cast<float>(bottom.Get(x))));
    });
}

} // namespace

void WarpText(uint32_t kind, float size, float origin, int32_t height, FT_Outline& ol, FT_Vector* extra,
              int nExtra) {
    // An empty outline has no control box to take.
    if (ol.n_points <= 0) return;
    FT_BBox cb;
    FT_Outline_Get_CBox(&ol, &cb);
    WarpText(kind, size, origin, height, cb, ol, extra, nExtra);
}

void WarpText(uint32_t kind, float size, float origin, int32_t height, const FT_BBox& cb, FT_Outline& ol,
              FT_Vector* extra, int nExtra) {
    // Unknown kinds, empty outlines and non-positive heights leave every point where it was.
    if (kind < 1 || kind > 6 || ol.n_points <= 0 || height <= 0) return;
    if (kind <= 2)
        WarpCircle(kind, size, origin, height, cb, ol, extra, nExtra);
    else
        WarpEdges(kind, size, origin, height, cb, ol, extra, nExtra);
}
