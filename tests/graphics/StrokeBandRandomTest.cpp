// Strokes of random closed contours held against the reference: blobs of
// lines, conics and cubics with bends far tighter than the radius, sharp
// corners, cusps, loops, S-bends, spikes and long thin necks, with holes,
// islands and overlapping contours, either way round, some mirrored, at radii
// from a fraction of their features to wider than the whole. Each case is one
// seed: VZ_BAND_SEEDS=first-last runs that range instead of the table.

#include "graphics/KxAlpha.h"
#include "graphics/KxOutline.h"
#include "platform/core/CPoint.h"

#include "OutlineTestUtil.h"
#include "support/OutlineReference.h"
#include "support/ReportRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct P {
    double x, y;
};
P operator+(P a, P b) {
    return {a.x + b.x, a.y + b.y};
}
P operator-(P a, P b) {
    return {a.x - b.x, a.y - b.y};
}
P operator*(double s, P a) {
    return {s * a.x, s * a.y};
}
double Length(P a) {
    return std::hypot(a.x, a.y);
}
P Unit(P a) {
    const double l = Length(a);
    return l > 0 ? (1 / l) * a : P{1, 0};
}
P Turn(P a, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {c * a.x - s * a.y, s * a.x + c * a.y};
}

// The same numbers from a seed on every platform.
struct Random {
    explicit Random(uint32_t seed) : gen(seed) {}
    double Uniform(double a, double b) { return a + (b - a) * (double(gen()) / 4294967296.0); }
    double LogUniform(double a, double b) { return std::exp(Uniform(std::log(a), std::log(b))); }
    int Int(int lo, int hi) { return lo + int(gen() % uint32_t(hi - lo + 1)); }
    bool Chance(double p) { return Uniform(0, 1) < p; }
    double Sign() { return Chance(0.5) ? 1 : -1; }
    std::mt19937 gen;
};

// A contour in pixels: points with the outline's tags.
struct Node {
    P p;
    int tag;
};
using Path = std::vector<Node>;

constexpr int kOn = FT_CURVE_TAG_ON, kConic = FT_CURVE_TAG_CONIC, kCubic = FT_CURVE_TAG_CUBIC;

// The segment from a to b (a excluded, b included), with the tangent leaving
// a and the one arriving at b: a line, a conic or a cubic, gentle or bending
// far tighter than its length, turning back, with a cusp, a loop or an S.
void Segment(Random& rnd, P a, P b, P out, P in, Path& path) {
    const double len = Length(b - a);
    const P u = Unit(b - a), n{-u.y, u.x};
    // A point in the frame of the chord, as fractions of its length.
    const auto at = [&](double along, double across) { return a + (along * len) * u + (across * len) * n; };
    const double roll = rnd.Uniform(0, 1);
    if (roll < 0.15) {
        path.push_back({b, kOn});
    } else if (roll < 0.25) {
        path.push_back({a + (len * rnd.Uniform(0.2, 0.7)) * out, kConic});
        path.push_back({b, kOn});
    } else if (roll < 0.32) {
        // A sharp bend at the control.
        path.push_back({at(rnd.Uniform(-0.5, 1.5), rnd.Sign() * rnd.Uniform(1, 6)), kConic});
        path.push_back({b, kOn});
    } else if (roll < 0.34) {
        // Past its end and back.
        path.push_back({at(rnd.Uniform(1.05, 2), 0), kConic});
        path.push_back({b, kOn});
    } else if (roll < 0.42) {
        // Two controls with an on-curve point between them implied.
        path.push_back({a + (len * rnd.Uniform(0.2, 0.5)) * out, kConic});
        path.push_back({b - (len * rnd.Uniform(0.2, 0.5)) * in, kConic});
        path.push_back({b, kOn});
    } else {
        P c1, c2;
        const double kind = rnd.Uniform(0, 1), h = rnd.Sign() * rnd.Uniform(0.2, 1.5);
        if (kind < 0.35) {
            c1 = a + (len * rnd.Uniform(0.1, 0.5)) * out;
            c2 = b - (len * rnd.Uniform(0.1, 0.5)) * in;
        } else if (kind < 0.5) {
            // Long handles: tight bends near the ends.
            c1 = a + (len * rnd.Uniform(0.8, 3)) * out;
            c2 = b - (len * rnd.Uniform(0.8, 3)) * in;
        } else if (kind < 0.62) {
            // A cusp half way.
            c1 = at(1, h), c2 = at(0, h);
        } else if (kind < 0.74) {
            // A loop.
            const double e = rnd.Uniform(0.05, 1);
            c1 = at(1 + e, h), c2 = at(-e, h);
        } else if (kind < 0.88) {
            // An S-bend.
            c1 = at(rnd.Uniform(0, 0.6), h), c2 = at(rnd.Uniform(0.4, 1), -h * rnd.Uniform(0.5, 2));
        } else {
            // A handle of no length: a cusp at an end.
            c1 = rnd.Chance(0.5) ? a : at(rnd.Uniform(-0.5, 1.5), h);
            c2 = c1.x == a.x && c1.y == a.y ? at(rnd.Uniform(-0.5, 1.5), -h) : b;
        }
        path.push_back({c1, kCubic});
        path.push_back({c2, kCubic});
        path.push_back({b, kOn});
    }
}

