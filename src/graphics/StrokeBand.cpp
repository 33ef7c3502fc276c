#include "graphics/StrokeBand.h"

#include "graphics/FtLib.h"
#include "graphics/StarUnion.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

using Vec = StrokeBand::Vec;

// A contour narrower than this many radii is stroked piece by piece.
constexpr double kRegularWidth = 2;
// So is one whose area is less than this many radii times half its length: a
// convex one then holds no disc of the radius, so that its inner border
// folds (a triangle, a rhombus, a circle little larger than the radius).
constexpr double kRegularMeanWidth = 1.25;
// A corner whose sector would stand out less than this (26.6 units) beside
// the quads is left open.
constexpr double kCornerGap = 4;
// Pieces meeting at a joint overlap by this much (26.6 units), so that no
// seam shows between them, even where they are rendered apart.
constexpr double kOverlap = 96;
// A curve cut into straight pieces stays this close (26.6 units) to itself.
constexpr double kFlatness = 4;
constexpr int kMaxPieces = 64;
// A run of straight pieces has at most this many, so that its contours stay
// well within one part.
constexpr size_t kMaxRun = 2048;
// The inner side of a run that folds, as a fan about one centre, spans at
// most this many chords, each point this much (26.6 units) within the radius
// of the centre.
constexpr size_t kMaxFan = 16;
constexpr double kFanMargin = 1;
// A fan is tried where the inner side folds within this many chords.
constexpr size_t kFanFold = 2;
// A narrow contour of more points than this is built of pieces alone.
constexpr size_t kMaxThinPoints = 256;
// Sector arcs are conics of at most this angle.
constexpr double kPi = 3.14159265358979323846;
constexpr double kArcAngle = kPi / 6;

// The angle by which pieces round a joint reach past one another: the
// overlap a quarter of the radius out, as the engine's offset curves may
// start a little apart from the joint.
double LapAngle(double r) {
    return std::min(4 * kOverlap / r, kArcAngle);
}

Vec V(const FT_Vector& p) {
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}
Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
Vec operator*(double s, Vec a) {
    return {s * a.x, s * a.y};
}
double Cross(Vec a, Vec b) {
    return a.x * b.y - a.y * b.x;
}
double Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
double Length(Vec a) {
    return std::hypot(a.x, a.y);
}
bool IsZero(Vec a) {
    return a.x == 0 && a.y == 0;
}
// The first of the directions that is not zero (zero when all are).
Vec FirstDirection(std::initializer_list<Vec> ds) {
    for (Vec d : ds)
        if (!IsZero(d)) return d;
    return {0, 0};
}

FT_Vector Point(Vec p) {
    const auto c = [](double v) {
        return static_cast<FT_Pos>(std::clamp(std::round(v), double(INT_MIN), double(INT_MAX)));
    };
    return {c(p.x), c(p.y)};
}

// The straight pieces of a curve whose chords stray at most bend / n^2 from
// it.
int PiecesFor(double bend) {
    const double n = std::ceil(std::sqrt(bend / kFlatness));
    return static_cast<int>(std::clamp(n, 1.0, double(kMaxPieces)));
}

// The ends of the chords of the conic from p0 through p1 to p2, within
// kFlatness of it.
std::vector<Vec> ConicChords(Vec p0, Vec p1, Vec p2) {
    std::vector<Vec> pts;
    const int n = PiecesFor(Length((p2 - p1) - (p1 - p0)) / 4);
    for (int k = 1; k <= n; ++k) {
        const double s = double(k) / n, u = 1 - s;
        pts.push_back(u * u * p0 + 2 * u * s * p1 + s * s * p2);
    }
    return pts;
}

// The same for the cubic from p0 through p1 and p2 to p3.
std::vector<Vec> CubicChords(Vec p0, Vec p1, Vec p2, Vec p3) {
    std::vector<Vec> pts;
    const Vec a = p1 - p0, m = p2 - p1, d = p3 - p2;
    const int n = PiecesFor(0.75 * std::max(Length(m - a), Length(d - m)));
    for (int k = 1; k <= n; ++k) {
        const double s = double(k) / n, u = 1 - s;
        pts.push_back(u * u * u * p0 + 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s * p3);
    }
    return pts;
}

// Whether the controls lie so near the chord from p0 to p3 that the curve is
// a straight line within the flatness (the stroker fails on some such).
bool NearlyStraight(Vec p0, std::initializer_list<Vec> controls, Vec p3) {
    const Vec chord = p3 - p0;
    const double len = Length(chord);
    if (len == 0) return false;
    for (Vec c : controls)
        if (std::fabs(Cross(c - p0, chord)) > kFlatness * len) return false;
    return true;
}

// Whether the conic from p0 through p1 to p2 bends tighter than radius r
// anywhere, or turns back on itself: its offset by r then folds over. The
// curvature is |a x d| / (2 |a + t (d - a)|^3): its radius is smallest where
// the speed is.
bool ConicTight(Vec p0, Vec p1, Vec p2, double r) {
    const Vec a = p1 - p0, d = p2 - p1, bend = d - a;
    const double bb = Dot(bend, bend);
    const double t = bb > 0 ? std::clamp(-Dot(a, bend) / bb, 0.0, 1.0) : 0.0;
    const double speed = Length(a + t * bend);
    const double turn = std::fabs(Cross(a, d));
    if (turn == 0) return Dot(a, d) < 0 || speed == 0;
    return 2 * speed * speed * speed <= r * turn;
}

// Whether the cubic through p lies within the flatness of the line through
// its two points furthest apart, with its controls not in order along it:
// it may run back on itself, which the stroker cannot offset.
bool RunsBack(const Vec (&p)[4]) {
    Vec from = p[0], along{0, 0};
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (Length(p[j] - p[i]) > Length(along)) from = p[i], along = p[j] - p[i];
    const double len = Length(along);
    if (len == 0) return false;
    double t[4];
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(Cross(p[i] - from, along)) > kFlatness * len) return false;
        t[i] = Dot(p[i] - from, along);
    }
    const bool up = t[0] <= t[1] && t[1] <= t[2] && t[2] <= t[3];
    const bool down = t[0] >= t[1] && t[1] >= t[2] && t[2] >= t[3];
    return !up && !down;
}

