#pragma once

// Outlines of the template sources, in canvas pixels (y downward): ellipses,
// rounded rectangles, rings, stars, polygons and paths written as
// "M x y L x y Q cx cy x y Z" (several contours allowed; a hole runs the
// other way round). Contours start with an on-curve point.

#include "graphics/CuShape.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

struct PathPoint {
    double x, y;
    bool on; // false: conic control point
};
using Contour = std::vector<PathPoint>;

struct OutlinePath {
    std::vector<Contour> contours;

    // The control box of every point, control points included: the box a
    // shape fits into its unit box.
    void Bounds(double& x0, double& y0, double& x1, double& y1) const {
        x0 = y0 = 1e30;
        x1 = y1 = -1e30;
        for (const Contour& c : contours)
            for (const PathPoint& p : c) {
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            }
    }

    // The contours into out, y turned upward as in font outlines.
    void Build(CuShape& out) const {
        out.Reset();
        for (const Contour& c : contours) {
            out.MoveTo({float(c[0].x), float(-c[0].y), 0});
            for (size_t i = 1; i < c.size(); ++i) {
                const Vec3 p{float(c[i].x), float(-c[i].y), 0};
                if (c[i].on) {
                    out.LineTo(p);
                } else {
                    const PathPoint& e = i + 1 < c.size() ? c[++i] : c[0];
                    out.ConicTo(p, {float(e.x), float(-e.y), 0});
                }
            }
            out.AppendContour();
        }
    }
};

inline constexpr double kPi = 3.14159265358979323846;

// An elliptic arc from angle a0 to a1 (radians, y downward) in conic steps
// of at most 45 degrees; the start point is added unless skipFirst.
inline void AddArc(Contour& c, double cx, double cy, double rx, double ry, double a0, double a1,
                   bool skipFirst = false) {
    const int steps = std::max(1, int(std::ceil(std::fabs(a1 - a0) / (kPi / 4) - 1e-9)));
    const double da = (a1 - a0) / steps, k = 1 / std::cos(da / 2);
    if (!skipFirst) c.push_back({cx + rx * std::cos(a0), cy + ry * std::sin(a0), true});
    for (int i = 0; i < steps; ++i) {
        const double m = a0 + (i + 0.5) * da, e = a0 + (i + 1) * da;
        c.push_back({cx + rx * k * std::cos(m), cy + ry * k * std::sin(m), false});
        c.push_back({cx + rx * std::cos(e), cy + ry * std::sin(e), true});
    }
}

// A closed ellipse, clockwise on screen, or the other way round when reversed.
inline Contour Ellipse(double cx, double cy, double rx, double ry, bool reversed = false) {
    Contour c;
    AddArc(c, cx, cy, rx, ry, 0, reversed ? -2 * kPi : 2 * kPi);
    c.pop_back(); // the end repeats the start
    return c;
}

inline Contour RoundRect(double x, double y, double w, double h, double r) {
    r = std::clamp(r, 0.0, std::min(w, h) / 2);
    Contour c;
    if (r <= 0) return {{x, y, true}, {x + w, y, true}, {x + w, y + h, true}, {x, y + h, true}};
    AddArc(c, x + w - r, y + r, r, r, -kPi / 2, 0);
    AddArc(c, x + w - r, y + h - r, r, r, 0, kPi / 2);
    AddArc(c, x + r, y + h - r, r, r, kPi / 2, kPi);
    AddArc(c, x + r, y + r, r, r, kPi, 1.5 * kPi);
    return c;
}

// n points alternating between radius r and inner x r, the first straight
// up turned by rotate degrees; inner 1 gives a regular polygon of n corners.
inline Contour Star(double cx, double cy, double r, int n, double inner, double rotate) {
    Contour c;
    const int corners = inner == 1 ? n : 2 * n;
    for (int i = 0; i < corners; ++i) {
        const double a = -kPi / 2 + rotate * kPi / 180 + 2 * kPi * i / corners;
        const double rr = corners == n || i % 2 == 0 ? r : r * inner;
        c.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a), true});
    }
    return c;
}

// "M x y L x y Q cx cy x y Z ..."; false when malformed or when a contour has
// fewer than three points.
inline bool ParsePath(const std::string& d, OutlinePath& path) {
    std::istringstream in(d);
    Contour cur;
    std::string op;
    const auto close = [&]() {
        if (cur.empty()) return true;
        if (cur.size() < 3) return false;
        path.contours.push_back(cur);
        cur.clear();
        return true;
    };
    while (in >> op) {
        double a, b, e, f;
        if (op == "M") {
            if (!close() || !(in >> a >> b)) return false;
            cur.push_back({a, b, true});
        } else if (op == "L") {
            if (cur.empty() || !(in >> a >> b)) return false;
            cur.push_back({a, b, true});
        } else if (op == "Q") {
            if (cur.empty() || !(in >> a >> b >> e >> f)) return false;
            cur.push_back({a, b, false});
            cur.push_back({e, f, true});
        } else if (op == "Z") {
            if (!close()) return false;
        } else {
            return false;
        }
    }
    return close() && !path.contours.empty();
}
