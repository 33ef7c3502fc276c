#include "scene/FiRegion.h"

#include "graphics/KxAlpha.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FiRegion, StepsAreTheRoundedReachAtLeastOne) {
    struct Case {
        float reach;
        int32_t want;
    } cases[] = {{0, 1}, {0.4f, 1}, {-3, 1}, {1.5f, 2}, {2.49f, 2}, {3, 3}, {100, 100}, {1e30f, 1 << 24}};
    for (const Case& c : cases)
        EXPECT_EQ(RegionSteps(c.reach), c.want) << c.reach;
}

TEST(FiRegion, AddingAndGrowingARegion) {
    ReportRecorder rec;
    CRect rclip(0, 0, 10, 10), region(20, 0, 30, 5);
    AddRegion(rclip, region, 2);
    EXPECT_EQ(rclip, CRect(0, 0, 30, 10));
    EXPECT_EQ(region, CRect(14, -6, 36, 11));
    EXPECT_TRUE(rec.reports().empty());

    // Growing an empty region is reported and goes on.
    CRect empty;
    GrowRegion(empty, 1);
    EXPECT_EQ(rec.expressions(), std::vector<std::string>{"rclip.IsRectEmpty()"});
    EXPECT_EQ(empty, CRect(-3, -3, 3, 3));
}

TEST(FiRegion, MaskIsTheShapeMaskPlacedInTheRegionAndBlurred) {
    // A full 4 x 4 mask over rclip (10, 10, 14, 14); the region starts two
    // pixels further out.
    KxAlpha ai;
    ai.Init(4, 4);
    for (int i = 0; i < 16; ++i)
        ai.data[i] = 255;
    const CRect rclip(10, 10, 14, 14), region(8, 8, 16, 16);

    KxAlpha sharp;
    ASSERT_TRUE(RegionMask(ai, rclip, region, 0, sharp));
    ASSERT_EQ(sharp.w, 8);
    ASSERT_EQ(sharp.h, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
            ASSERT_EQ(sharp.data[y * 8 + x], inside ? 255 : 0) << x << "," << y;
        }

    KxAlpha soft;
    ASSERT_TRUE(RegionMask(ai, rclip, region, 1, soft));
    EXPECT_GT(soft.data[1 * 8 + 1], 0);   // the blur spreads outward
    EXPECT_LT(soft.data[2 * 8 + 2], 255); // and softens the corner
    EXPECT_EQ(soft.data[0], 0);           // the border of the blur radius stays clear
    EXPECT_EQ(soft.data[3 * 8 + 3], soft.data[4 * 8 + 4]);
}

} // namespace