// The same for a cubic: the radius of curvature |B'|^3 / |B' x B''|,
// sampled, with room for what falls between the samples; or it runs back.
bool CubicTight(Vec p0, Vec p1, Vec p2, Vec p3, double r) {
    if (RunsBack({p0, p1, p2, p3})) return true;
    const Vec a = p1 - p0, m = p2 - p1, d = p3 - p2;
    constexpr int kSamples = 64;
    for (int k = 0; k <= kSamples; ++k) {
        const double s = double(k) / kSamples, u = 1 - s;
        const Vec v1 = 3 * (u * u * a + 2 * u * s * m + s * s * d);
        const Vec v2 = 6 * (u * (m - a) + s * (d - m));
        const double speed = Length(v1);
        if (speed * speed * speed <= 1.5 * r * std::fabs(Cross(v1, v2))) return true;
    }
    return false;
}

// The engine offsets a cubic whose legs turn by less than this at each inner
// control; it cuts any other in halves first.
constexpr double kSmallCubic = kPi / 8;
// A cubic whose offset by the engine strays further than this (26.6 units)
// from the true offset is cut in halves, at most kOffsetCuts times over.
constexpr double kOffsetError = 16;
constexpr int kOffsetCuts = 8;

// A leg the engine takes as of no length.
bool TinyLeg(Vec d) {
    return std::fabs(d.x) < 2 && std::fabs(d.y) < 2;
}

// Whether the engine's offset of the cubic p strays from the true offset by
// radius r. As the engine does, for a cubic that turns little: its ends moved
// by r along their normals, each inner control along the mean of its legs'
// normals by r over the cosine of half their turn; held against the curve's
// own normal at a few points.
bool OffsetStrays(const Vec p[4], double r) {
    const Vec legs[3] = {p[1] - p[0], p[2] - p[1], p[3] - p[2]};
    const bool tiny0 = TinyLeg(legs[0]), tiny1 = TinyLeg(legs[1]), tiny2 = TinyLeg(legs[2]);
    if (tiny0 && tiny1 && tiny2) return false;
    // A leg of no length takes a neighbour's direction.
    const double a0 = std::atan2(legs[0].y, legs[0].x), a1 = std::atan2(legs[1].y, legs[1].x),
                 a2 = std::atan2(legs[2].y, legs[2].x);
    const double angle[3] = {!tiny0 ? a0 : !tiny1 ? a1 : a2, !tiny1 ? a1 : !tiny2 ? a2 : a0,
                             !tiny2 ? a2 : !tiny1 ? a1 : a0};
    const auto diff = [](double a, double b) { return std::remainder(b - a, 2 * kPi); };
    const double t1 = diff(angle[0], angle[1]) / 2, t2 = diff(angle[1], angle[2]) / 2;
    if (std::fabs(2 * t1) >= kSmallCubic || std::fabs(2 * t2) >= kSmallCubic) return true;
    const auto normal = [](double a, double length) { return length * Vec{-std::sin(a), std::cos(a)}; };
    const Vec o[4] = {normal(angle[0], r), normal(angle[0] + t1, r / std::cos(t1)),
                      normal(angle[1] + t2, r / std::cos(t2)), normal(angle[2], r)};
    for (double s : {0.25, 0.5, 0.75}) {
        const double u = 1 - s;
        const double w[4] = {u * u * u, 3 * u * u * s, 3 * u * s * s, s * s * s};
        const Vec off = w[0] * o[0] + w[1] * o[1] + w[2] * o[2] + w[3] * o[3];
        const Vec v = 3 * (u * u * legs[0] + 2 * u * s * legs[1] + s * s * legs[2]);
        const double speed = Length(v);
        if (speed == 0) continue;
        if (std::fabs(Cross(v, off) / speed - r) > kOffsetError) return true;
    }
    return false;
}

// The cubic p cut where the engine's offset by r would stray: the controls
// and end of each piece, three points a piece, appended to out.
void OffsetPieces(const Vec p[4], double r, int cuts, std::vector<Vec>& out) {
    if (cuts == 0 || !OffsetStrays(p, r)) {
        out.insert(out.end(), {p[1], p[2], p[3]});
        return;
    }
    const Vec a = 0.5 * (p[0] + p[1]), b = 0.5 * (p[1] + p[2]), c = 0.5 * (p[2] + p[3]);
    const Vec ab = 0.5 * (a + b), bc = 0.5 * (b + c), mid = 0.5 * (ab + bc);
    const Vec first[4] = {p[0], a, ab, mid}, second[4] = {mid, bc, c, p[3]};
    OffsetPieces(first, r, cuts - 1, out);
    OffsetPieces(second, r, cuts - 1, out);
}

// The contour with its cubics cut where the engine's offset by r would stray,
// into pts and tags; false, with them untouched, when no cubic needs it.
bool CutCubics(const FT_Outline& contour, double r, std::vector<FT_Vector>& pts, std::vector<char>& tags) {
    const int n = contour.n_points;
    const auto tag = [&](int i) { return FT_CURVE_TAG(contour.tags[i % n]); };
    if (std::none_of(contour.tags, contour.tags + n, [](char t) { return FT_CURVE_TAG(t) == FT_CURVE_TAG_CUBIC; }))
        return false;
    bool cut = false;
    std::vector<Vec> pieces;
    for (int i = 0; i < n;) {
        pts.push_back(contour.points[i]);
        tags.push_back(contour.tags[i]);
        if (tag(i) != FT_CURVE_TAG_ON || i + 2 >= n || tag(i + 1) != FT_CURVE_TAG_CUBIC ||
            tag(i + 2) != FT_CURVE_TAG_CUBIC) {
            ++i;
            continue;
        }
        const Vec p[4] = {V(contour.points[i]), V(contour.points[i + 1]), V(contour.points[i + 2]),
                          V(contour.points[(i + 3) % n])};
        pieces.clear();
        OffsetPieces(p, r, kOffsetCuts, pieces);
        cut = cut || pieces.size() > 3;
        for (size_t k = 0; k + 1 < pieces.size(); ++k) {
            pts.push_back(Point(pieces[k]));
            tags.push_back(k % 3 == 2 ? FT_CURVE_TAG_ON : FT_CURVE_TAG_CUBIC);
        }
        i += 3;
    }
    if (!cut) {
        pts.clear();
        tags.clear();
    }
    return cut;
}

