/*
 * Tests the emboss block FiEmboss on its own and inside an EffectScene. The property words convert
 * units: depth 100 is stored as 255, so a depth is stored 2.55 times its form value, and an angle
 * in degrees is stored in radians. Records are checked field by field, and reads are checked for
 * their refusals. Prepare with a view matrix comes first and fills the view-scaled copies that
 * Reach, Distance, Clip and Render use. In a scene, Clip runs before EffectScene::Fill, because
 * Fill sizes the mask from the clipped rclip, and Render comes last.
 */
#include "scene/FiEmboss.h"
#include "scene/FiFrame.h"

#include "support/ReportRecorder.h"

#include "BlockRecord.h"
#include "EffectScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

TEST(FiEmboss, Defaults) {
    FiEmboss e;
    EXPECT_EQ(e.enable, 0u);
    EXPECT_EQ(e.depth, 255.0f);
    EXPECT_EQ(e.size, 1.0f);
    EXPECT_EQ(e.angle, 1.5707964f);
    EXPECT_EQ(e.soften, 1.0f);
    EXPECT_EQ(e.contour, 3u);
}

TEST(FiEmboss, PropertyUnitsAndRounding) {
    struct Case {
        const char* word;
        PropValue written;
        float FiEmboss::*field;
        float stored;
        PropValue readBack;
    } cases[] = {
        {"depth", 100, &FiEmboss::depth, 255.0f, 100},
        {"Depth", 150, &FiEmboss::depth, 382.5f, 150},
        {"depth", 1, &FiEmboss::depth, 2.55f, 1},
        {"size", 7, &FiEmboss::size, 7.0f, 7},
        {"angle", 135, &FiEmboss::angle, 135 * 3.1415927f / 180, 135},
        {"SOFTEN", 4, &FiEmboss::soften, 4.0f, 4},
    };
    for (const Case& c : cases) {
        FiEmboss e;
        e.SetProp(c.word, c.written);
        EXPECT_EQ(e.*c.field, c.stored) << c.word << " " << c.written;
        PropValue v = -999;
        // GetProp returns the enable flag, not a success code: 0 here while the block is off, and
        // 1 below once enable is set.
        EXPECT_EQ(e.GetProp(c.word, v), 0);
        EXPECT_EQ(v, c.readBack) << c.word << " " << c.written;
    }
    FiEmboss e;
    e.SetProp("contour", 6);
    e.SetProp("enable", 1);
    PropValue v = 0;
    EXPECT_EQ(e.GetProp("contour", v), 1);
    EXPECT_EQ(v, 6);
    // Writes refresh the view-scaled copies at once.
    EXPECT_EQ(e.size_, 1.0f);
    e.SetProp("size", 3);
    EXPECT_EQ(e.size_, 3.0f);
    EXPECT_EQ(e.angle_, 1.5707964f);
    EXPECT_EQ(e.soften_, 1.0f);
    // Depth 1.275 is 0.5 in form units: rounded away from zero.
    e.depth = 1.275f;
    e.GetProp("depth", v);
    EXPECT_EQ(v, 1);
    e.depth = -1.275f;
    e.GetProp("depth", v);
    EXPECT_EQ(v, -1);
}

