/*
 * Tests CuShape, which collects pen moves in newpnts and turns them into 26.6 outline points only
 * when AppendContour runs. The call order is MoveTo, then LineTo or ConicTo, then AppendContour.
 * BuildRoundRect and BuildGlossShape each replace the outline with a single contour. Failed checks
 * show up in ReportRecorder as the text of the condition that failed.
 */
#include "graphics/CuShape.h"

#include "OutlineTestUtil.h"
#include "support/ReportRecorder.h"

namespace {

using CuShapeTest = OutlineTest;

// These are the tags as ContoursOf gives them: 1 for an on-curve point and 0 for a conic control.
constexpr int kOn = 1, kConic = 0;

TEST_F(CuShapeTest, PenMovesBecomeContoursIn26Dot6) {
    CuShape s;
    // The z of 7 does not carry forward: after ConicTo, the pen holds the last end point with z 0.
    s.MoveTo({1.5f, -2.0f, 7});
    s.LineTo({3.99f, -0.01f});
    // The control point comes first and the end point second. The control goes in tagged kConic.
    s.ConicTo({5, 5}, {-1.2f, 0.5f});
    EXPECT_EQ(s.pen, (Vec3{-1.2f, 0.5f, 0}));
    EXPECT_TRUE(s.IsEmpty()); // nothing is part of the outline before the contour is closed
    s.AppendContour();
    EXPECT_TRUE(s.newpnts.empty());
    s.MoveTo({0, 0});
    s.LineTo({1, 0});
    s.LineTo({0, 1});
    s.AppendContour();
    // 64 x, truncated toward zero: 3.99 -> 255, -0.01 -> 0, -1.2 -> -76.
    EXPECT_EQ(ContoursOf(s),
              (Contours{{{96, -128}, {255, 0}, {320, 320, kConic}, {-76, 32}}, {{0, 0}, {64, 0}, {0, 64}}}));
    EXPECT_NE(s.flags & FT_OUTLINE_OWNER, 0); // released by Done, not leaked
    // Reset clears the outline and also puts the pen back at the origin.
    s.Reset();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.pen, Vec3{});
}

TEST_F(CuShapeTest, MoveToWhilePointsArePendingIsReported) {
    ReportRecorder rec;
    CuShape s;
    s.MoveTo({0, 0});
    // The second MoveTo arrives while the first point is still pending, which trips
    // newpnts.size()==0.
    s.MoveTo({1, 1});
    EXPECT_EQ(rec.expressions(), std::vector<std::string>{"newpnts.size()==0"});
}

TEST_F(CuShapeTest, AppendContourWithNothingPendingAddsNothing) {
    CuShape s;
    // With nothing pending, AppendContour adds no contour. After BuildRoundRect, a further
    // AppendContour still leaves exactly one contour.
    s.AppendContour();
    EXPECT_TRUE(s.IsEmpty());
    s.BuildRoundRect(2, 1);
    s.AppendContour();
    EXPECT_EQ(s.n_contours, 1);
}

TEST_F(CuShapeTest, ContourPastThePointLimitEmptiesTheOutline) {
    ReportRecorder rec;
    CuShape s;
    s.MoveTo({0, 0});
    // The two contours total 20000 + 12768 = 32768 points, one more than the check allows. The
    // failure empties the whole outline, freeing points and clearing newpnts, instead of dropping
    // only the new contour.
    for (int i = 1; i < 20000; ++i)
        s.LineTo({float(i), float(i % 3)});
    s.AppendContour();
    ASSERT_EQ(s.n_points, 20000);
    s.MoveTo({0, 0});
    for (int i = 1; i < 12768; ++i)
        s.LineTo({float(i), 1});
    s.AppendContour(); // 32768 points in all
    EXPECT_EQ(rec.expressions(), std::vector<std::string>{"(p1+p2<32768)&&(c1+1<32768)"});
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.points, nullptr);
    EXPECT_TRUE(s.newpnts.empty());
}

