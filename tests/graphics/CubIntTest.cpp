/*
 * Tests CubInt, which is sized for n points. Add appends them to make n-1 segments, and Get(x)
 * finds the segment holding x. Within a segment Get interpolates linearly when smooth is 0, or
 * along a curve that is flat at both nodes when smooth is 1. Before the first point it gives the
 * first y, and after the last point the last y. Too many or too few Adds are reported through
 * ReportRecorder.
 */
#include "graphics/CubInt.h"

#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The size is exactly the number of points given, so filling never trips a count check.
CubInt Through(const std::vector<std::pair<float, float>>& pts, int smooth) {
    CubInt c(static_cast<int>(pts.size()), smooth);
    for (auto [x, y] : pts)
        c.Add(x, y);
    return c;
}

TEST(CubInt, ValuesOfLinesAndSmoothSegments) {
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> pts;
        int smooth;
        float x, want;
    } cases[] = {
        {"smooth middle", {{0, 0}, {1, 1}}, 1, 0.5f, 0.5f},
        {"smooth quarter", {{0, 0}, {1, 1}}, 1, 0.25f, 0.15625f},
        {"line quarter", {{0, 0}, {1, 1}}, 0, 0.25f, 0.25f},
        {"before the first point", {{0, 0}, {1, 1}}, 1, -1, 0},
        {"after the last point", {{0, 0}, {1, 1}}, 1, 2, 1},
        {"smooth flat ends at the nodes", {{0, 10}, {0.5f, 20}, {1, 0}}, 1, 0.5f, 20},
        {"line through a later segment", {{0, 0}, {0.5f, 100}, {1, 200}}, 0, 0.75f, 150},
        {"smooth falling segment", {{0.2f, 255}, {0.6f, 55}}, 1, 0.4f, 155},
        {"first segment wins at a shared node", {{0, 0}, {0.5f, 0}, {0.5f, 1}, {1, 1}}, 0, 0.5f, 0},
        {"step: after the shared node", {{0, 0}, {0.5f, 0}, {0.5f, 1}, {1, 1}}, 0, 0.75f, 1},
    };
    // Smooth values follow 3t² - 2t³. At t = 0.25 this is 0.1875 - 0.03125 = 0.15625. The falling
    // segment at t = 0.5 gives 255 - 200 * 0.5 = 155.
    for (const Case& k : cases) {
        CubInt c = Through(k.pts, k.smooth);
        EXPECT_NEAR(c.Get(k.x), k.want, 1e-3f) << k.name;
    }
}

TEST(CubInt, DegenerateSegmentsGiveTheirStartValue) {
    // A point that does not move right makes a segment of zero width: no
    // division, the segment answers its y0.
    CubInt smooth = Through({{0.5f, 3}, {0.5f, 9}}, 1);
    EXPECT_EQ(smooth.Get(0.5f), 3);
    EXPECT_EQ(smooth.Get(0.6f), 9); // past it: the last y1
    // The third point goes back to x 0.5. Get(0.25) still uses the first segment, giving 1 + 0.25.
    // Past the end, Get answers the last y, which is 7.
    CubInt back = Through({{0, 1}, {1, 2}, {0.5f, 7}}, 0);
    EXPECT_EQ(back.Get(0.25f), 1.25f);
    EXPECT_EQ(back.Get(2), 7);
}

TEST(CubInt, FewerThanTwoPoints) {
    ReportRecorder rec;
    // A single point answers its y for any x, and no points answer 0. Neither case reports
    // anything.
    EXPECT_EQ(Through({{0.3f, 42}}, 1).Get(0), 42);
    EXPECT_EQ(Through({{0.3f, 42}}, 0).Get(5), 42);
    EXPECT_EQ(Through({}, 1).Get(0.5f), 0);
    EXPECT_TRUE(rec.reports().empty());
}

TEST(CubInt, PointPastTheLastSegmentIsReportedAndLeftOut) {
    ReportRecorder rec;
    CubInt c(2, 0);
    c.Add(0, 0);
    c.Add(1, 10);
    // This third Add goes past the two declared points. It is reported and left out, so Get(2)
    // gives 10, not 99.
    c.Add(2, 99);
    EXPECT_EQ(rec.expressions(), std::vector<std::string>{"cur<=ns"});
    EXPECT_EQ(c.Get(0.5f), 5);
    EXPECT_EQ(c.Get(2), 10);
    EXPECT_EQ(rec.reports().size(), 1u);
}

TEST(CubInt, MissingPointsAreReportedAndTheAddedOnesUsed) {
    ReportRecorder rec;
    CubInt c(4, 0);
    c.Add(0, 0);
    c.Add(1, 10);
    EXPECT_EQ(c.Get(0.5f), 5);
    EXPECT_EQ(c.Get(3), 10);
    CubInt one(3, 0);
    one.Add(0.5f, 8);
    EXPECT_EQ(one.Get(0), 8);
    CubInt none(3, 0);
    EXPECT_EQ(none.Get(0), 0);
    // Each Get on an underfilled CubInt reports once: two from c, one from one and one from none.
    // The points that were added are still used.
    EXPECT_EQ(rec.expressions(), (std::vector<std::string>{"cur==ns", "cur==ns", "cur==ns", "cur==ns"}));
}

} // namespace