TEST(FiEmboss, CopyCompareAndRecords) {
    FiEmboss a;
    a.enable = 1;
    a.depth = 100;
    a.size = 3;
    a.angle = 0.25f;
    a.soften = 2;
    a.contour = 5;
    // a is prepared at zoom 3, but CopyFrom takes only the stored fields: b's soften_ stays at its
    // default 1 although a's was scaled.
    a.Prepare(MatScale(3));
    FiEmboss b;
    b.CopyFrom(a);
    EXPECT_EQ(b.IsEqual(a), 1);
    EXPECT_EQ(b.soften_, 1.0f);
    // Each change alters exactly one stored field of a copy, so IsEqual must look at all six.
    const std::function<void(FiEmboss&)> changes[] = {
        [](FiEmboss& e) { e.enable = 0; }, [](FiEmboss& e) { e.depth = 99; },   [](FiEmboss& e) { e.size = 2; },
        [](FiEmboss& e) { e.angle = 0; },  [](FiEmboss& e) { e.soften = 1; },  [](FiEmboss& e) { e.contour = 4; },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        FiEmboss c;
        c.CopyFrom(a);
        changes[i](c);
        EXPECT_EQ(c.IsEqual(a), 0) << i;
    }

    // Soften is stored before angle.
    auto bytes = ArchiveBytes([&](CArchive& ar) { EXPECT_EQ(a.Write(ar), 1); });
    // The expected record has seven 4-byte fields: version 1, enable, depth, size, soften, angle
    // and contour.
    auto want = ArchiveBytes([&](CArchive& ar) {
        ar << uint32_t(1) << uint32_t(1) << 100.0f << 3.0f << 2.0f << 0.25f << uint32_t(5);
    });
    EXPECT_EQ(bytes, want);
    FiEmboss r;
    // left starts non-zero, so reading 0 proves that ReadBlock consumed the whole record.
    uint64_t left = 1;
    EXPECT_EQ(ReadBlock(r, bytes, &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(r.IsEqual(a), 1);

    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        uint32_t version;
        float depth, soften;
        int ok;
    } cases[] = {{1, 255, 1, 1}, {2, 255, 1, 0}, {1, nan, 1, 0}, {1, 255, inf, 0}};
    for (const Case& c : cases) {
        auto raw = ArchiveBytes([&](CArchive& ar) {
            ar << c.version << uint32_t(1) << c.depth << 1.0f << c.soften << 0.0f << uint32_t(3);
        });
        FiEmboss e;
        EXPECT_EQ(ReadBlock(e, raw), c.ok) << c.version << " " << c.depth << " " << c.soften;
    }
}

// Reach is soften times zoom, clamped to 100, plus 1 for contour 3, plus 2 for contours 4 to 6,
// and plus 1 more for a depth above 255. The growth is 3 n, with n at least 1. For example,
// contour 3 with soften 2 at zoom 1 gives 2 + 1 = 3, so the region grows by 9.
TEST(FiEmboss, ReachPerContourAndRegionGrowth) {
    struct Case {
        uint32_t contour;
        float depth, soften, zoom;
        float reach;
        int32_t grow; // of the region beyond the visible shape box: 3 n
    } cases[] = {
        {0, 255, 2, 1, 2, 6},   {1, 255, 2, 1, 2, 6},    {2, 255, 2, 1, 2, 6},
        {3, 255, 2, 1, 3, 9},   // "U-shape"
        {4, 255, 2, 1, 4, 12},  {5, 255, 2, 1, 4, 12},   {6, 255, 2, 1, 4, 12}, // "Stairs"
        {7, 255, 2, 1, 2, 6},
        {8, 255, 2, 1, 2, 6},   // other values act as "Linear"
        {3, 382.5f, 2, 1, 4, 12}, // depth above 255 adds 1
        {0, 255, 0, 1, 0, 3},   // n is at least 1
        {0, 255, 2, 3, 6, 18},  // soften follows the zoom
        {3, 255, 500, 1, 101, 303}, // the blur reach is clamped to 100, plus the contour's
    };
    const CRect rshape(100, 100, 200, 200);
    for (const Case& c : cases) {
        FiEmboss e;
        e.enable = 1;
        e.contour = c.contour;
        e.depth = c.depth;
        e.soften = c.soften;
        e.Prepare(MatScale(c.zoom));
        EXPECT_EQ(e.Reach(), c.reach) << c.contour << " " << c.depth << " " << c.soften;
        // rclip starts inside the shape, and with the view covering everything Clip widens it to
        // the whole shape box.
        CRect rclip(120, 120, 130, 130);
        e.Clip(rclip, rshape, CRect(-1000, -1000, 1000, 1000));
        EXPECT_EQ(rclip, rshape);
        CRect want = rshape;
        want.InflateRect(c.grow, c.grow);
        EXPECT_EQ(e.region, want) << c.contour << " " << c.depth << " " << c.soften;
    }
}

TEST(FiEmboss, ClipReadsTheShiftedSamplesInView) {
    FiEmboss e;
    e.enable = 1;
    e.contour = 0;
    e.soften = 1; // n 1: grow by 3
    e.size = 10;
    e.angle = 0; // samples 10 pixels either way along x
    e.Prepare(MatIdentity());
    const CRect rshape(0, 0, 100, 100);
    // The view starts right of the shape: the box part in view (grown by 3)
    // and the part whose samples land there.
    CRect rclip(95, 0, 100, 100);
    e.Clip(rclip, rshape, CRect(100, 0, 200, 100));
    // The left edge 87 is the view's left 100, less the 10-pixel sample distance and the growth of
    // 3. The region is that rclip grown by 3 on every side.
    EXPECT_EQ(rclip, CRect(87, 0, 100, 100));
    EXPECT_EQ(e.region, CRect(84, -3, 103, 103));

    // A sample distance above 100 pixels counts as 100.
    e.size = 250;
    e.Prepare(MatIdentity());
    EXPECT_EQ(e.Distance(), 100.0f);

    // No visible fill: nothing read, even with shifted parts in view.
    CRect none;
    e.Clip(none, rshape, CRect(100, 0, 200, 100));
    EXPECT_TRUE(e.region.IsRectEmpty());
    EXPECT_TRUE(none.IsRectEmpty());
    // Off: nothing read.
    FiEmboss off;
    CRect r2(0, 0, 10, 10);
    // A block that was never enabled leaves both the region and the caller's rclip untouched.
    off.Clip(r2, rshape, CRect(0, 0, 100, 100));
    EXPECT_TRUE(off.region.IsRectEmpty());
    EXPECT_EQ(r2, CRect(0, 0, 10, 10));
}

TEST(FiEmboss, HeightTables) {
    int32_t t[256];
    FiEmboss e;
    e.contour = 0;
    e.Heights(t, 1);
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[255], 255);
    // The linear table stays close to the identity ramp, so entry 51 is within 1 of 51.
    EXPECT_NEAR(t[51], 51, 1);
    for (int i = 1; i < 256; ++i)
        ASSERT_GE(t[i], t[i - 1]) << i;

    // "U-shape": high at both ends, low in the middle.
    e.contour = 3;
    e.Heights(t, 1);
    EXPECT_EQ(t[0], 255);
    EXPECT_EQ(t[255], 255);
    EXPECT_LT(t[128], 5);

    // Depth and object opacity scale it; a depth above 255 leaves 0..255.
    e.contour = 0;
    e.depth = 382.5f;
    e.Heights(t, 0.5f);
    // 255 × 382.5 / 255 × 0.5 = 191.25 gives 191, and with opacity 1 the value 382.5 gives 382:
    // the fraction is dropped.
    EXPECT_EQ(t[255], 191);
    e.Heights(t, 1);
    EXPECT_EQ(t[255], 382);

    // Values outside 0..7 use the linear table.
    int32_t lin[256];
    e.contour = 0;
    e.Heights(lin, 1);
    // Even the largest unsigned value falls back to the linear table.
    for (uint32_t c : {8u, 100u, 0xFFFFFFFFu}) {
        e.contour = c;
        e.Heights(t, 1);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(t[i], lin[i]) << c << " " << i;
    }

    // Every contour starts and ends at its first and last control point.
    const int32_t ends[8][2] = {{0, 255}, {0, 255}, {0, 255}, {255, 255},
                                {255, 255}, {0, 255}, {0, 255}, {0, 255}};
    // Depth goes back to 255, so the end entries equal the contours' control values unscaled.
    e.depth = 255;
    for (uint32_t c = 0; c < 8; ++c) {
        e.contour = c;
        e.Heights(t, 1);
        EXPECT_EQ(t[0], ends[c][0]) << c;
        EXPECT_EQ(t[255], ends[c][1]) << c;
    }
}