// The engine's orientation measure of a contour: positive turns the other
// way from a transformed outline's filled contours.
double Area(const std::vector<FT_Vector>& pts) {
    double area = 0;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
        area += double(pts[i].y - pts[j].y) * double(pts[i].x + pts[j].x);
    return area;
}

// The contour with each curve that bends tighter than r cut into chords: the
// engine offsets such a curve wrong, but turns the corners between chords
// right.
struct TightChords {
    explicit TightChords(double radius) : r(radius) {}

    double r;
    Vec pen{0, 0};
    std::vector<FT_Vector> pts;
    std::vector<char> tags;
    bool cut = false;
    std::vector<std::vector<Vec>> runs; // each cut curve: its start and chords' ends

    void To(Vec p) {
        pts.push_back(Point(p));
        tags.push_back(FT_CURVE_TAG_ON);
        pen = p;
    }
    void Control(const FT_Vector& c, char tag) {
        pts.push_back(c);
        tags.push_back(tag);
    }
    void Chords(const std::vector<Vec>& ends) {
        cut = true;
        runs.push_back({pen});
        runs.back().insert(runs.back().end(), ends.begin(), ends.end());
        for (Vec p : ends)
            To(p);
    }
    static int Move(const FT_Vector* to, void* self) {
        static_cast<TightChords*>(self)->To(V(*to));
        return 0;
    }
    static int Line(const FT_Vector* to, void* self) { return Move(to, self); }
    static int Conic(const FT_Vector* c, const FT_Vector* to, void* self) {
        auto& k = *static_cast<TightChords*>(self);
        if (ConicTight(k.pen, V(*c), V(*to), k.r)) {
            k.Chords(ConicChords(k.pen, V(*c), V(*to)));
        } else {
            k.Control(*c, FT_CURVE_TAG_CONIC);
            k.To(V(*to));
        }
        return 0;
    }
    static int Cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* self) {
        auto& k = *static_cast<TightChords*>(self);
        if (CubicTight(k.pen, V(*c1), V(*c2), V(*to), k.r)) {
            k.Chords(CubicChords(k.pen, V(*c1), V(*c2), V(*to)));
        } else {
            k.Control(*c1, FT_CURVE_TAG_CUBIC);
            k.Control(*c2, FT_CURVE_TAG_CUBIC);
            k.To(V(*to));
        }
        return 0;
    }

    // Cuts contour; false, with nothing kept, when no curve needs it.
    bool Cut(const FT_Outline& contour) {
        FT_Outline_Funcs funcs{};
        funcs.move_to = Move;
        funcs.line_to = Line;
        funcs.conic_to = Conic;
        funcs.cubic_to = Cubic;
        if (FT_Outline_Decompose(const_cast<FT_Outline*>(&contour), &funcs, this) || !cut) return false;
        // The last segment came back to the start.
        if (pts.size() > 1 && tags.back() == FT_CURVE_TAG_ON && pts.back().x == pts.front().x &&
            pts.back().y == pts.front().y) {
            pts.pop_back();
            tags.pop_back();
        }
        return true;
    }
};

// Whether the engine's stroker draws the band of a contour right, once its
// tight curves are chords: the contour is wide enough that its inner border
// does not fold over.
bool Regular(const FT_Outline& contour, double r) {
    FT_BBox box;
    FT_Outline_Get_CBox(&contour, &box);
    if (double(box.xMax - box.xMin) <= kRegularWidth * r || double(box.yMax - box.yMin) <= kRegularWidth * r)
        return false;
    // Measured on the control polygon, which differs little from the curves.
    double area = 0, length = 0;
    for (int i = 0, j = contour.n_points - 1; i < contour.n_points; j = i++) {
        const Vec a = V(contour.points[j]), b = V(contour.points[i]);
        area += Cross(a, b);
        length += Length(b - a);
    }
    return std::fabs(area) > kRegularMeanWidth * r * length;
}

// Whether no two segments of the polygon through pts that do not follow one
// another meet.
bool Simple(const std::vector<FT_Vector>& pts) {
    const auto orient = [](const FT_Vector& a, const FT_Vector& b, const FT_Vector& c) {
        const __int128 v =
            static_cast<__int128>(b.x - a.x) * (c.y - a.y) - static_cast<__int128>(b.y - a.y) * (c.x - a.x);
        return v > 0 ? 1 : v < 0 ? -1 : 0;
    };
    const auto within = [](const FT_Vector& a, const FT_Vector& b, const FT_Vector& c) {
        return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
               c.y <= std::max(a.y, b.y);
    };
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        const FT_Vector &a = pts[i], &b = pts[(i + 1) % n];
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;
            const FT_Vector &c = pts[j], &d = pts[(j + 1) % n];
            const int o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
            if (o1 * o2 < 0 && o3 * o4 < 0) return false;
            if ((o1 == 0 && within(a, b, c)) || (o2 == 0 && within(a, b, d)) ||
                (o3 == 0 && within(c, d, a)) || (o4 == 0 && within(c, d, b)))
                return false;
        }
    }
    return true;
}