// A closed path through the corners, each smooth or sharp, with random
// segments between them.
Path Through(Random& rnd, const std::vector<P>& corners) {
    const size_t n = corners.size();
    std::vector<P> out(n), in(n);
    for (size_t i = 0; i < n; ++i) {
        const P prev = corners[(i + n - 1) % n], here = corners[i], next = corners[(i + 1) % n];
        if (rnd.Chance(0.6)) {
            out[i] = in[i] = Unit(next - prev);
        } else {
            out[i] = Unit(Turn(next - here, rnd.Uniform(-1.2, 1.2)));
            in[i] = Unit(Turn(here - prev, rnd.Uniform(-1.2, 1.2)));
        }
    }
    Path path;
    for (size_t i = 0; i < n; ++i)
        Segment(rnd, corners[i], corners[(i + 1) % n], out[i], in[(i + 1) % n], path);
    // The last point is the first corner: start there.
    std::rotate(path.begin(), path.end() - 1, path.end());
    return path;
}

// Corners round c at rising angles, size about rad, some of them drawn out
// to thin spikes, in to narrow notches or to a waist.
std::vector<P> BlobCorners(Random& rnd, P c, double rad) {
    const int n = rnd.Int(3, 9);
    std::vector<double> gaps(static_cast<size_t>(n));
    double sum = 0;
    for (double& g : gaps)
        sum += g = rnd.Uniform(0.3, 1);
    double angle = rnd.Uniform(0, 2 * kPi);
    std::vector<P> corners;
    const bool waist = n >= 4 && rnd.Chance(0.2);
    for (int i = 0; i < n; ++i) {
        double reach = rad * rnd.Uniform(0.55, 1);
        if (waist && (i == 0 || i == n / 2)) reach = rad * rnd.Uniform(0.03, 0.2);
        if (rnd.Chance(0.2)) {
            // A spike out, or a notch in.
            const double half = rnd.Uniform(0.01, 0.12), base = rad * rnd.Uniform(0.6, 1);
            const double tip = rnd.Chance(0.6) ? rnd.Uniform(1.3, 2.5) : rnd.Uniform(0.05, 0.4);
            corners.push_back(c + base * P{std::cos(angle - half), std::sin(angle - half)});
            corners.push_back(c + rad * tip * P{std::cos(angle), std::sin(angle)});
            corners.push_back(c + base * P{std::cos(angle + half), std::sin(angle + half)});
        } else {
            corners.push_back(c + reach * P{std::cos(angle), std::sin(angle)});
        }
        angle += 2 * kPi * gaps[size_t(i)] / sum;
    }
    return corners;
}