TEST_F(CuShapeTest, RoundRectHasEightOnCurvePointsAndFourCornerControls) {
    CuShape s;
    s.BuildRoundRect(100, 20);
    // Both arguments are scaled by 64. Straight sides run between -b and b. Each corner is a conic
    // from (±b, ±a) to (±a, ±b) with its control at the corner (±a, ±a).
    const long a = 6400, b = 1280;
    EXPECT_EQ(ContoursOf(s), (Contours{{{b, a},
                                        {a, a, kConic},
                                        {a, b},
                                        {a, -b},
                                        {a, -a, kConic},
                                        {b, -a},
                                        {-b, -a},
                                        {-a, -a, kConic},
                                        {-a, -b},
                                        {-a, b},
                                        {-a, a, kConic},
                                        {-b, a}}}));
    // The contour still has 1 contour and 12 points, so the old contour was replaced.
    s.BuildRoundRect(1000, 600); // built anew, not added
    EXPECT_EQ(s.n_contours, 1);
    EXPECT_EQ(s.n_points, 12);
}

TEST_F(CuShapeTest, RoundRectWithCornersLargerThanTheSideIsReported) {
    ReportRecorder rec;
    CuShape s;
    // The first argument is not greater than the second, which trips a>b.
    s.BuildRoundRect(20, 100);
    EXPECT_EQ(rec.expressions(), std::vector<std::string>{"a>b"});
}

TEST_F(CuShapeTest, GlossShapeLeavesTheSquareWhereItsEndsPoint) {
    struct Case {
        const char* name;
        Vec3 ctrl[4];
        std::vector<Pt> contour;
    };
    const long E = 96000; // the square's edge, 1500 in 26.6
    const std::vector<Case> cases = {
        {"right and left edges",
         {{-1000, 0}, {-300, 200}, {300, 200}, {1000, 0}},
         // 1500 - 1000 = 500 along (700, -200): y = -142.857..., -9142.85... in 26.6.
         {{E, -E},
          {E, -9142},
          {64000, 0},
          {19200, 12800, kConic},
          {0, 12800},
          {-19200, 12800, kConic},
          {-64000, 0},
          {-E, -9142},
          {-E, -E}}},
        {"bottom edge at the start, top edge at the end",
         {{-1000, -1400}, {-900, -1000}, {900, 1000}, {1000, 1400}},
         {{E, -E},
          {E, E},
          {65600, E}, // 1000 + 0.25 x 100 = 1025
          {64000, 89600},
          {57600, 64000, kConic},
          {0, 0},
          {-57600, -64000, kConic},
          {-64000, -89600},
          {-65600, -E}}},
        {"top edge at the start, bottom edge at the end",
         {{-1000, 1400}, {-900, 1000}, {900, -1000}, {1000, -1400}},
         {{65600, -E},
          {64000, -89600},
          {57600, -64000, kConic},
          {0, 0},
          {-57600, 64000, kConic},
          {-64000, 89600},
          {-65600, E},
          {-E, E},
          {-E, -E}}},
        {"ends without a direction take the side edges",
         {{-1000, 0}, {-1000, 0}, {1000, 0}, {1000, 0}},
         {{E, -E},
          {E, 0},
          {64000, 0},
          {64000, 0, kConic},
          {0, 0},
          {-64000, 0, kConic},
          {-64000, 0},
          {-E, 0},
          {-E, -E}}},
    };
    CuShape s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same CuShape is rebuilt for each case. The curve runs from ctrl[3] to ctrl[0] with
        // ctrl[2] and ctrl[1] as conic controls and their midpoint on the curve, all times 64. For
        // example, (300, 200) becomes (19200, 12800), and the midpoint is (0, 12800).
        s.BuildGlossShape(c.ctrl);
        EXPECT_EQ(ContoursOf(s), Contours{c.contour});
    }
}

} // namespace