// Whether a cubic of the contour crosses itself, or may: its chords, closed
// by the line back to its start, cross. The control polygon of such a
// contour says nothing of which side of the curve is outside.
struct CubicLoops {
    Vec pen{0, 0};
    bool loops = false;

    static int Move(const FT_Vector* to, void* self) {
        static_cast<CubicLoops*>(self)->pen = V(*to);
        return 0;
    }
    static int Line(const FT_Vector* to, void* self) { return Move(to, self); }
    static int Conic(const FT_Vector*, const FT_Vector* to, void* self) { return Move(to, self); }
    static int Cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* self) {
        auto& k = *static_cast<CubicLoops*>(self);
        constexpr int kChords = 16;
        std::vector<FT_Vector> pts{Point(k.pen)};
        const Vec p0 = k.pen, p1 = V(*c1), p2 = V(*c2), p3 = V(*to);
        for (int i = 1; i <= kChords; ++i) {
            const double s = double(i) / kChords, u = 1 - s;
            const FT_Vector q = Point(u * u * u * p0 + 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s * p3);
            if (q.x != pts.back().x || q.y != pts.back().y) pts.push_back(q);
        }
        k.loops = k.loops || (pts.size() > 3 && !Simple(pts));
        return Move(to, self);
    }

    static bool In(const FT_Outline& contour) {
        FT_Outline_Funcs funcs{};
        funcs.move_to = Move;
        funcs.line_to = Line;
        funcs.conic_to = Conic;
        funcs.cubic_to = Cubic;
        CubicLoops check;
        return FT_Outline_Decompose(const_cast<FT_Outline*>(&contour), &funcs, &check) != 0 || check.loops;
    }
};

// The control polygon of a contour, without repeated points.
std::vector<FT_Vector> Corners(const FT_Outline& contour) {
    std::vector<FT_Vector> pts;
    for (int i = 0; i < contour.n_points; ++i) {
        const FT_Vector& p = contour.points[i];
        if (pts.empty() || p.x != pts.back().x || p.y != pts.back().y) pts.push_back(p);
    }
    while (pts.size() > 1 && pts.back().x == pts.front().x && pts.back().y == pts.front().y)
        pts.pop_back();
    return pts;
}

} // namespace

StrokeBand::StrokeBand(FT_Stroker stroker, FT_Fixed radius)
    : stroker_(stroker), radius_(radius), r_(static_cast<double>(radius)) {}

FT_Error StrokeBand::Build(const FT_Outline& src) {
    int first = 0;
    for (int c = 0; c < src.n_contours; ++c) {
        const int last = src.contours[c];
        if (last < first || last >= src.n_points) break;
        short end = static_cast<short>(last - first);
        FT_Outline contour{};
        contour.n_contours = 1;
        contour.n_points = static_cast<short>(end + 1);
        contour.points = src.points + first;
        contour.tags = src.tags + first;
        contour.contours = &end;
        const bool ring = Regular(contour, r_);
        FT_Error e = ring ? Ring(contour) : 0;
        // A ring too large for one part is built of pieces.
        if (!ring || e == FT_Err_Array_Too_Large) e = Pieces(contour);
        if (e) return e;
        first = last + 1;
    }
    return 0;
}