// Two lobes round c joined by a long channel of half width w.
std::vector<P> DumbbellCorners(Random& rnd, P c, double rad) {
    const double r1 = rad * rnd.Uniform(0.3, 0.6), r2 = rad * rnd.Uniform(0.3, 0.6);
    const double w = std::min(r1, r2) * rnd.Uniform(0.03, 0.4), reach = rad * rnd.Uniform(0.6, 1.2);
    const P left = c + P{-reach, 0}, right = c + P{reach, 0};
    const double a1 = std::asin(w / r1), a2 = std::asin(w / r2);
    std::vector<P> corners;
    const int k1 = rnd.Int(2, 5), k2 = rnd.Int(2, 5);
    for (int k = 0; k <= k2; ++k) {
        const double t = kPi - a2 - k * (2 * kPi - 2 * a2) / k2;
        corners.push_back(right + r2 * P{std::cos(t), std::sin(t)});
    }
    for (int k = 0; k <= k1; ++k) {
        const double t = -a1 - k * (2 * kPi - 2 * a1) / k1;
        corners.push_back(left + r1 * P{std::cos(t), std::sin(t)});
    }
    return corners;
}

// A shape: a blob or a dumbbell, maybe with a hole, an island in it, an
// overlapping or a separate contour, each either way round.
std::vector<Path> Shape(Random& rnd, double rad) {
    std::vector<Path> shape;
    shape.push_back(
        Through(rnd, rnd.Chance(0.25) ? DumbbellCorners(rnd, {0, 0}, rad) : BlobCorners(rnd, {0, 0}, rad)));
    const int extra = rnd.Chance(0.5) ? rnd.Int(1, 2) : 0;
    for (int k = 0; k < extra; ++k) {
        const double roll = rnd.Uniform(0, 1);
        const double size = rad * (roll < 0.5 ? rnd.Uniform(0.1, 0.45) : rnd.Uniform(0.2, 0.9));
        const double off = roll < 0.5 ? rad * rnd.Uniform(0, 0.15) : rad * rnd.Uniform(0.4, 1.6);
        const double dir = rnd.Uniform(0, 2 * kPi);
        shape.push_back(Through(rnd, BlobCorners(rnd, off * P{std::cos(dir), std::sin(dir)}, size)));
    }
    for (Path& path : shape) {
        if (rnd.Chance(0.5)) std::reverse(path.begin() + 1, path.end());
        // Start at another on-curve point or at a conic control.
        std::vector<size_t> starts;
        for (size_t i = 0; i < path.size(); ++i)
            if (path[i].tag != kCubic) starts.push_back(i);
        const size_t s = starts[size_t(rnd.Int(0, int(starts.size()) - 1))];
        std::rotate(path.begin(), path.begin() + ptrdiff_t(s), path.end());
    }
    return shape;
}

struct Case {
    Contours contours; // 26.6, from (0, 0) on
    int w, h;          // the mask, in pixels
    std::vector<double> radii;
};