TEST_F(EffectTest, EmbossLightsOneSideAndDarkensTheOtherInsideOnly) {
    EffectScene sc(20, 20, 80, 80);
    FiEmboss e;
    e.enable = 1;
    e.contour = 0;
    e.size = 2;
    e.soften = 2;
    e.angle = 0;
    e.Prepare(MatIdentity());
    // Clip must come before Fill, since Fill builds the mask over the rclip that Clip widened.
    e.Clip(sc.rclip, sc.rshape, sc.view);
    sc.Fill(0xFF808080);
    e.Render(sc.gimg, sc.ai, sc.rclip, CPoint(0, 0), 1);
    // Columns 21 and 78 lie just inside the square's edges at 20 and 80, where the heights slope;
    // column 50 is in the flat middle.
    const uint32_t left = sc.At(21, 50), right = sc.At(78, 50), centre = sc.At(50, 50);
    EXPECT_EQ(centre, 0xFF808080u) << "flat heights leave the middle alone";
    EXPECT_NE(RedOf(left), 0x80u);
    EXPECT_NE(RedOf(right), 0x80u);
    EXPECT_TRUE((RedOf(left) > 0x80) != (RedOf(right) > 0x80)) << "one side lit, the other shaded";
    EXPECT_EQ(AlphaOf(left), 255u);
    EXPECT_EQ(AlphaOf(right), 255u);
    // The cache starts transparent, so pixels outside the square stay 0 after the emboss.
    EXPECT_EQ(sc.At(19, 50), 0u) << "nothing where nothing was drawn";
    EXPECT_EQ(sc.At(81, 50), 0u);

    // The opposite light direction swaps the sides.
    EffectScene sw(20, 20, 80, 80);
    // An angle of π lights from the opposite side, so the lit and shaded sides swap with the first
    // render.
    e.angle = kBlockPi;
    e.Prepare(MatIdentity());
    e.Clip(sw.rclip, sw.rshape, sw.view);
    sw.Fill(0xFF808080);
    e.Render(sw.gimg, sw.ai, sw.rclip, CPoint(0, 0), 1);
    EXPECT_EQ(RedOf(sw.At(21, 50)) > 0x80, RedOf(right) > 0x80);
    EXPECT_EQ(RedOf(sw.At(78, 50)) > 0x80, RedOf(left) > 0x80);

    // Off: unchanged.
    EffectScene off(20, 20, 80, 80);
    FiEmboss o;
    // o is never enabled or prepared, so its Clip and Render must leave the filled grey unchanged.
    o.Clip(off.rclip, off.rshape, off.view);
    off.Fill(0xFF808080);
    o.Render(off.gimg, off.ai, off.rclip, CPoint(0, 0), 1);
    EXPECT_EQ(off.At(21, 50), 0xFF808080u);
}

} // namespace