FT_Error StrokeBand::Ring(const FT_Outline& whole) {
    FT_Stroker_Set(stroker_, radius_, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    FT_Outline contour = whole;
    TightChords chords(r_);
    short chordsEnd = 0;
    if (chords.Cut(whole)) {
        if (chords.pts.size() > kMaxPart) return FT_Err_Array_Too_Large;
        chordsEnd = static_cast<short>(chords.pts.size() - 1);
        contour.n_points = static_cast<short>(chords.pts.size());
        contour.points = chords.pts.data();
        contour.tags = chords.tags.data();
        contour.contours = &chordsEnd;
    }
    FT_Outline cut = contour;
    std::vector<FT_Vector> cutPoints;
    std::vector<char> cutTags;
    short cutEnd = 0;
    if (CutCubics(contour, r_, cutPoints, cutTags)) {
        if (cutPoints.size() > kMaxPart) return FT_Err_Array_Too_Large;
        cutEnd = static_cast<short>(cutPoints.size() - 1);
        cut.n_points = static_cast<short>(cutPoints.size());
        cut.points = cutPoints.data();
        cut.tags = cutTags.data();
        cut.contours = &cutEnd;
    }
    if (const FT_Error e = FT_Stroker_ParseOutline(stroker_, &cut, 0)) return e;
    std::vector<std::vector<FT_Vector>> pts;
    std::vector<std::vector<char>> tags;
    if (const FT_Error e = Export(pts, tags)) return e;
    // The outer border decides which way the ring turns.
    double outer = 0;
    for (const auto& p : pts) {
        const double a = Area(p);
        if (std::fabs(a) > std::fabs(outer)) outer = a;
    }
    size_t points = 0;
    for (const auto& p : pts)
        points += p.size();
    if (points > kMaxPart || pts.size() > kMaxPart) return FT_Err_Array_Too_Large;
    for (size_t i = 0; i < pts.size(); ++i) {
        if (outer > 0) Reverse(pts[i], tags[i]);
        Append(pts[i], tags[i]);
        joined_.back() = i > 0;
    }
    // Near a cut curve's ends the engine's offset of its chords on the side
    // they bend toward may run back along the border beside it, closer to it
    // than a rasterizer's cut of that border's curves: a sliver that the cut
    // turns the wrong way. A strip on that side of each chord holds it.
    for (const std::vector<Vec>& run : chords.runs)
        for (size_t k = 0; k + 1 < run.size(); ++k) {
            const Vec d = run[k + 1] - run[k];
            const double in = k > 0 ? Cross(run[k] - run[k - 1], d) : 0;
            const double out = k + 2 < run.size() ? Cross(d, run[k + 2] - run[k + 1]) : 0;
            const bool straight = in == 0 && out == 0;
            Strip(run[k], run[k + 1], straight || in < 0 || out < 0 ? -r_ : 0,
                  straight || in > 0 || out > 0 ? r_ : 0);
        }
    return 0;
}

FT_Error StrokeBand::Pieces(const FT_Outline& contour) {
    // The stroker offsets single curves only: the band joins them itself.
    FT_Stroker_Set(stroker_, radius_, FT_STROKER_LINECAP_BUTT, FT_STROKER_LINEJOIN_ROUND, 0);
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    open_ = false;
    line_.clear();
    // A contour no wider than the band one way has each of its inner points
    // within the radius of it: the band is its filled area and, outside it,
    // the pieces on the outer side of each segment. Its control polygon
    // decides which side is outside.
    FT_BBox box;
    FT_Outline_Get_CBox(&contour, &box);
    const std::vector<FT_Vector> corners = Corners(contour);
    thin_ = std::min(box.xMax - box.xMin, box.yMax - box.yMin) <= 2 * r_ && corners.size() >= 3 &&
            corners.size() <= kMaxThinPoints && Area(corners) != 0 && Simple(corners) && !CubicLoops::In(contour);
    if (thin_) {
        convex_ = Area(corners) > 0 ? 1 : -1;
        std::vector<FT_Vector> pts(contour.points, contour.points + contour.n_points);
        std::vector<char> tags(contour.tags, contour.tags + contour.n_points);
        for (char& t : tags)
            t = static_cast<char>(FT_CURVE_TAG(t));
        AddContour(pts, tags);
    }
    if (const FT_Error e = FT_Outline_Decompose(const_cast<FT_Outline*>(&contour), &funcs, this)) return e;
    CloseContour();
    std::vector<std::vector<FT_Vector>> pts;
    std::vector<std::vector<char>> tags;
    if (const FT_Error e = Export(pts, tags)) return e;
    for (size_t i = 0; i < pts.size(); ++i)
        AddContour(pts[i], tags[i]);
    return 0;
}

int StrokeBand::MoveTo(const FT_Vector* to, void* self) {
    auto& b = *static_cast<StrokeBand*>(self);
    b.CloseContour();
    b.pen_ = b.start_ = V(*to);
    return 0;
}

int StrokeBand::LineTo(const FT_Vector* to, void* self) {
    auto& b = *static_cast<StrokeBand*>(self);
    const Vec p = V(*to);
    if (IsZero(p - b.pen_)) return 0;
    return b.Straight({p});
}

int StrokeBand::ConicTo(const FT_Vector* c, const FT_Vector* to, void* self) {
    auto& b = *static_cast<StrokeBand*>(self);
    const Vec p0 = b.pen_, p1 = V(*c), p2 = V(*to);
    const Vec a = p1 - p0, d = p2 - p1;
    if (IsZero(a) && IsZero(d)) return 0;
    const bool tight = ConicTight(p0, p1, p2, b.r_);
    // Straight only where the curve does not run past its ends.
    if (Dot(a, p2 - p0) >= 0 && Dot(d, p2 - p0) >= 0 && NearlyStraight(p0, {p1}, p2)) return b.Straight({p2});
    if (!tight) return b.Curved(c, nullptr, *to);
    return b.Straight(ConicChords(p0, p1, p2));
}

int StrokeBand::CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* self) {
    auto& b = *static_cast<StrokeBand*>(self);
    const Vec p0 = b.pen_, p1 = V(*c1), p2 = V(*c2), p3 = V(*to);
    const Vec a = p1 - p0, m = p2 - p1, d = p3 - p2;
    if (IsZero(a) && IsZero(m) && IsZero(d)) return 0;
    if (Dot(a, p3 - p0) >= 0 && Dot(d, p3 - p0) >= 0 && NearlyStraight(p0, {p1, p2}, p3))
        return b.Straight({p3});
    const bool tight = CubicTight(p0, p1, p2, p3, b.r_);
    if (!tight) return b.Curved(c1, c2, *to);
    return b.Straight(CubicChords(p0, p1, p2, p3));
}

void StrokeBand::CloseContour() {
    Flush();
    if (open_) Sector(start_, lastOut_, firstIn_);
    open_ = false;
}

void StrokeBand::Joined(Vec at, Vec in, Vec out) {
    if (open_)
        Sector(at, lastOut_, in);
    else
        firstIn_ = in;
    open_ = true;
    lastOut_ = out;
}

FT_Error StrokeBand::Straight(const std::vector<Vec>& pts) {
    if (line_.empty()) line_.push_back(pen_);
    for (const Vec& p : pts)
        if (!IsZero(p - line_.back())) line_.push_back(p);
    pen_ = line_.back();
    return 0;
}

void StrokeBand::Flush() {
    std::vector<Vec> path;
    path.swap(line_);
    if (path.size() < 2) return;
    // Runs turning one way by a quarter turn at most are built as one.
    size_t start = 0;
    double bent = 0, side = 0;
    Vec prev{0, 0};
    for (size_t k = 1; k < path.size(); ++k) {
        const Vec dir = path[k] - path[k - 1];
        if (k == 1) {
            Joined(path[0], dir, dir);
        } else {
            const double turn = std::atan2(Cross(prev, dir), Dot(prev, dir));
            const double sign = turn > 0 ? 1 : turn < 0 ? -1 : 0;
            if ((sign != 0 && side != 0 && sign != side) || std::fabs(bent + turn) > kPi / 2 ||
                k - start > kMaxRun) {
                Run(path, start, k - 1, side);
                Sector(path[k - 1], prev, dir);
                start = k - 1;
                bent = side = 0;
            } else {
                bent += turn;
                if (sign != 0) side = sign;
            }
        }
        prev = dir;
    }
    Run(path, start, path.size() - 1, side);
    lastOut_ = prev;
}

