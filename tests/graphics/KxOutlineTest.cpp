#include "graphics/KxOutline.h"

#include "graphics/KxAlpha.h"
#include "graphics/Mat4.h"
#include "platform/core/CPoint.h"
#include "platform/core/CRect.h"

#include "OutlineTestUtil.h"
#include "support/OutlineReference.h"
#include "support/ReportRecorder.h"

#include FT_BBOX_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using KxOutlineTest = OutlineTest;

// A line of text 100 pixels to the em (DejaVu Sans: 2048 units), stroked
// wider than its strokes.
constexpr float kTextScale = 100.0f / 2048 * 64;
constexpr float kTextRadius = 51;
constexpr int kFrames = 40;

TEST_F(KxOutlineTest, DoneEmptiesEverythingAndIsHarmlessWhenRepeated) {
    KxOutline ol;
    ol.Done(); // empty: nothing to release
    MakeOutline(ol, {Square(0, 0, 64)});
    ol.dx = 5;
    ol.dy = -7;
    ol.Done();
    EXPECT_TRUE(ol.IsEmpty());
    EXPECT_EQ(ol.points, nullptr);
    EXPECT_EQ(ol.tags, nullptr);
    EXPECT_EQ(ol.contours, nullptr);
    EXPECT_EQ(ol.n_contours, 0);
    EXPECT_EQ(ol.flags, 0);
    EXPECT_EQ(ol.dx, 0);
    EXPECT_EQ(ol.dy, 0);
    ol.Done();
    EXPECT_TRUE(ol.IsEmpty());
}

TEST_F(KxOutlineTest, AppendAddsContoursBehindTheOldOnes) {
    const std::vector<Pt> a = Square(0, 0, 64), b = Square(128, 0, 64);
    const std::vector<Pt> c = {{0, 0}, {32, 64, 0}, {64, 0}};
    {
        SCOPED_TRACE("into an empty outline");
        KxOutline ol, other;
        ol.dx = 3;
        MakeOutline(other, {a, c});
        ASSERT_EQ(ol.Append(other), 0);
        EXPECT_EQ(ContoursOf(ol), (Contours{a, c}));
        EXPECT_EQ(ol.dx, 3);
    }
    {
        SCOPED_TRACE("behind existing contours");
        KxOutline ol, other;
        MakeOutline(ol, {a});
        MakeOutline(other, {b, c});
        ol.dx = 1, ol.dy = 2, other.dx = 100;
        ASSERT_EQ(ol.Append(other), 0);
        EXPECT_EQ(ContoursOf(ol), (Contours{a, b, c}));
        EXPECT_EQ(ol.dx, 1);
        EXPECT_EQ(ol.dy, 2);
        EXPECT_EQ(ContoursOf(other), (Contours{b, c})); // the source is left as it was
    }
}

TEST_F(KxOutlineTest, AppendRefusesResultsOf32768PointsOrMore) {
    // One contour of 16384 points, then one of 16383 (fits) or 16384 (refused).
    auto ring = [](int n) {
        std::vector<Pt> pts;
        for (int i = 0; i < n; ++i)
            pts.push_back({i, i % 2});
        return pts;
    };
    const std::vector<Pt> big = ring(16384);
    struct Case {
        int extra;
        int result;
        int points;
    };
    for (const Case& c : {Case{16383, 0, 32767}, Case{16384, -1, 16384}}) {
        SCOPED_TRACE(c.extra);
        KxOutline ol, other;
        MakeOutline(ol, {big});
        MakeOutline(other, {ring(c.extra)});
        EXPECT_EQ(ol.Append(other), c.result);
        EXPECT_EQ(ol.n_points, c.points);
    }
}

TEST_F(KxOutlineTest, AppendOfAnEmptyOutlineIsReportedAndChangesNothing) {
    ReportRecorder rec;
    KxOutline ol, empty;
    MakeOutline(ol, {Square(0, 0, 64)});
    EXPECT_EQ(ol.Append(empty), -1);
    EXPECT_EQ(rec.expressions(), std::vector<std::string>{"(p1>=0)&&(c1>=0)&&(p2>0)&&(c2>0)"});
    EXPECT_EQ(ContoursOf(ol), (Contours{Square(0, 0, 64)}));
}

