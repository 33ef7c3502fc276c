#pragma once

// An independent rasterization of an outline, to hold the font engine's fill
// and the stroke band against: the contours flattened to fine polylines in
// doubles, the non-zero fill sampled at pixel centres and each pixel centre's
// distance to the nearest contour. A mask may differ from it only along its
// edges.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

struct RefPoint {
    double x, y;
};
using RefContour = std::vector<RefPoint>; // closed: the last point joins the first

namespace outline_reference {

inline RefPoint Mid(RefPoint a, RefPoint b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// The conic from the last point of out through c to p, in pieces that stay
// within tol of the curve.
inline void ConicTo(RefContour& out, RefPoint c, RefPoint p, double tol) {
    const RefPoint a = out.back();
    const double bend = std::hypot(a.x - 2 * c.x + p.x, a.y - 2 * c.y + p.y);
    const int n = std::max(1, static_cast<int>(std::ceil(std::sqrt(bend / (4 * tol)))));
    for (int k = 1; k <= n; ++k) {
        const double t = double(k) / n, u = 1 - t;
        out.push_back(
            {u * u * a.x + 2 * u * t * c.x + t * t * p.x, u * u * a.y + 2 * u * t * c.y + t * t * p.y});
    }
}

// The cubic from the last point of out through c1 and c2 to p, in pieces that
// stay within tol of the curve.
inline void CubicTo(RefContour& out, RefPoint c1, RefPoint c2, RefPoint p, double tol) {
    const RefPoint a = out.back();
    const double bend = std::max(std::hypot(a.x - 2 * c1.x + c2.x, a.y - 2 * c1.y + c2.y),
                                 std::hypot(c1.x - 2 * c2.x + p.x, c1.y - 2 * c2.y + p.y));
    const int n = std::max(1, static_cast<int>(std::ceil(std::sqrt(0.75 * bend / tol))));
    for (int k = 1; k <= n; ++k) {
        const double t = double(k) / n, u = 1 - t;
        const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
        out.push_back({w0 * a.x + w1 * c1.x + w2 * c2.x + w3 * p.x, w0 * a.y + w1 * c1.y + w2 * c2.y + w3 * p.y});
    }
}

} // namespace outline_reference

// The contours of ol (on-curve, conic and cubic points, as glyphs and the
// shapes library hold them), each point mapped by map, flattened within tol.
inline std::vector<RefContour>
FlattenOutline(const FT_Outline& ol, const std::function<RefPoint(const FT_Vector&)>& map, double tol) {
    using namespace outline_reference;
    std::vector<RefContour> result;
    int first = 0;
    for (int n = 0; n < ol.n_contours; ++n) {
        const int last = ol.contours[n];
        std::vector<RefPoint> pts;
        std::vector<int> tag;
        for (int i = first; i <= last; ++i) {
            pts.push_back(map(ol.points[i]));
            tag.push_back(FT_CURVE_TAG(ol.tags[i]));
        }
        first = last + 1;
        // Start on an on-curve point; a contour of conic controls only starts
        // between its last and first control.
        const auto firstOn = std::find(tag.begin(), tag.end(), FT_CURVE_TAG_ON);
        if (firstOn == tag.end()) {
            pts.insert(pts.begin(), Mid(pts.back(), pts.front()));
            tag.insert(tag.begin(), FT_CURVE_TAG_ON);
        } else {
            const auto shift = firstOn - tag.begin();
            std::rotate(pts.begin(), pts.begin() + shift, pts.end());
            std::rotate(tag.begin(), tag.begin() + shift, tag.end());
        }
        RefContour out{pts[0]};
        std::vector<RefPoint> controls; // pending conic or cubic controls
        bool cubic = false;
        for (size_t i = 1; i <= pts.size(); ++i) {
            const RefPoint p = pts[i % pts.size()];
            const int t = i == pts.size() ? FT_CURVE_TAG_ON : tag[i];
            if (t == FT_CURVE_TAG_ON) {
                if (controls.empty())
                    out.push_back(p);
                else if (cubic && controls.size() == 2)
                    CubicTo(out, controls[0], controls[1], p, tol);
                else
                    ConicTo(out, controls.back(), p, tol);
                controls.clear();
            } else if (t == FT_CURVE_TAG_CONIC) {
                if (!controls.empty()) ConicTo(out, controls.back(), Mid(controls.back(), p), tol);
                controls = {p};
                cubic = false;
            } else {
                controls.push_back(p);
                cubic = true;
            }
        }
        out.pop_back(); // the first point again
        result.push_back(std::move(out));
    }
    return result;
}

// Samples of contours over w x h pixels whose top-left pixel lies at
// (left, top): whether each pixel centre is inside by the non-zero rule, and
// its distance to the nearest contour where that is below reach (beyond: at
// least 1e38). Within kExactReach of the contours the distance is exact;
// further out each pixel takes the nearest contour point of one of its
// neighbours (passes over the rows both ways), which stays within a small
// fraction of a pixel of the exact distance. The buffers are kept from one
// sampling to the next.
struct RefRaster {
    static constexpr double kExactReach = 12;