void StrokeBand::Run(const std::vector<Vec>& path, size_t first, size_t last, double side) {
    const double lap = std::min(kOverlap, r_ / 2);
    if (last - first == 1) {
        if (!thin_) return Quad(path[first], path[last]);
        // Outside the filled contour, reaching a little into it.
        return convex_ > 0 ? Strip(path[first], path[last], -r_, lap)
                           : Strip(path[first], path[last], -lap, r_);
    }
    if (thin_ && side == 0) side = convex_;
    // The side the run turns away from never folds.
    const auto outer = [&](size_t c) {
        const Vec d = path[c + 1] - path[c];
        return ((side < 0 ? 1 : -1) / Length(d)) * Vec{-d.y, d.x};
    };
    std::vector<FT_Vector> pts;
    // In a narrow contour turning inward the filled contour holds the other
    // side: the path moved a little into it, mitred, meets it there, unless
    // the chords are too short for that.
    bool inward = thin_ && side == convex_;
    for (size_t k = first; k <= last && inward; ++k) {
        Vec m = outer(k == last ? k - 1 : k);
        if (k > first && k < last) {
            const Vec a = outer(k - 1), b = outer(k);
            m = (1 / (1 + Dot(a, b))) * (a + b);
        }
        const Vec p = path[k] - lap * m;
        const Vec d = path[k] - path[k - (k > first)];
        if (k > first && Dot(p - V(pts.back()), d) < 0.5 * Dot(d, d)) inward = false;
        pts.push_back(Point(p));
    }
    if (!inward) pts.clear();
    if (!thin_ || side == convex_) {
        // One contour: the path and its offset, round at each joint.
        for (size_t k = first; k <= last && !inward; ++k)
            pts.push_back(Point(path[k]));
        std::vector<char> tags;
        for (size_t c = last; c-- > first;) {
            const Vec n = r_ * outer(c);
            pts.push_back(Point(path[c + 1] + n));
            pts.push_back(Point(path[c] + n));
            if (c == first) break;
            const Vec m = outer(c - 1);
            const double sweep = std::atan2(Cross(n, m), Dot(n, m));
            if (std::fabs(sweep) * r_ < kCornerGap) continue;
            const int arcs = static_cast<int>(std::ceil(std::fabs(sweep) / kArcAngle));
            const double from = std::atan2(n.y, n.x), step = sweep / arcs, reach = r_ / std::cos(step / 2);
            tags.resize(pts.size(), FT_CURVE_TAG_ON);
            for (int k = 0; k < arcs; ++k) {
                const double mid = from + (k + 0.5) * step, end = from + (k + 1) * step;
                pts.push_back(Point(path[c] + reach * Vec{std::cos(mid), std::sin(mid)}));
                tags.push_back(FT_CURVE_TAG_CONIC);
                if (k + 1 < arcs) {
                    pts.push_back(Point(path[c] + r_ * Vec{std::cos(end), std::sin(end)}));
                    tags.push_back(FT_CURVE_TAG_ON);
                }
            }
        }
        tags.resize(pts.size(), FT_CURVE_TAG_ON);
        AddContour(pts, tags);
    }
    if (inward) return;
    // The side it turns toward, in as few polygons as its offset allows.
    std::vector<Vec> normals;
    for (size_t c = first; c < last; ++c)
        normals.push_back(outer(c));
    for (size_t from = first; from < last;)
        from = Inside(path, from, last, normals.data() + (from - first));
}

size_t StrokeBand::Inside(const std::vector<Vec>& path, size_t first, size_t last, const Vec* n) {
    const double lap = std::min(kOverlap, r_ / 2), angle = LapAngle(r_);
    const auto unit = [&](size_t c) { return (1 / Length(path[c + 1] - path[c])) * (path[c + 1] - path[c]); };
    // The offset chords kept, each from where it meets the one before, at
    // that distance along its chord.
    struct Kept {
        size_t c;
        double from;
    };
    std::vector<Kept> kept;
    size_t end = first + 1; // the last point that one polygon reaches: one chord never folds
    bool folds = false;
    for (size_t c = first; c < last && !folds; ++c) {
        if (c > first && kept.back().from < Length(path[c] - path[c - 1])) end = c;
        const Vec u = unit(c), o = path[c] - r_ * n[c - first];
        double from = 0;
        while (!kept.empty()) {
            const Kept& e = kept.back();
            const Vec ue = unit(e.c), oe = path[e.c] - r_ * n[e.c - first];
            const double den = Cross(ue, u);
            if (std::fabs(den) < 1e-12) break; // the same line: it goes on
            const double s = Cross(o - oe, u) / den;
            if (s > e.from) {
                from = Cross(o - oe, ue) / den;
                break;
            }
            // The first chord's offset starts at its normal: it cannot go.
            folds = e.c == first;
            if (folds) break;
            kept.pop_back();
        }
        kept.push_back({c, from});
    }
    if (!folds && kept.back().from < Length(path[last] - path[last - 1])) end = last;
    if (end < last) {
        // Where it folds within a chord or two, a fan reaches further.
        for (size_t to = std::min(last, first + kMaxFan); end - first <= kFanFold && to > end + 1;
             to = first + (to - first) / 2)
            if (Fan(path, first, to, n)) return to;
        // The points up to end, built anew, do not fold.
        return Inside(path, first, end, n);
    }
    const Vec a = path[first], b = path[last], ua = unit(first), ub = unit(last - 1), na = n[0],
              nb = n[last - 1 - first];
    // The path moved across itself by the overlap, mitred (that side never
    // folds); around the ends as the chords' pieces are.
    std::vector<FT_Vector> pts{Point(a - lap * ua + lap * na)};
    for (size_t k = first + 1; k < last; ++k) {
        const Vec p = n[k - 1 - first], q = n[k - first];
        pts.push_back(Point(path[k] + (lap / (1 + Dot(p, q))) * (p + q)));
    }
    pts.push_back(Point(b + lap * ub + lap * nb));
    pts.push_back(Point(b - r_ * (std::cos(angle) * nb - std::sin(angle) * ub)));
    pts.push_back(Point(b - r_ * nb));
    for (size_t i = kept.size(); i-- > 0;)
        pts.push_back(Point(path[kept[i].c] - r_ * n[kept[i].c - first] + kept[i].from * unit(kept[i].c)));
    pts.push_back(Point(a - r_ * (std::cos(angle) * na + std::sin(angle) * ua)));
    std::vector<char> on(pts.size(), FT_CURVE_TAG_ON);
    AddContour(pts, on);
    return last;
}

