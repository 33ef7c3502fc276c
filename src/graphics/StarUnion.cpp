/*
 * Builds the outline of a union of convex regions that each contain one centre, c_. Add takes a
 * point set and forms its convex hull together with the centre. It keeps, as one chain, the hull
 * edges that do not pass through the centre, each tagged with the angles it spans. Outline cuts
 * the full turn at every edge end's direction and finds, in each interval, the edge reaching
 * furthest from the centre. It bisects where the furthest edge changes, then drops points that lie
 * in line with their neighbours.
 */
#include "graphics/StarUnion.h"

#include <algorithm>
#include <cmath>

namespace {

using Vec = StarUnion::Vec;

constexpr double kTwoPi = 6.28318530717958647692;
// An edge that passes nearer c than this (26.6 units) is not seen from it.
constexpr double kSeen = 1e-3;
// Reaches that differ by less than this (26.6 units) are the same, and so
// is a point this near the line through its neighbours.
constexpr double kSame = 1e-3;
// The bisection depth limit in Between.
constexpr int kMaxDepth = 40;

Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
double Cross(Vec a, Vec b) {
    return a.x * b.y - a.y * b.x;
}
double Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
double Angle(Vec d) {
    const double a = std::atan2(d.y, d.x);
    return a < 0 ? a + kTwoPi : a;
}
Vec Direction(double angle) {
    return {std::cos(angle), std::sin(angle)};
}

// The convex hull of pts, counter-clockwise.
std::vector<Vec> Hull(std::vector<Vec> pts) {
    // Monotone chain over the points sorted by x then y. The <= 0 test drops collinear points, and
    // fewer than three points come back sorted but otherwise unchanged.
    std::sort(pts.begin(), pts.end(), [](Vec a, Vec b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (pts.size() < 3) return pts;
    std::vector<Vec> h(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(h[k - 1] - h[k - 2], pts[i] - h[k - 2]) <= 0)
            --k;
        h[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross(h[k - 1] - h[k - 2], pts[i] - h[k - 2]) <= 0)
            --k;
        h[k++] = pts[i];
    }
    // The last point pushed repeats the first.
    h.resize(k - 1);
    return h;
}

} // namespace

void StarUnion::Add(std::vector<Vec> pts) {
    // With the centre among the points, it lies on or inside the hull, so every hull edge has the
    // centre on its left or on its line.
    pts.push_back(c_);
    const std::vector<Vec> hull = Hull(std::move(pts));
    const size_t n = hull.size();
    const auto seen = [&](size_t i) {
        const Vec a = hull[i % n], ab = hull[(i + 1) % n] - a;
        // Edges through the centre, such as the two ending at it, are not seen.
        return Cross(ab, c_ - a) > kSeen * std::hypot(ab.x, ab.y);
    };
    // The seen edges follow one another from the first after one not seen.
    size_t first = 0;
    while (first < n && seen(first))
        ++first;
    Chain chain{0, {}};
    for (size_t k = 1; k <= n; ++k) {
        const size_t i = (first + k) % n;
        if (!seen(i)) continue;
        const Vec ca = hull[i] - c_, cb = hull[(i + 1) % n] - c_;
        // The signed angle from a to b as seen from the centre. from and to accumulate these
        // spans, so each edge covers [from, to) measured from the direction of the chain's first
        // point.
        const double span = std::atan2(Cross(ca, cb), Dot(ca, cb));
        if (chain.edges.empty()) chain.start = Angle(ca);
        const double from = chain.edges.empty() ? 0 : chain.edges.back().to;
        chain.edges.push_back({hull[i], hull[(i + 1) % n], from, from + span});
    }
    if (!chain.edges.empty()) chains_.push_back(std::move(chain));
}

double StarUnion::Reach(const Edge& e, Vec d) const {
    const Vec ab = e.b - e.a;
    const double across = Cross(d, ab);
    // The distance from the centre along unit direction d to the edge's line. With centre (0, 0),
    // a = (1, -1), b = (1, 1) and d = (1, 0): across = 2 and reach = 1. A direction that does not
    // meet the edge's front gives 0.
    return across > 0 ? Cross(e.a - c_, ab) / across : 0;
}

const StarUnion::Edge* StarUnion::Furthest(const std::vector<const Edge*>& es, Vec d) const {
    const Edge* best = nullptr;
    double reach = 0;
    for (const Edge* e : es) {
        const double r = Reach(*e, d);
        // Earlier edges win ties. An empty list gives null, which At turns into the centre itself.
        if (!best || r > reach) best = e, reach = r;
    }
    return best;
}

StarUnion::Vec StarUnion::At(const Edge* e, Vec d) const {
    const double r = e ? Reach(*e, d) : 0;
    return {c_.x + r * d.x, c_.y + r * d.y};
}

void StarUnion::Between(const std::vector<const Edge*>& es, double lo, Vec dlo, double hi, Vec dhi, int depth,
                        std::vector<Vec>& out) const {
    const Edge *first = Furthest(es, dlo), *last = Furthest(es, dhi);
    // If first still reaches at least as far at dhi, it alone covers the interval.
    if (first && last && Reach(*first, dhi) + kSame >= Reach(*last, dhi)) last = first;
    // Two edges cross at most once between directions less than a half turn
    // apart: the one furthest at both ends is furthest all the way.
    if (first != last && depth < kMaxDepth) {
        // Where the two cross, unless another reaches further there.
        const Vec ab = first->b - first->a, cd = last->b - last->a;
        const double den = Cross(ab, cd);
        double mid = 0.5 * (lo + hi);
        Vec dmid = Direction(mid);
        bool corner = false;
        if (den != 0) {
            // s places the crossing of the two edge lines along first. Its direction from the
            // centre becomes the split point when it falls within (lo, hi).
            const double s = Cross(last->a - first->a, cd) / den;
            const Vec p = Vec{first->a.x + s * ab.x, first->a.y + s * ab.y} - c_;
            double a = Angle(p);
            while (a < lo)
                a += kTwoPi;
            const double length = std::hypot(p.x, p.y);
            if (a < hi && length > 0) {
                mid = a;
                dmid = {p.x / length, p.y / length};
                // It is a corner only when no other edge reaches further at the crossing;
                // otherwise both halves are searched again.
                corner = Reach(*Furthest(es, dmid), dmid) <= Reach(*first, dmid) + kSame;
            }
        }
        if (!corner) {
            Between(es, lo, dlo, mid, dmid, depth + 1, out);
            Between(es, mid, dmid, hi, dhi, depth + 1, out);
            return;
        }
        out.push_back(At(first, dmid));
    }
    // Each call adds points inside the interval and at its hi end, never at its lo end.
    out.push_back(At(last, dhi));
}

std::vector<StarUnion::Vec> StarUnion::Outline() const {
    std::vector<double> angles;
    for (const Chain& c : chains_)
        for (const Edge& e : c.edges) {
            // Every edge end's direction is a break point, and between neighbouring break points
            // each chain shows at most one edge.
            angles.push_back(std::fmod(c.start + e.from, kTwoPi));
            angles.push_back(std::fmod(c.start + e.to, kTwoPi));
        }
    std::sort(angles.begin(), angles.end());
    angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
    std::vector<Vec> out;
    std::vector<const Edge*> seen;
    std::vector<size_t> at(chains_.size(), 0); // each chain's edge where the last direction was
    std::vector<Vec> dirs(angles.size());
    for (size_t k = 0; k < angles.size(); ++k)
        dirs[k] = Direction(angles[k]);
    for (size_t k = 0; k < angles.size(); ++k) {
        // The last interval wraps around to the first angle plus a full turn.
        const double lo = angles[k], hi = k + 1 < angles.size() ? angles[k + 1] : angles[0] + kTwoPi;
        const double mid = 0.5 * (lo + hi);
        seen.clear();
        for (size_t i = 0; i < chains_.size(); ++i) {
            const Chain& c = chains_[i];
            double along = mid - c.start;
            while (along < 0)
                along += kTwoPi;
            while (along >= kTwoPi)
                along -= kTwoPi;
            // at[i] only moves forward as mid grows, and resets to the first edge when the
            // direction falls before the current one.
            if (along < c.edges[at[i]].from) at[i] = 0;
            while (at[i] + 1 < c.edges.size() && along >= c.edges[at[i]].to)
                ++at[i];
            // A chain whose edges all end before this direction adds nothing.
            if (along < c.edges[at[i]].to) seen.push_back(&c.edges[at[i]]);
        }
        // Its start, where the outline may step in or out from the last.
        const Vec dlo = dirs[k], dhi = dirs[(k + 1) % dirs.size()];
        // With no edge seen, the point is the centre itself.
        out.push_back(At(Furthest(seen, dlo), dlo));
        Between(seen, lo, dlo, hi, dhi, 0, out);
    }
    // Without points in line with their neighbours.
    std::vector<Vec> kept;
    for (const Vec& p : out) {
        while (kept.size() >= 2) {
            const Vec a = kept[kept.size() - 2], b = kept.back();
            const Vec ab = b - a, bp = p - b;
            const double length = std::hypot(ab.x, ab.y) + std::hypot(bp.x, bp.y);
            // b is dropped when p lies within kSame of the line through a and b (scaled by path
            // length) without turning back. Exact repeats are then skipped.
            if (std::fabs(Cross(ab, p - a)) > kSame * length || Dot(ab, bp) < 0) break;
            kept.pop_back();
        }
        if (kept.empty() || kept.back().x != p.x || kept.back().y != p.y) kept.push_back(p);
    }
    return kept;
}