    int left = 0, top = 0, w = 0, h = 0;
    std::vector<uint8_t> inside;
    std::vector<float> dist;

    void Sample(const std::vector<RefContour>& contours, int left_, int top_, int w_, int h_, double reach) {
        left = left_, top = top_, w = w_, h = h_;
        const size_t n = size_t(w) * size_t(h);
        if (inside.size() < n) inside.resize(n), dist.resize(n), near_.resize(n);
        std::memset(inside.data(), 0, n);
        std::memset(dist.data(), 0x7f, n * sizeof(float)); // 3.4e38 each
        rows_.resize(static_cast<size_t>(h));
        for (auto& row : rows_)
            row.clear();
        for (const RefContour& c : contours)
            for (size_t i = 0; i < c.size(); ++i) {
                const RefPoint a = c[i], b = c[(i + 1) % c.size()];
                Crossings(a, b);
                Stamp(a, b, std::min(reach, kExactReach));
            }
        if (reach > kExactReach) Propagate(reach);
        for (int y = 0; y < h; ++y) {
            auto& row = rows_[size_t(y)];
            std::sort(row.begin(), row.end());
            int winding = 0;
            for (size_t k = 0; k + 1 < row.size(); ++k) {
                winding += row[k].second;
                if (winding == 0) continue;
                const int x0 = std::max(0, static_cast<int>(std::ceil(row[k].first - left - 0.5)));
                const int x1 = std::min(w, static_cast<int>(std::ceil(row[k + 1].first - left - 0.5)));
                if (x1 > x0) std::memset(inside.data() + size_t(y) * w + x0, 1, size_t(x1 - x0));
            }
        }
    }

  private:
    // Where the edge from a to b crosses the rows' centre lines, and upward
    // or downward.
    void Crossings(RefPoint a, RefPoint b) {
        if (a.y == b.y) return;
        const int dir = b.y > a.y ? 1 : -1;
        const RefPoint lo = dir > 0 ? a : b, hi = dir > 0 ? b : a;
        const int y0 = std::max(0, static_cast<int>(std::ceil(lo.y - top - 0.5)));
        const int y1 = std::min(h, static_cast<int>(std::ceil(hi.y - top - 0.5)));
        for (int y = y0; y < y1; ++y) {
            const double yc = top + y + 0.5;
            rows_[size_t(y)].push_back({lo.x + (hi.x - lo.x) * (yc - lo.y) / (hi.y - lo.y), dir});
        }
    }