TEST_F(KxOutlineTest, TransformAppliesTheLinearPartAndTakesTheTranslation) {
    const std::vector<Pt> sq = Square(64, 0, 640);
    const std::vector<Pt> conic = {{0, 0}, {0, 64, 0}, {64, 64}, {64, 0}};
    struct Case {
        const char* name;
        Mat4 m;
        Contours result;
        int32_t dx, dy;
    };
    Mat4 scaleMove = MatScaleXY(2, 0.5f);
    scaleMove.m[12] = 1.5f;
    scaleMove.m[13] = -2.26f; // -144.64 truncated toward zero
    Mat4 mirror = MatIdentity();
    mirror.m[0] = -1;
    const std::vector<Case> cases = {
        {"identity", MatIdentity(), {sq, conic}, 0, 0},
        {"scale with translation",
         scaleMove,
         {{{128, 0}, {128, 320}, {1408, 320}, {1408, 0}}, {{0, 0}, {0, 32, 0}, {128, 32}, {128, 0}}},
         96,
         -144},
        // Mirroring turns the fill orientation: the contours come back
        // reversed, each keeping its first point.
        {"mirror",
         mirror,
         {{{-64, 0}, {-704, 0}, {-704, 640}, {-64, 640}}, {{0, 0}, {-64, 0}, {-64, 64}, {0, 64, 0}}},
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KxOutline ol;
        MakeOutline(ol, {sq, conic});
        ol.dx = ol.dy = 77;
        ol.Transform(c.m);
        EXPECT_EQ(ContoursOf(ol), c.result);
        EXPECT_EQ(ol.dx, c.dx);
        EXPECT_EQ(ol.dy, c.dy);
        EXPECT_EQ(FT_Outline_Get_Orientation(&ol), FT_ORIENTATION_TRUETYPE);
    }
}

TEST_F(KxOutlineTest, TransformScalesPastTheEnginesFactorsAndStopsPointsAt32Bits) {
    // The engine's own transform wraps factors past 32768 round.
    struct Case {
        float scale;
        Contours result;
    };
    const Case cases[] = {
        {1e5f,
         {{{6400000, 0}, {6400000, 64000000}, {70400000, 64000000}, {70400000, 0}},
          {{0, 0}, {0, 6400000, 0}, {6400000, 6400000}, {6400000, 0}}}},
        {1e7f,
         {{{640000000, 0}, {640000000, INT32_MAX}, {INT32_MAX, INT32_MAX}, {INT32_MAX, 0}},
          {{0, 0}, {0, 640000000, 0}, {640000000, 640000000}, {640000000, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        KxOutline ol;
        MakeOutline(ol, {Square(64, 0, 640), {{0, 0}, {0, 64, 0}, {64, 64}, {64, 0}}});
        ol.Transform(MatScale(c.scale));
        EXPECT_EQ(ContoursOf(ol), c.result);
    }
}

TEST_F(KxOutlineTest, AContourClosingWithACubicCurveStaysDrawableWhenReversed) {
    // A counter-clockwise dome whose last two points are cubic controls, as
    // CFF glyphs often end; reversed, a contour that started with a cubic
    // control point would be refused by the rasterizer and the stroker.
    const int kCubic = FT_CURVE_TAG_CUBIC;
    const std::vector<Pt> dome = {{0, 0}, {640, 0}, {640, 640, kCubic}, {0, 640, kCubic}};
    KxOutline ol;
    MakeOutline(ol, {dome});
    ol.Transform(MatIdentity());
    ASSERT_EQ(FT_Outline_Get_Orientation(&ol), FT_ORIENTATION_TRUETYPE);
    EXPECT_EQ(ContoursOf(ol), (Contours{{{0, 0}, {0, 640, kCubic}, {640, 640, kCubic}, {640, 0}}}));

    ReportRecorder reports;
    KxOutline band;
    band.Stroke(ol, 64);
    EXPECT_FALSE(band.IsEmpty());
    KxAlpha mask;
    ASSERT_NE(mask.Init(12, 12), nullptr);
    EXPECT_EQ(ol.Render(mask, CPoint(0, 0)), 0);
    EXPECT_EQ(mask.data[5 * 12 + 5], 255);
    EXPECT_TRUE(reports.reports().empty());
}

TEST_F(KxOutlineTest, PixelBoundsRoundTheMovedControlBoxAndAddAMargin) {
    struct Case {
        const char* name;
        Contours contours;
        int32_t dx, dy, margin;
        CRect expected;
    };
    const std::vector<Case> cases = {
        {"box of 10 x 5 pixels", {{{0, 0}, {640, 320}}}, 0, 0, 0, {-1, -1, 11, 6}},
        {"moved, with a margin", {{{0, 0}, {640, 320}}}, 32, -32, 2, {-2, -4, 14, 8}},
        // -96 -> -2, -32 -> -1 (halves away from zero); 33 -> 1, 31 -> 0.
        {"negative halves", {{{-96, -32}, {33, 31}}}, 0, 0, 0, {-3, -2, 2, 1}},
        // The control box holds the conic control point too.
        {"conic control", {{{0, 0}, {320, 640, 0}, {640, 0}}}, 0, 0, 0, {-1, -1, 11, 11}},
        // Points at the ends of the engine's range, as a huge transform leaves
        // them: the box stops at 2^28 pixels from the origin, then the margin.
        {"range ends",
         {{{LONG_MIN + 1, LONG_MIN + 1}, {LONG_MAX, LONG_MAX}}},
         -320,
         320,
         1,
         {-(1 << 28) - 2, -(1 << 28) - 2, (1 << 28) + 2, (1 << 28) + 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KxOutline ol;
        MakeOutline(ol, c.contours, c.dx, c.dy);
        CRect r;
        ol.GetPixelBounds(c.margin, r);
        EXPECT_EQ(r, c.expected);
    }
}

// The mask as rows of text, one character a pixel: '#' 255, '.' the
// fill value 7, '?' anything else.
std::vector<std::string> MaskRows(const KxAlpha& mask) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < mask.h; ++y) {
        std::string row;
        for (int32_t x = 0; x < mask.w; ++x) {
            const uint8_t v = mask.data[y * mask.w + x];
            row += v == 255 ? '#' : v == 7 ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(KxOutlineTest, RenderFillsCoveredWholePixelsAndLeavesTheRestAlone) {
    struct Case {
        const char* name;
        Contours contours;
        int32_t dx, dy;
        CPoint pos;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {"square of whole pixels",
         {Square(128, 64, 192)},
         0,
         0,
         {0, 0},
         {"........", "..###...", "..###...", "..###...", "........", "........"}},
        {"moved by dx, dy and the mask's position",
         {Square(128, 64, 128)},
         64,
         128,
         {1, -1},
         {"........", "........", "........", "........", "..##....", "..##...."}},
        {"larger than the mask, clipped",
         {Square(-640, -640, 7040)},
         0,
         0,
         {0, 0},
         std::vector<std::string>(6, "########")},
        {"outside the mask",
         {Square(-640, -640, 320)},
         0,
         0,
         {0, 0},
         std::vector<std::string>(6, "........")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KxOutline ol;
        MakeOutline(ol, c.contours, c.dx, c.dy);
        KxAlpha mask;
        ASSERT_NE(mask.Init(8, 6), nullptr);
        std::fill_n(mask.data, 8 * 6, uint8_t{7});
        EXPECT_EQ(ol.Render(mask, c.pos), 0);
        EXPECT_EQ(MaskRows(mask), c.rows);
        EXPECT_EQ(ContoursOf(ol), c.contours); // translated back
    }
}

TEST_F(KxOutlineTest, RenderGivesPartlyCoveredPixelsTheirCoverage) {
    KxOutline ol;
    MakeOutline(ol, {{{32, 0}, {32, 64}, {96, 64}, {96, 0}}}); // half of pixels 0 and 1
    KxAlpha mask;
    ASSERT_NE(mask.Init(3, 1), nullptr);
    ol.Render(mask, {0, 0});
    EXPECT_EQ(mask.data[0], 128);
    EXPECT_EQ(mask.data[1], 128);
    EXPECT_EQ(mask.data[2], 0);
}

TEST_F(KxOutlineTest, RenderOfAnEmptyOutlineIsReportedAndDrawsNothing) {
    ReportRecorder rec;
    KxOutline ol;
    KxAlpha mask;
    ASSERT_NE(mask.Init(2, 2), nullptr);
    EXPECT_EQ(ol.Render(mask, {0, 0}), 1);
    EXPECT_EQ(rec.expressions(), std::vector<std::string>{"IsEmpty()"});
    ASSERT_EQ(rec.reports().size(), 1u);
    EXPECT_NE(rec.reports()[0].find("Error code: 1\r\n"), std::string::npos);
    EXPECT_EQ(std::count(mask.data, mask.data + 4, 0), 4);
}

TEST_F(KxOutlineTest, RenderBeyondTheEnginesCoordinateRangeDrawsWhatLiesInTheMask) {
    // The engine refuses control boxes past 2^24 (26.6) on either side: such
    // outlines are drawn as far as they fall in the mask, without a report.
    constexpr long K = 1L << 30, D = 3L << 29; // far beyond the range
    constexpr long x0 = 256 - D / 2;           // curves bulging to x = 4 pixels
    const std::vector<std::string> left4(6, "####....");
    struct Case {
        const char* name;
        Contours contours;
        int32_t dx;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {"moved far outside", {Square(0, 0, 64)}, 0x1000000, std::vector<std::string>(6, "........")},
        {"around the mask", {Square(-K, -K, 2 * K)}, 0, std::vector<std::string>(6, "########")},
        {"an edge through the mask", {{{-K, -K}, {-K, K}, {256, K}, {256, -K}}}, 0, left4},
        {"a slanting edge through the mask",
         {{{-K, -K}, {K, K}, {K, -K}}},
         0,
         {"?#######", ".?######", "..?#####", "...?####", "....?###", ".....?##"}},
        {"a conic curve through the mask", {{{x0, -K}, {x0, K}, {x0 + D, 0, 0}}}, 0, left4},
        {"a cubic curve through the mask",
         {{{x0, -K}, {x0, K}, {x0 + 2 * D / 3, K / 3, 2}, {x0 + 2 * D / 3, -K / 3, 2}}},
         0,
         left4},
        {"a far contour beside a near one",
         {Square(64, 128, 128), Square(K, K, 64)},
         0,
         {"........", "........", ".##.....", ".##.....", "........", "........"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportRecorder rec;
        KxOutline ol;
        MakeOutline(ol, c.contours, c.dx, 0);
        KxAlpha mask;
        ASSERT_NE(mask.Init(8, 6), nullptr);
        std::fill_n(mask.data, 8 * 6, uint8_t{7});
        EXPECT_EQ(ol.Render(mask, {0, 0}), 0);
        EXPECT_EQ(rec.expressions(), std::vector<std::string>{});
        EXPECT_EQ(MaskRows(mask), c.rows);
        EXPECT_EQ(ContoursOf(ol), c.contours);
    }
}

FT_BBox ExactBox(KxOutline& ol) {
    FT_BBox box{};
    EXPECT_EQ(FT_Outline_Get_BBox(&ol, &box), 0);
    return box;
}

void ExpectBox(const FT_BBox& box, long xMin, long yMin, long xMax, long yMax) {
    // The stroker's round arcs are curve approximations: within one unit.
    EXPECT_NEAR(box.xMin, xMin, 1);
    EXPECT_NEAR(box.yMin, yMin, 1);
    EXPECT_NEAR(box.xMax, xMax, 1);
    EXPECT_NEAR(box.yMax, yMax, 1);
}

TEST_F(KxOutlineTest, StrokeKeepsBothBordersAndTakesTheSourceTranslation) {
    KxOutline src, ol;
    MakeOutline(src, {Square(0, 0, 640)});
    src.dx = 64;
    src.dy = -128;
    MakeOutline(ol, {Square(5, 5, 5)}); // replaced, not added to
    ol.Stroke(src, 64.9f);              // the radius is truncated to 64
    ExpectBox(ExactBox(ol), -64, -64, 704, 704);
    EXPECT_EQ(ol.dx, 64);
    EXPECT_EQ(ol.dy, -128);
}

// A circle of radius rad (26.6) round (cx, cy) in eight conic arcs,
// clockwise with y growing upward.
std::vector<Pt> Circle(double cx, double cy, double rad) {
    std::vector<Pt> pts;
    const double pi = 3.14159265358979, reach = rad / std::cos(pi / 8);
    for (int k = 0; k < 8; ++k) {
        const double on = -k * pi / 4, off = on - pi / 8;
        pts.push_back({std::lround(cx + rad * std::cos(on)), std::lround(cy + rad * std::sin(on))});
        pts.push_back({std::lround(cx + reach * std::cos(off)), std::lround(cy + reach * std::sin(off)), 0});
    }
    return pts;
}

// Expects the top w x h pixels of mask (w wide) to cover the points within
// r pixels of the contours of src, flattened within tol pixels, and nothing
// further, as the reference draws it away from its edges.
void ExpectBandOf(const KxOutline& src, const uint8_t* mask, int w, int h, double r, double tol = 0.05) {
    RefRaster ref;
    ref.Sample(FlattenOutline(
                   src,
                   [&](const FT_Vector& p) {
                       return RefPoint{(p.x + src.dx) / 64.0, (p.y + src.dy) / 64.0};
                   },
                   tol),
               0, 0, w, h, r + 2 * kRefEdge);
    const RefMisses misses = BandMisses(mask, ref, r);
    EXPECT_EQ(misses.count, 0) << misses;
}

// A thin bow of 80 short lines turning one way on each side, as a curve cut
// into chords comes.
std::vector<Pt> Bow() {
    std::vector<Pt> bow;
    for (long k = 0; k <= 40; ++k)
        bow.push_back({500 + 60 * k, 1500 + k * (40 - k)});
    for (long k = 40; k >= 0; --k)
        bow.push_back({500 + 60 * k, 1440 + k * (40 - k)});
    return bow;
}

// A thin crescent: an outer half circle of 9 pixels round (28, 24) and an
// inner one of 4, each of two conic arcs, all scaled by k about the origin. A
// band wider than the inner circle folds beyond it at every chord it is cut
// into.
std::vector<Pt> Crescent(long k) {
    std::vector<Pt> pts = {{1216, 1536}, {1216, 2112, 0}, {1792, 2112}, {2368, 2112, 0}, {2368, 1536},
                           {2048, 1536}, {2048, 1792, 0}, {1792, 1792}, {1536, 1792, 0}, {1536, 1536}};
    for (Pt& p : pts)
        p.x *= k, p.y *= k;
    return pts;
}

TEST_F(KxOutlineTest, StrokeCoversEveryPointWithinTheRadiusOfTheContours) {
    struct Case {
        const char* name;
        Contours contours;
        float radius;
    };
    const std::vector<Case> cases = {
        {"a circle wider than the band", {Circle(1600, 1600, 1280)}, 256},
        {"a circle smaller than the radius", {Circle(1600, 1600, 192)}, 512},
        {"a ring of two circles nearer than the radius",
         {Circle(1600, 1600, 960), Circle(1600, 1600, 704)},
         640},
        {"a square smaller than the radius", {Square(1400, 1400, 256)}, 384},
        // Short straight runs between conic controls, as glyph outlines have
        // them at small rounded corners.
        {"short runs between curves",
         {{{600, 600},
           {600, 2000},
           {600, 2300, 0},
           {900, 2300},
           {1000, 2300},
           {1300, 2300, 0},
           {1300, 2000},
           {1300, 1100},
           {1340, 1100},
           {1400, 1100, 0},
           {1400, 600}}},
         448},
        {"a thin sliver", {{{500, 1500}, {2700, 1560}, {500, 1620}}}, 320},
        {"a thin bow of short lines", {Bow()}, 320},
        {"a thin crescent whose inner curve folds the band", {Crescent(1)}, 512},
        // The band folds beyond the notch; the straight side after it is too
        // long for one centre within the radius of all its points.
        {"a thin wedge with a shallow notch at its end",
         {{{896, 1280}, {1024, 1280}, {1318, 1527}, {1612, 1774}, {1906, 2021}, {2200, 2268}, {2342, 2104},
           {1152, 1088}, {896, 1088}}},
         640},
        // A glyph's flat sliver of cubics, seen by the outer glow at a small
        // zoom: one of them has its controls on its line, behind its end, so
        // that it runs back on itself.
        {"a straight cubic that runs back along its line",
         {{{1367, 598}, {1365, 598, 2}, {1361, 599, 2}, {1356, 600}, {1337, 603, 2}, {1301, 603, 2}, {1297, 604}, {1294, 604, 2}, {1310, 605, 2}, {1338, 605}, {1424, 604, 2}, {1482, 603, 2}, {1547, 602}, {1611, 600, 2}, {1718, 599, 2}, {1737, 597}, {1731, 597, 2}, {1700, 597, 2}, {1686, 597}, {1652, 597, 2}, {1602, 599, 2}, {1567, 600}, {1517, 601, 2}, {1446, 603, 2}, {1408, 603}, {1406, 603, 2}, {1405, 603, 2}, {1406, 603}, {1434, 602, 2}, {1445, 601, 2}, {1458, 599}, {1471, 598, 2}, {1474, 597, 2}, {1489, 597}, {1481, 596, 2}, {1458, 596, 2}, {1441, 596}, {1388, 596, 2}, {1373, 597, 2}}},
         33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KxOutline src, band;
        MakeOutline(src, c.contours);
        band.Stroke(src, c.radius);
        ASSERT_FALSE(band.IsEmpty());
        KxAlpha mask;
        ASSERT_NE(mask.Init(56, 56), nullptr);
        ASSERT_EQ(band.Render(mask, CPoint(0, 0)), 0);
        ExpectBandOf(src, mask.data, 56, 56, c.radius / 64, 0.02);
    }
}

// The engine's cost grows with the length of the pieces' edges: lines that
// follow one another turning one way are built as one run, not a piece each,
// and where the band folds on the side they turn toward, that side is one
// polygon, not one for each line.
TEST_F(KxOutlineTest, AThinContourOfManyShortLinesIsStrokedWithAFewPieces) {
    const struct {
        const char* name;
        std::vector<Pt> contour;
        float radius;
        int most; // contours
    } cases[] = {
        {"a thin bow of short lines", Bow(), 320, 12},
        {"a crescent whose inner curve folds the band at every chord", Crescent(3), 1536, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KxOutline src, band;
        MakeOutline(src, {c.contour});
        band.Stroke(src, c.radius);
        ASSERT_FALSE(band.IsEmpty());
        EXPECT_LE(band.n_contours, c.most);
    }
}

// A radius that truncates to nothing gives pieces of no length: they add
// nothing, and the band stays on its contours, a flat one among them.
TEST_F(KxOutlineTest, AStrokeOfNoRadiusStaysOnItsContours) {
    for (float radius : {0.0f, 0.9f}) {
        SCOPED_TRACE(radius);
        KxOutline src, band;
        MakeOutline(src, {Circle(1600, 1600, 192), Square(300, 300, 256), {{500, 300}, {500, 500}, {500, 400}}});
        band.Stroke(src, radius);
        // Every point of the band lies within the radius of the contours'
        // box, give or take a pixel.
        FT_BBox box;
        FT_Outline_Get_CBox(&src, &box);
        const FT_Pos reach = FT_Pos(radius) + 64;
        for (int i = 0; i < band.n_points; ++i) {
            const FT_Vector p = band.points[i];
            EXPECT_TRUE(p.x >= box.xMin - reach && p.x <= box.xMax + reach && p.y >= box.yMin - reach &&
                        p.y <= box.yMax + reach)
                << "point " << i << " at " << p.x << "," << p.y;
        }
        KxAlpha mask;
        ASSERT_NE(mask.Init(56, 56), nullptr);
        if (!band.IsEmpty()) ASSERT_EQ(band.Render(mask, CPoint(0, 0)), 0);
        for (int y = 0; y < 56; ++y)
            for (int x = 0; x < 56; ++x) {
                const bool nearCircle = std::abs(x - 25) <= 4 && std::abs(y - 25) <= 4;
                const bool nearSquare = x >= 3 && x <= 9 && y >= 3 && y <= 9;
                const bool nearLine = x >= 6 && x <= 9 && y >= 3 && y <= 9;
                if (!nearCircle && !nearSquare && !nearLine) EXPECT_EQ(mask.data[y * 56 + x], 0) << x << "," << y;
            }
    }
}

// The glyphs of text side by side, unscaled (DejaVu Sans: 2048 units).
void GlyphLine(const std::string& text, KxOutline& src) {
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(FtLib::library, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face), 0);
    FT_Pos pen = 0;
    for (char ch : text) {
        ASSERT_EQ(FT_Load_Char(face, FT_ULong(ch), FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP), 0);
        FT_Outline& g = face->glyph->outline;
        FT_Outline_Translate(&g, pen, 0);
        if (g.n_points > 0) ASSERT_EQ(src.Append(g), 0);
        pen += face->glyph->advance.x;
    }
    FT_Done_Face(face);
}

TEST_F(KxOutlineTest, AStrokeWiderThanTheLettersOfALineOfTextCoversThemWholeAndHolesStayOpen) {
    // The band's pieces overlap so much on each row that the engine cannot
    // take them all at once.
    KxOutline src;
    ASSERT_NO_FATAL_FAILURE(GlyphLine("Vumo Zore Vovazuve", src));
    src.Transform(MatScaleXY(kTextScale, -kTextScale) * MatTranslateXY(kTextRadius + 4, kTextRadius + 40));
    const float radius = kTextRadius * 64;

    ReportRecorder reports;
    KxOutline band;
    band.Stroke(src, radius);
    CRect box;
    band.GetPixelBounds(0, box);
    // Below the band, framed squares: contours with holes, which the engine
    // must take together with the contours round them.
    // (The band's points are moved by its translation.)
    const long left = 64 * 8 - band.dx, top = 64L * box.bottom + 128 - band.dy, side = 512;
    // A lone square first, so that a batch of a fixed number of contours
    // would end between a frame and its hole.
    KxOutline lone;
    MakeOutline(lone, {Square(left - side, top, side / 2)});
    ASSERT_EQ(band.Append(lone), 0);
    for (long k = 0; k < kFrames; ++k) {
        const std::vector<Pt> frame = Square(left + k * 2 * side, top, side);
        std::vector<Pt> hole = Square(left + k * 2 * side + side / 4, top + side / 4, side / 2);
        std::reverse(hole.begin(), hole.end());
        KxOutline framed;
        MakeOutline(framed, {frame, hole});
        ASSERT_EQ(band.Append(framed), 0);
    }
    KxAlpha mask;
    ASSERT_NE(mask.Init(box.right, box.bottom + 16), nullptr);
    EXPECT_EQ(band.Render(mask, CPoint(0, 0)), 0);
    EXPECT_TRUE(reports.reports().empty()) << testing::PrintToString(reports.reports());
    for (int k = 0; k < kFrames; ++k) {
        const int x = 8 + k * 16, y = box.bottom + 2;
        EXPECT_EQ(mask.data[size_t(y + 1) * mask.w + x + 1], 255) << "frame " << k;
        EXPECT_EQ(mask.data[size_t(y + 4) * mask.w + x + 4], 0) << "hole " << k;
    }
    // The framed squares below the band are left out.
    ExpectBandOf(src, mask.data, mask.w, box.bottom, kTextRadius);
}

TEST_F(KxOutlineTest, AStrokeLargerThanAnEngineOutlineIsKeptInPartsAndDrawnWhole) {
    // 20 pixels to the em, stroked wider than the letters.
    KxOutline src;
    std::string text;
    for (int k = 0; k < 12; ++k)
        text += "Logo Design ";
    ASSERT_NO_FATAL_FAILURE(GlyphLine(text, src));
    const float scale = 20.0f / 2048 * 64, radius = 12;
    src.Transform(MatScaleXY(scale, -scale) * MatTranslateXY(radius + 4, radius + 20));

    ReportRecorder reports;
    KxOutline band;
    band.Stroke(src, radius * 64);
    ASSERT_NE(band.more, nullptr) << "one part holds the whole band";
    size_t points = 0;
    for (const KxOutline* part = &band; part; part = part->more.get()) {
        EXPECT_GT(part->n_points, 0);
        EXPECT_EQ(part->dx, src.dx);
        points += size_t(part->n_points);
    }
    EXPECT_GT(points, 32767u);
    CRect box;
    band.GetPixelBounds(0, box);
    KxAlpha mask;
    ASSERT_NE(mask.Init(box.right, box.bottom), nullptr);
    EXPECT_EQ(band.Render(mask, CPoint(0, 0)), 0);
    EXPECT_TRUE(reports.reports().empty()) << testing::PrintToString(reports.reports());
    ExpectBandOf(src, mask.data, mask.w, mask.h, radius);

    band.Done();
    EXPECT_EQ(band.more, nullptr);
}

TEST_F(KxOutlineTest, RenderDrawsARowThatCrossesMoreCellsThanTheEngineHolds) {
    // A band 3000 pixels long whose top edge rises half a pixel along it,
    // all within one row: the engine cannot hold that row's cells at once.
    constexpr int kLength = 3000;
    KxOutline ol;
    MakeOutline(ol, {{{0, 640}, {0, 1280}, {64L * kLength, 1312}, {64L * kLength, 672}}});
    ReportRecorder reports;
    KxAlpha mask;
    ASSERT_NE(mask.Init(kLength, 24), nullptr);
    EXPECT_EQ(ol.Render(mask, CPoint(0, 0)), 0);
    EXPECT_TRUE(reports.reports().empty()) << testing::PrintToString(reports.reports());
    // Rows 11 to 19 whole; rows 10 and 20, which the edges cross, covered
    // three quarters and a quarter on average.
    for (int y : {0, 9, 21, 23})
        EXPECT_EQ(std::count(mask.data + y * kLength, mask.data + (y + 1) * kLength, 0), kLength) << y;
    for (int y = 11; y < 20; ++y)
        EXPECT_EQ(std::count(mask.data + y * kLength, mask.data + (y + 1) * kLength, 255), kLength) << y;
    for (auto [y, share] : {std::pair{10, 0.75}, std::pair{20, 0.25}}) {
        long sum = 0;
        for (int x = 0; x < kLength; ++x)
            sum += mask.data[y * kLength + x];
        EXPECT_NEAR(double(sum) / kLength, share * 255, 2) << y;
    }
}

// The contour turning the other way round.
std::vector<Pt> Reversed(std::vector<Pt> pts) {
    std::reverse(pts.begin(), pts.end());
    return pts;
}

// Square from (x, y) with side s, all in pixels.
std::vector<Pt> PixelSquare(double x, double y, double s) {
    return Square(std::lround(x * 64), std::lround(y * 64), std::lround(s * 64));
}

// Contours drawn apart from the engine's one pass (an outline in two parts
// is) cover every pixel as the same contours drawn whole by the engine do,
// with holes, islands, overlaps and edges on whole and half pixels; along
// curves within the rounding of the engine's chords (a level or two).
TEST_F(KxOutlineTest, RenderByPartsDrawsHolesAndOverlapsAsTheWholeOutlineDoes) {
    constexpr int kW = 260, kH = 200, kRounding = 2;
    const std::vector<Pt> outer = PixelSquare(2.5, 3.25, 250);
    struct Case {
        const char* name;
        Contours contours;
    };
    const std::vector<Case> cases = {
        {"a hole and an island far from the edges round them",
         {outer, Reversed(PixelSquare(70.5, 20.75, 50)), PixelSquare(85.3, 33.6, 20)}},
        {"a round hole and island",
         {outer, Reversed(Circle(64 * 160.4, 64 * 120.7, 64 * 27.3)), Circle(64 * 160.4, 64 * 120.7, 64 * 9.1)}},
        {"a hole and islands across the borders of strips of rows",
         {outer, Reversed(PixelSquare(60.5, 14.5, 70)), PixelSquare(62.25, 30.25, 4), PixelSquare(126.5, 46.75, 3)}},
        {"edges on and beside the borders of strips of rows",
         {outer, Reversed(PixelSquare(64, 16, 64)), PixelSquare(63.5, 31.5, 1), PixelSquare(127.75, 47.75, 0.5),
          Reversed(PixelSquare(191, 112, 1)), Reversed(PixelSquare(192, 128, 0.25))}},
        {"contours turning the other way over the outer one's edge and alone",
         {outer, Reversed(PixelSquare(240.5, 100.5, 15)), Reversed(PixelSquare(10.5, 180.5, 40)),
          Reversed(Circle(64 * 100.2, 64 * 150.9, 64 * 30))}},
        {"nested squares in the middle of a strip of rows",
         {outer, Reversed(PixelSquare(68, 66, 56)), PixelSquare(70, 68, 52), Reversed(PixelSquare(72, 70, 48)),
          PixelSquare(74, 72, 44)}},
        {"contours reaching past every side of the mask",
         {PixelSquare(-40.5, -30.25, 340), Reversed(PixelSquare(-20.5, 50.5, 60)),
          Reversed(Circle(64 * 250.3, 64 * 90.6, 64 * 25)),
          {{-64 * 20, 64 * 150}, {64 * 130, 64 * 121}, {64 * 283, 64 * 150}, {64 * 130, 64 * 189}},
          Circle(64 * -5.5, 64 * 100.2, 64 * 20), Reversed(Circle(64 * 130.2, 64 * 205.7, 64 * 20))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KxOutline whole;
        MakeOutline(whole, c.contours);
        KxAlpha want;
        ASSERT_NE(want.Init(kW, kH), nullptr);
        std::fill_n(want.data, kW * kH, uint8_t{0});
        ASSERT_EQ(whole.Render(want, CPoint(0, 0)), 0);
        // The outer contour in one part, the contours within it in another.
        KxOutline parts;
        MakeOutline(parts, {c.contours.begin(), c.contours.begin() + 1});
        parts.more = std::make_unique<KxOutline>();
        MakeOutline(*parts.more, {c.contours.begin() + 1, c.contours.end()});
        ReportRecorder reports;
        KxAlpha mask;
        ASSERT_NE(mask.Init(kW, kH), nullptr);
        std::fill_n(mask.data, kW * kH, uint8_t{0});
        EXPECT_EQ(parts.Render(mask, CPoint(0, 0)), 0);
        EXPECT_TRUE(reports.reports().empty()) << testing::PrintToString(reports.reports());
        std::vector<std::string> differ;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (const int k = y * kW + x; std::abs(mask.data[k] - want.data[k]) > kRounding && differ.size() < 10)
                    differ.push_back(std::to_string(x) + "," + std::to_string(y) + ": " +
                                     std::to_string(mask.data[k]) + " not " + std::to_string(want.data[k]));
        EXPECT_TRUE(differ.empty()) << testing::PrintToString(differ);
    }
}

// A band of no contours, as an object scaled down to nothing gives, is an
// empty stroke: nothing to draw, nothing to report.
TEST_F(KxOutlineTest, StrokeOfNothingIsEmptyAndUnreported) {
    struct Case {
        const char* what;
        Contours src;
        float radius;
    } cases[] = {
        {"no contours", {}, 64},
        {"a square of side 0, radius 0", {Square(5, 5, 0)}, 0},
    };
    ReportRecorder rec;
    for (const Case& c : cases) {
        KxOutline src, ol;
        if (!c.src.empty()) MakeOutline(src, c.src);
        MakeOutline(ol, {Square(0, 0, 64)});
        ol.dx = 9;
        EXPECT_EQ(ol.Stroke(src, c.radius), 0) << c.what;
        EXPECT_TRUE(ol.IsEmpty()) << c.what;
        EXPECT_EQ(ol.points, nullptr) << c.what;
        EXPECT_EQ(ol.more, nullptr) << c.what;
    }
    EXPECT_EQ(rec.expressions(), std::vector<std::string>{});
}

// The mask's rows as text: '#' full coverage, '.' none, '?' anything between.
std::vector<std::string> Coverage(const KxAlpha& m) {
    std::vector<std::string> rows;
    for (int y = 0; y < m.h; ++y) {
        std::string row;
        for (int x = 0; x < m.w; ++x) {
            const uint8_t v = m.data[y * m.w + x];
            row += v == 255 ? '#' : v == 0 ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(KxOutlineTest, RenderFillsWholePixelsWhereTheMovedOutlineLies) {
    // A 2 x 3 pixel box from pixel (1, 2), moved by dx, dy; y grows downward
    // with the mask's rows.
    struct Case {
        int32_t dx, dy;
        CPoint pos;
        std::vector<std::string> want;
    } cases[] = {
        {0, 0, {0, 0}, {"....", "....", ".##.", ".##.", ".##.", "...."}},
        {64, 0, {0, 0}, {"....", "....", "..##", "..##", "..##", "...."}},
        {0, 0, {1, 2}, {"##..", "##..", "##..", "....", "....", "...."}},
        {-128, -192, {-2, -2}, {"....", ".##.", ".##.", ".##.", "....", "...."}},
    };
    for (const Case& c : cases) {
        KxOutline ol;
        MakeOutline(ol, {{{64, 128}, {64, 320}, {192, 320}, {192, 128}}});
        ol.dx = c.dx;
        ol.dy = c.dy;
        KxAlpha m;
        ASSERT_NE(m.Init(4, 6), nullptr);
        EXPECT_EQ(ol.Render(m, c.pos), 0);
        EXPECT_EQ(Coverage(m), c.want) << c.dx << "," << c.dy << " at " << c.pos.x << "," << c.pos.y;
        EXPECT_EQ(ol.points[0].x, 64) << "the outline is moved back";
    }
}

TEST_F(KxOutlineTest, RenderGivesPartialCoverageAndKeepsUncoveredPixels) {
    KxOutline ol;
    MakeOutline(ol, {{{32, 0}, {32, 64}, {96, 64}, {96, 0}}}); // half of pixel 0, half of pixel 1
    KxAlpha m;
    ASSERT_NE(m.Init(3, 1), nullptr);
    m.data[2] = 77;
    EXPECT_EQ(ol.Render(m, {0, 0}), 0);
    EXPECT_NEAR(m.data[0], 128, 1);
    EXPECT_NEAR(m.data[1], 128, 1);
    EXPECT_EQ(m.data[2], 77);
}

TEST_F(KxOutlineTest, RenderOfNothingIsReportedAndDrawsNothing) {
    ReportRecorder rec;
    KxOutline ol;
    KxAlpha m;
    ASSERT_NE(m.Init(2, 2), nullptr);
    EXPECT_NE(ol.Render(m, {0, 0}), 0);
    EXPECT_EQ(rec.expressions(), std::vector<std::string>{"IsEmpty()"});
    EXPECT_EQ(Coverage(m), (std::vector<std::string>{"..", ".."}));
}

} // namespace