bool StrokeBand::Fan(const std::vector<Vec>& path, size_t first, size_t last, const Vec* n) {
    // A centre within the radius of every point: the hull of each chord's
    // piece and the centre lies within the band of that chord.
    const Vec p = path[first], q = path[(first + last) / 2], s = path[last];
    std::vector<Vec> centres;
    const double den = 2 * Cross(q - p, s - p);
    if (den != 0) {
        const double pq = Dot(q - p, q - p), ps = Dot(s - p, s - p);
        centres.push_back(p + (1 / den) * Vec{(s.y - p.y) * pq - (q.y - p.y) * ps, (q.x - p.x) * ps - (s.x - p.x) * pq});
    }
    double x0 = p.x, x1 = p.x, y0 = p.y, y1 = p.y;
    for (size_t k = first; k <= last; ++k) {
        x0 = std::min(x0, path[k].x), x1 = std::max(x1, path[k].x);
        y0 = std::min(y0, path[k].y), y1 = std::max(y1, path[k].y);
    }
    centres.push_back({0.5 * (x0 + x1), 0.5 * (y0 + y1)});
    const auto holds = [&](Vec c) {
        for (size_t k = first; k <= last; ++k)
            if (!(Length(path[k] - c) < r_ - kFanMargin)) return false;
        return true;
    };
    const auto centre = std::find_if(centres.begin(), centres.end(), holds);
    if (centre == centres.end()) return false;
    const double lap = std::min(kOverlap, r_ / 2), angle = LapAngle(r_);
    StarUnion fan({centre->x, centre->y});
    const auto star = [](Vec v) { return StarUnion::Vec{v.x, v.y}; };
    for (size_t c = first; c < last; ++c) {
        const Vec a = path[c], b = path[c + 1], u = (1 / Length(b - a)) * (b - a), m = n[c - first];
        // Its piece: across the path by the overlap, mitred at the joints,
        // and round the ends as the chords' pieces are.
        std::vector<StarUnion::Vec> pts{star(a + lap * m), star(b + lap * m), star(b - r_ * m), star(a - r_ * m)};
        if (c > first) {
            const Vec o = n[c - 1 - first];
            pts.push_back(star(a + (lap / (1 + Dot(o, m))) * (o + m)));
        } else {
            pts.push_back(star(a - lap * u + lap * m));
            pts.push_back(star(a - r_ * (std::cos(angle) * m + std::sin(angle) * u)));
        }
        if (c + 1 < last) {
            const Vec o = n[c + 1 - first];
            pts.push_back(star(b + (lap / (1 + Dot(o, m))) * (o + m)));
        } else {
            pts.push_back(star(b + lap * u + lap * m));
            pts.push_back(star(b - r_ * (std::cos(angle) * m - std::sin(angle) * u)));
        }
        fan.Add(std::move(pts));
    }
    std::vector<FT_Vector> pts;
    for (const StarUnion::Vec& v : fan.Outline()) {
        const FT_Vector pt = Point({v.x, v.y});
        if (pts.empty() || pt.x != pts.back().x || pt.y != pts.back().y) pts.push_back(pt);
    }
    while (pts.size() > 1 && pts.back().x == pts.front().x && pts.back().y == pts.front().y)
        pts.pop_back();
    if (pts.size() < 3) return false;
    std::vector<char> on(pts.size(), FT_CURVE_TAG_ON);
    AddContour(pts, on);
    return true;
}

FT_Error StrokeBand::Curved(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector& to) {
    Flush();
    const Vec p0 = pen_, p1 = V(*c1), p3 = V(to);
    const Vec p2 = c2 ? V(*c2) : p1;
    Joined(p0, FirstDirection({p1 - p0, p2 - p0, p3 - p0}), FirstDirection({p3 - p2, p3 - p1, p3 - p0}));
    pen_ = p3;
    const FT_Vector start = Point(p0);
    FT_Error e = FT_Stroker_BeginSubPath(stroker_, const_cast<FT_Vector*>(&start), 1);
    if (!e && !c2) e = FT_Stroker_ConicTo(stroker_, const_cast<FT_Vector*>(c1), const_cast<FT_Vector*>(&to));
    if (!e && c2) {
        // In pieces whose offset the engine gets right.
        const Vec p[4] = {p0, p1, p2, p3};
        std::vector<Vec> pieces;
        OffsetPieces(p, r_, kOffsetCuts, pieces);
        for (size_t k = 0; k < pieces.size() && !e; k += 3) {
            FT_Vector q1 = Point(pieces[k]), q2 = Point(pieces[k + 1]);
            FT_Vector q3 = k + 3 < pieces.size() ? Point(pieces[k + 2]) : to;
            e = FT_Stroker_CubicTo(stroker_, &q1, &q2, &q3);
        }
    }
    if (!e) e = FT_Stroker_EndSubPath(stroker_);
    return e;
}

void StrokeBand::Quad(Vec a, Vec b) {
    Strip(a, b, -r_, r_);
}