    // The distance of the pixel centres near the edge from a to b: row by
    // row, the pixels of the strip within reach of the edge's line and of
    // its box.
    void Stamp(RefPoint a, RefPoint b, double reach) {
        const double ex = b.x - a.x, ey = b.y - a.y, len2 = ex * ex + ey * ey, len = std::sqrt(len2);
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - reach - left)));
        const int x1 = std::min(w, static_cast<int>(std::ceil(std::max(a.x, b.x) + reach - left)));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - reach - top)));
        const int y1 = std::min(h, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach - top)));
        for (int y = y0; y < y1; ++y) {
            const double py = top + y + 0.5 - a.y;
            int from = x0, to = x1;
            if (ey != 0) {
                // |py ex - px ey| / len <= reach
                const double c = (py * ex) / ey, spread = std::fabs(reach * len / ey);
                from = static_cast<int>(
                    std::clamp(std::floor(a.x + c - spread - left - 0.5), double(x0), double(x1)));
                to = static_cast<int>(
                    std::clamp(std::ceil(a.x + c + spread - left + 0.5), double(x0), double(x1)));
            }
            float* row = dist.data() + size_t(y) * w;
            for (int x = from; x < to; ++x) {
                const double px = left + x + 0.5 - a.x;
                double t = len2 > 0 ? (px * ex + py * ey) / len2 : 0.0;
                t = t < 0 ? 0 : t > 1 ? 1 : t;
                const double dx = px - t * ex, dy = py - t * ey;
                const float d = static_cast<float>(std::sqrt(dx * dx + dy * dy));
                if (d < row[x]) {
                    row[x] = d;
                    near_[size_t(y) * w + x] = {static_cast<float>(a.x + t * ex - left),
                                                static_cast<float>(a.y + t * ey - top)};
                }
            }
        }
    }

    // Carries the nearest contour points from pixel to pixel: down the rows
    // (from the left, above and right above, then from the right), then up
    // the same way mirrored. Distances beyond reach are left out.
    void Propagate(double reach) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (x > 0) Take(x, y, x - 1, y);
                if (y > 0) {
                    if (x > 0) Take(x, y, x - 1, y - 1);
                    Take(x, y, x, y - 1);
                    if (x + 1 < w) Take(x, y, x + 1, y - 1);
                }
            }
            for (int x = w - 1; x-- > 0;)
                Take(x, y, x + 1, y);
        }
        for (int y = h; y-- > 0;) {
            for (int x = w; x-- > 0;) {
                if (x + 1 < w) Take(x, y, x + 1, y);
                if (y + 1 < h) {
                    if (x + 1 < w) Take(x, y, x + 1, y + 1);
                    Take(x, y, x, y + 1);
                    if (x > 0) Take(x, y, x - 1, y + 1);
                }
            }
            for (int x = 1; x < w; ++x)
                Take(x, y, x - 1, y);
        }
        const float far = static_cast<float>(reach);
        for (size_t k = 0; k < size_t(w) * size_t(h); ++k)
            if (dist[k] >= far) dist[k] = 3.4e38f;
    }

    // Pixel (x, y) takes the nearest point of its neighbour (nx, ny) when
    // that is nearer than its own.
    void Take(int x, int y, int nx, int ny) {
        const size_t k = size_t(y) * size_t(w) + size_t(x), nk = size_t(ny) * size_t(w) + size_t(nx);
        if (!(dist[nk] < 1e38f)) return;
        const Near p = near_[nk];
        const float dx = float(x) + 0.5f - p.x, dy = float(y) + 0.5f - p.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d < dist[k]) dist[k] = d, near_[k] = p;
    }

    struct Near {
        float x, y; // relative to (left, top)
    };
    std::vector<std::vector<std::pair<double, int>>> rows_; // crossings of each row's centre line
    std::vector<Near> near_;                                // the nearest contour point found so far
};

// Pixels nearer than this to an edge of the reference may differ.
constexpr double kRefEdge = 1.5;
// Elsewhere coverage may differ by this much.
constexpr int kRefSlack = 16;

// Where a mask and the reference disagree away from the reference's edges.
struct RefMisses {
    int count = 0;
    int x = 0, y = 0; // the first, in the reference's pixels

    void Add(int px, int py) {
        if (count++ == 0) x = px, y = py;
    }
};

inline std::ostream& operator<<(std::ostream& os, const RefMisses& m) {
    return os << m.count << " pixels, the first at (" << m.x << ", " << m.y << ")";
}

namespace outline_reference {

// mask (w x h over the reference's pixels) against want(k), 0 or 255, where
// far(k) says the pixel k lies away from an edge.
template <typename Want, typename Far>
RefMisses Compare(const uint8_t* mask, const RefRaster& ref, Want want, Far far) {
    RefMisses m;
    for (int y = 0; y < ref.h; ++y)
        for (int x = 0; x < ref.w; ++x) {
            const size_t k = size_t(y) * ref.w + x;
            const int off = mask[k] - want(k);
            if ((off > kRefSlack || off < -kRefSlack) && far(k)) m.Add(ref.left + x, ref.top + y);
        }
    return m;
}

} // namespace outline_reference

// A filled mask against the reference's non-zero fill.
inline RefMisses FillMisses(const uint8_t* mask, const RefRaster& ref) {
    return outline_reference::Compare(
        mask, ref, [&](size_t k) { return ref.inside[k] ? 255 : 0; },
        [&](size_t k) { return ref.dist[k] > kRefEdge; });
}

// A stroke band's mask against the points within radius r of the contours
// (the reference sampled with a reach beyond r + kRefEdge).
inline RefMisses BandMisses(const uint8_t* mask, const RefRaster& ref, double r) {
    return outline_reference::Compare(
        mask, ref, [&](size_t k) { return ref.dist[k] < r ? 255 : 0; },
        [&](size_t k) { return std::fabs(ref.dist[k] - r) > kRefEdge; });
}

// A widened outline's mask against the reference's fill together with the
// points within radius r of its contours (sampled with a reach beyond
// r + kRefEdge).
inline RefMisses SpreadMisses(const uint8_t* mask, const RefRaster& ref, double r) {
    return outline_reference::Compare(
        mask, ref, [&](size_t k) { return ref.inside[k] || ref.dist[k] < r ? 255 : 0; },
        [&](size_t k) { return std::fabs(ref.dist[k] - r) > kRefEdge; });
}