// The shape of a seed, turned, maybe mirrored, placed in a mask wide enough
// for the widest of its radii.
Case CaseOf(uint32_t seed) {
    Random rnd(seed);
    const double rad = rnd.Chance(0.05) ? rnd.Uniform(120, 300) : rnd.LogUniform(6, 60);
    const std::vector<Path> shape = Shape(rnd, rad);
    Case c;
    c.radii = {rad * rnd.LogUniform(0.01, 0.15), rad * rnd.LogUniform(0.1, 0.5),
               rad * rnd.LogUniform(0.4, 2)};
    for (double& r : c.radii)
        r = std::clamp(std::round(r * 64) / 64, 0.5, 100.0);
    const double turn = rnd.Uniform(0, 2 * kPi), mirror = rnd.Chance(0.3) ? -1 : 1;
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    std::vector<std::vector<P>> placed;
    for (const Path& path : shape) {
        placed.emplace_back();
        for (const Node& node : path) {
            const P p = Turn({mirror * node.p.x, node.p.y}, turn);
            placed.back().push_back(p);
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    }
    const double margin = *std::max_element(c.radii.begin(), c.radii.end()) + 4;
    for (size_t k = 0; k < shape.size(); ++k) {
        std::vector<Pt> contour;
        for (size_t i = 0; i < shape[k].size(); ++i) {
            const P p = placed[k][i];
            contour.push_back({std::lround((p.x - x0 + margin) * 64), std::lround((p.y - y0 + margin) * 64),
                               shape[k][i].tag});
        }
        c.contours.push_back(contour);
    }
    c.w = int(std::ceil(x1 - x0 + 2 * margin));
    c.h = int(std::ceil(y1 - y0 + 2 * margin));
    return c;
}

// The contours as x,y/tag (26.6; 1 on, 0 conic, 2 cubic), one a line.
std::string Listing(const Contours& contours) {
    std::ostringstream s;
    for (const std::vector<Pt>& contour : contours) {
        s << "\n ";
        for (const Pt& p : contour)
            s << ' ' << p.x << ',' << p.y << '/' << p.tag;
    }
    return s.str();
}

// The seeds of the table, or of the range VZ_BAND_SEEDS names (first-last).
std::vector<uint32_t> Seeds() {
    if (const char* range = std::getenv("VZ_BAND_SEEDS")) {
        char* dash = nullptr;
        const unsigned long first = std::strtoul(range, &dash, 10);
        const unsigned long last = *dash == '-' ? std::strtoul(dash + 1, nullptr, 10) : first;
        std::vector<uint32_t> seeds;
        for (unsigned long s = first; s <= last; ++s)
            seeds.push_back(uint32_t(s));
        return seeds;
    }
    // Quick ones, some of whose shapes lose part of their band where a
    // contour too narrow for it takes the engine's two borders, where the
    // engine offsets a curve tighter than the radius, where a curve that
    // runs past its end is taken as straight, or where a cubic that loops
    // turns the narrow contour's outer side inward, or where a curve cut
    // into chords meets a sharp corner beside it.
    return {1,  2,  3,  4,  5,  7,  8,  10, 11,  12,  13,  14,  15,  16,   17,   18,   19,   20,
            22, 23, 24, 25, 26, 27, 28, 29, 30,  31,  32,  33,  35,  36,   37,   38,   39,   40,
            41, 42, 43, 44, 45, 46, 47, 48, 49,  50,  51,  52,  53,  54,   55,   56,   57,   58,
            59, 60, 63, 68, 70, 87, 109, 122, 132, 136, 193, 196, 298, 1450, 1451, 1457, 1646, 2022, 4029,
            11427, 18476};
}

class StrokeBandRandomTest : public OutlineTest, public testing::WithParamInterface<uint32_t> {};

TEST_P(StrokeBandRandomTest, StrokeCoversEveryPointWithinTheRadiusAndNothingFurther) {
    const Case c = CaseOf(GetParam());
    KxOutline src;
    MakeOutline(src, c.contours);
    RefRaster ref;
    const std::vector<RefContour> flat = FlattenOutline(
        src,
        [](const FT_Vector& p) {
            return RefPoint{p.x / 64.0, p.y / 64.0};
        },
        0.02);
    ref.Sample(flat, 0, 0, c.w, c.h, *std::max_element(c.radii.begin(), c.radii.end()) + 2 * kRefEdge);
    for (double r : c.radii) {
        SCOPED_TRACE(testing::Message() << "radius " << r << " px");
        ReportRecorder reports;
        KxOutline band;
        band.Stroke(src, float(r * 64));
        ASSERT_FALSE(band.IsEmpty());
        KxAlpha mask;
        ASSERT_NE(mask.Init(c.w, c.h), nullptr);
        ASSERT_EQ(band.Render(mask, CPoint(0, 0)), 0);
        const RefMisses misses = BandMisses(mask.data, ref, r);
        EXPECT_EQ(misses.count, 0) << misses << " of " << c.w << " x " << c.h << "; contours "
                                   << Listing(c.contours);
        EXPECT_TRUE(reports.expressions().empty()) << testing::PrintToString(reports.expressions());
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, StrokeBandRandomTest, testing::ValuesIn(Seeds()),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

} // namespace