void StrokeBand::Strip(Vec a, Vec b, double from, double to) {
    const Vec d = b - a;
    // A piece of no length (a zero radius, or ends too far out to tell
    // apart) has no band of its own: the sectors at its ends cover it.
    const double length = Length(d);
    if (!(length > 0) || !std::isfinite(length)) return;
    const Vec n = (1 / length) * Vec{-d.y, d.x};
    std::vector<FT_Vector> pts = {Point(a + from * n), Point(b + from * n), Point(b + to * n),
                                  Point(a + to * n)};
    std::vector<char> tags(4, FT_CURVE_TAG_ON);
    AddContour(pts, tags);
}

void StrokeBand::Sector(Vec at, Vec in, Vec out) {
    if (IsZero(in) || IsZero(out)) return;
    const double turn = std::atan2(Cross(in, out), Dot(in, out));
    if (std::fabs(turn) * r_ < kCornerGap) {
        // The pieces' ends, each rounded its own way, overlap here.
        // Half as long as the radius at most, so that its corners stay near
        // the band's edge.
        const Vec along = (std::min(kOverlap, r_ / 2) / Length(in)) * in;
        Quad(at - along, at + along);
        return;
    }
    // The gap opens on the outer side of the turn, between the normals there;
    // the sector reaches a little into the pieces on both sides: by an angle
    // near its arc and, its straight sides moved back along the segments, by
    // the overlap all the way in to the joint.
    const double sign = turn > 0 ? 1 : -1;
    // In a narrow contour an inward corner's sector lies in the filled contour.
    if (thin_ && sign != convex_) return;
    const Vec side = sign * Vec{in.y, -in.x};
    const double lap = sign * LapAngle(r_);
    const double from = std::atan2(side.y, side.x) - lap, sweep = turn + 2 * lap;
    const int arcs = static_cast<int>(std::ceil(std::fabs(sweep) / kArcAngle));
    const double step = sweep / arcs, reach = r_ / std::cos(step / 2);
    const Vec back = (-std::min(kOverlap, r_ / 2) / Length(in)) * in,
              ahead = (std::min(kOverlap, r_ / 2) / Length(out)) * out;
    const Vec first = r_ * Vec{std::cos(from), std::sin(from)};
    std::vector<FT_Vector> pts = {Point(at), Point(at + back), Point(at + back + first), Point(at + first)};
    std::vector<char> tags(4, FT_CURVE_TAG_ON);
    Vec last = first;
    for (int k = 0; k < arcs; ++k) {
        const double mid = from + (k + 0.5) * step, end = from + (k + 1) * step;
        last = r_ * Vec{std::cos(end), std::sin(end)};
        pts.push_back(Point(at + reach * Vec{std::cos(mid), std::sin(mid)}));
        tags.push_back(FT_CURVE_TAG_CONIC);
        pts.push_back(Point(at + last));
        tags.push_back(FT_CURVE_TAG_ON);
    }
    pts.push_back(Point(at + ahead + last));
    pts.push_back(Point(at + ahead));
    tags.resize(pts.size(), FT_CURVE_TAG_ON);
    AddContour(pts, tags);
}

void StrokeBand::Reverse(std::vector<FT_Vector>& pts, std::vector<char>& tags) {
    std::reverse(pts.begin() + 1, pts.end());
    std::reverse(tags.begin() + 1, tags.end());
}

void StrokeBand::AddContour(std::vector<FT_Vector>& pts, std::vector<char>& tags) {
    // Every piece takes the fill orientation of a transformed outline.
    if (Area(pts) > 0) Reverse(pts, tags);
    Append(pts, tags);
}

void StrokeBand::Append(const std::vector<FT_Vector>& pts, const std::vector<char>& tags) {
    points_.insert(points_.end(), pts.begin(), pts.end());
    tags_.insert(tags_.end(), tags.begin(), tags.end());
    ends_.push_back(points_.size() - 1);
    joined_.push_back(false);
}

FT_Error StrokeBand::Export(std::vector<std::vector<FT_Vector>>& pts, std::vector<std::vector<char>>& tags) {
    FT_UInt np = 0, nc = 0;
    if (const FT_Error e = FT_Stroker_GetCounts(stroker_, &np, &nc)) return e;
    if (np == 0 || nc == 0) return 0;
    if (np > SHRT_MAX || nc > SHRT_MAX) return FT_Err_Array_Too_Large;
    FT_Outline out{};
    if (const FT_Error e = FT_Outline_New(FtLib::library, np, static_cast<FT_Int>(nc), &out)) return e;
    out.n_points = 0;
    out.n_contours = 0;
    FT_Stroker_Export(stroker_, &out);
    int first = 0;
    for (int c = 0; c < out.n_contours; ++c) {
        const int last = out.contours[c];
        if (last >= first) {
            pts.emplace_back(out.points + first, out.points + last + 1);
            tags.emplace_back(out.tags + first, out.tags + last + 1);
            for (char& t : tags.back())
                t = static_cast<char>(FT_CURVE_TAG(t));
        }
        first = last + 1;
    }
    return FT_Outline_Done(FtLib::library, &out);
}

size_t StrokeBand::PartEnd(size_t first) const {
    size_t end = first, cut = first;
    while (end < ends_.size() && end - first < kMaxPart && Points(first, end + 1) <= kMaxPart) {
        ++end;
        if (end == ends_.size() || !joined_[end]) cut = end;
    }
    return cut;
}

size_t StrokeBand::Points(size_t first, size_t end) const {
    if (end <= first) return 0;
    return ends_[end - 1] + 1 - (first == 0 ? 0 : ends_[first - 1] + 1);
}

void StrokeBand::Export(FT_Outline& out, size_t first, size_t end) const {
    const size_t from = first == 0 ? 0 : ends_[first - 1] + 1, count = Points(first, end);
    std::copy_n(points_.begin() + ptrdiff_t(from), count, out.points);
    std::copy_n(tags_.begin() + ptrdiff_t(from), count, out.tags);
    for (size_t i = first; i < end; ++i)
        out.contours[i - first] = static_cast<short>(ends_[i] - from);
    out.n_points = static_cast<short>(count);
    out.n_contours = static_cast<short>(end - first);
}
