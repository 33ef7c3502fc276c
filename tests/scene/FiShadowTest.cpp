/*
 * Checks the drop shadow (FiOutShad) and inner shadow (FiInShad) effects: their defaults, property
 * words and units, copy and compare, record reading with its refusals and clamps, the
 * view-dependent shift and blur radius, how bounds and clip regions grow, and the pixels they
 * render. The plain tests set FiShadow fields directly. The EffectTest ones use an EffectScene,
 * which provides a shape rectangle (20, 20, 60, 60), a clip, a view, an image and an alpha mask.
 * Each rendering case calls Prepare first to compute the view-scaled values, then Clip to pick the
 * region to read, then Fill to paint the shape, then Render.
 */
#include "scene/FiInShad.h"
#include "scene/FiFrame.h"
#include "scene/FiOutShad.h"

#include "support/ReportRecorder.h"

#include "BlockRecord.h"
#include "EffectScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// Angles are kept in radians: 0.5235988 is pi/6 (30 degrees) for the drop shadow and 0.7853982 is
// pi/4 (45 degrees) for the inner one.
TEST(FiShadow, Defaults) {
    FiOutShad o;
    EXPECT_EQ(o.enable, 0u);
    EXPECT_EQ(o.color, (HlsColor{0, 0, 0}));
    EXPECT_EQ(o.opacity, 0.3f);
    EXPECT_EQ(o.size, 2.0f);
    EXPECT_EQ(o.spread, 0.0f);
    EXPECT_EQ(o.distance, 3.0f);
    EXPECT_EQ(o.angle, 0.5235988f);
    FiInShad i;
    EXPECT_EQ(i.enable, 0u);
    EXPECT_EQ(i.opacity, 0.5f);
    EXPECT_EQ(i.size, 1.0f);
    EXPECT_EQ(i.spread, 50.0f);
    EXPECT_EQ(i.distance, 2.0f);
    EXPECT_EQ(i.angle, 0.7853982f);
}

// Property words are matched without regard to case ("SIZE", "Distance"). Size is stored as a
// quarter of the written value (10 -> 2.5, 9 -> 2.25) and read back times four. Opacity is a
// percentage (30 -> 0.3). Spread and distance are stored as written. The angle is written in
// degrees and stored in radians (90 -> pi/2).
TEST(FiShadow, PropertyUnitsAndRounding) {
    struct Case {
        const char* word;
        PropValue written;
        float FiShadow::*field;
        float stored;
        PropValue readBack;
    } outCases[] = {
        {"size", 10, &FiShadow::size, 2.5f, 10},
        {"SIZE", 9, &FiShadow::size, 2.25f, 9},
        {"opacity", 30, &FiShadow::opacity, 0.3f, 30},
        {"spread", 40, &FiShadow::spread, 40.0f, 40},
        {"Distance", 12, &FiShadow::distance, 12.0f, 12},
        {"angle", 90, &FiShadow::angle, 1.5707964f, 90},
        {"angle", 360, &FiShadow::angle, 6.2831855f, 360},
    };
    for (const Case& c : outCases) {
        FiOutShad s;
        s.SetProp(c.word, c.written);
        EXPECT_EQ(s.*c.field, c.stored) << c.word << " " << c.written;
        // The sentinel -999 makes a GetProp that left v untouched fail the read-back check.
        PropValue v = -999;
        // GetProp answers with the enable flag, which is still 0 on a fresh shadow.
        EXPECT_EQ(s.GetProp(c.word, v), 0);
        EXPECT_EQ(v, c.readBack) << c.word << " " << c.written;
    }

    // The fourth number is spread for the drop shadow, choke for the inner one.
    FiInShad in;
    // On the inner shadow "spread" is ignored and only "Choke" reaches the spread field. The drop
    // shadow ignores "choke" instead.
    in.SetProp("spread", 10);
    EXPECT_EQ(in.spread, 50.0f);
    in.SetProp("Choke", 10);
    EXPECT_EQ(in.spread, 10.0f);
    FiOutShad out;
    out.SetProp("choke", 10);
    EXPECT_EQ(out.spread, 0.0f);

    // Halves away from zero.
    FiOutShad h;
    // A stored size of 1.125 reads back as 4.5, which rounds to 5. A distance of -2.5 rounds to
    // -3.
    h.size = 1.125f; // 4.5
    h.distance = -2.5f;
    PropValue v = 0;
    h.GetProp("size", v);
    EXPECT_EQ(v, 5);
    h.GetProp("distance", v);
    EXPECT_EQ(v, -3);

    // Writes refresh the view-scaled values at once.
    FiInShad w;
    // Zeroing the view-scaled copies shows that SetProp alone rebuilds them. At the identity scale
    // they equal the style fields: size 1, angle pi/4, distance 2.
    w.size_ = w.angle_ = w.distance_ = 0;
    w.SetProp("opacity", 20);
    EXPECT_EQ(w.size_, 1.0f);
    EXPECT_EQ(w.angle_, 0.7853982f);
    EXPECT_EQ(w.distance_, 2.0f);

    // The enable flag is the answer; the colour travels by address.
    w.SetProp("enable", 1);
    EXPECT_EQ(w.GetProp("opacity", v), 1);
    // The colour crosses the property interface as a pointer. GetProp hands out the member's own
    // address, and SetProp copies from the pointed-to colour.
    w.GetProp("color", v);
    EXPECT_EQ(PropToPtr<const HlsColor>(v), &w.color);
    const HlsColor blue{160, 240, 120};
    w.SetProp("color", PropFromPtr(&blue));
    EXPECT_EQ(w.color, blue);
}

TEST(FiShadow, CopyAndCompareCoverTheStyleFieldsOnly) {
    FiOutShad a;
    a.enable = 1;
    a.color = {40, 200, 100};
    a.opacity = 0.6f;
    a.size = 3;
    a.spread = 20;
    a.distance = 7;
    a.angle = 1;
    // Prepare at zoom 2 gives a view-scaled values of its own. The copy check below then shows
    // that CopyFrom leaves b's run-time size_ (its default of 2) alone.
    a.Prepare(MatScale(2), a.region, CRect(0, 0, 10, 10));
    FiOutShad b;
    b.CopyFrom(a);
    EXPECT_EQ(b.IsEqual(a), 1);
    EXPECT_EQ(b.size_, 2.0f); // run-time values stay
    // Each lambda changes exactly one of the seven style fields of a fresh copy. IsEqual must
    // answer 0 for every one, so all seven take part in the comparison.
    const std::function<void(FiShadow&)> changes[] = {
        [](FiShadow& s) { s.enable = 0; },       [](FiShadow& s) { s.color.s = 0; },
        [](FiShadow& s) { s.opacity = 0.5f; },   [](FiShadow& s) { s.size = 2; },
        [](FiShadow& s) { s.spread = 21; },      [](FiShadow& s) { s.distance = 6; },
        [](FiShadow& s) { s.angle = 0.5f; },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        FiOutShad c;
        c.CopyFrom(a);
        changes[i](c);
        EXPECT_EQ(c.IsEqual(a), 0) << i;
    }
}

TEST(FiShadow, RecordRoundTripRefusalsAndClamps) {
    FiInShad a;
    a.enable = 1;
    a.color = {10, 20, 30};
    a.opacity = 0.4f;
    a.size = 1.5f;
    a.spread = 70;
    a.distance = 9;
    a.angle = -1;
    // ArchiveBytes collects what Write puts into an archive, and Write answers 1 on success.
    auto bytes = ArchiveBytes([&](CArchive& ar) { EXPECT_EQ(a.Write(ar), 1); });
    // Ten 4-byte values, in the order the raw cases below write them: version, enable, three zero
    // floats, opacity, size, spread, distance and angle.
    EXPECT_EQ(bytes.size(), 4u * 10);
    FiInShad b;
    // left starts at 1, so reading it back as 0 shows that ReadBlock consumed every byte.
    uint64_t left = 1;
    EXPECT_EQ(ReadBlock(b, bytes, &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(b.IsEqual(a), 1);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Only version 1 is accepted. Opacity is clamped to [0, 1] and spread to [0, 100]; for example
    // 1.5 and 150 become 1 and 100, and -1 and -5 become 0 and 0. A NaN opacity or distance
    // refuses the whole record.
    struct Case {
        uint32_t version;
        float opacity, spread, distance;
        int ok;
        float wantOpacity, wantSpread;
    } cases[] = {
        {1, 0.5f, 50, 3, 1, 0.5f, 50}, {2, 0.5f, 50, 3, 0, 0, 0},   {1, 1.5f, 150, 3, 1, 1, 100},
        {1, -1, -5, 3, 1, 0, 0},       {1, nan, 50, 3, 0, 0, 0},    {1, 0.5f, 50, nan, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto raw = ArchiveBytes([&](CArchive& ar) {
            ar << c.version << uint32_t(1) << 0.0f << 0.0f << 0.0f << c.opacity << 2.0f << c.spread << c.distance
               << 0.5f;
        });
        // Both shadows share the record layout, so these raw records are read into a drop shadow.
        FiOutShad s;
        ASSERT_EQ(ReadBlock(s, raw), c.ok) << c.version << " " << c.opacity << " " << c.spread;
        if (!c.ok) continue;
        EXPECT_EQ(s.opacity, c.wantOpacity);
        EXPECT_EQ(s.spread, c.wantSpread);
    }
}

// The shift is distance times (cos, sin) of the angle, scaled by the zoom and rounded. For example
// 3 at 30 degrees gives (2.598, 1.5), which rounds to (3, 2), and at zoom 2 it gives (5.196, 3),
// which rounds to (5, 3). The radius is size times zoom. Both are clamped to 100 after the zoom:
// 60 times 4 gives a shift of -100, and 30 times 4 = 120 gives a radius of 100.
TEST(FiShadow, ShiftAndRadiusFollowTheViewAndClampTo100) {
    struct Case {
        float distance, angleDeg, size, zoom;
        CPoint shift;
        float radius;
    } cases[] = {
        {3, 30, 2, 1, {3, 2}, 2},          // the default: (2.6, 1.5) rounded
        {3, 30, 2, 2, {5, 3}, 4},          // zoom 2: (5.2, 3)
        {250, 0, 2, 1, {100, 0}, 2},       // the distance is clamped to 100
        {10, 90, 300, 1, {0, 10}, 100},    // and the blur radius
        {60, 180, 30, 4, {-100, 0}, 100},  // after the zoom
        {0, 45, 0, 1, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        FiOutShad s;
        s.distance = c.distance;
        s.angle = c.angleDeg * kBlockPi / 180;
        s.size = c.size;
        CRect R;
        s.Prepare(MatScale(c.zoom), R, CRect(0, 0, 10, 10));
        EXPECT_EQ(s.Shift(), c.shift) << c.distance << " " << c.angleDeg << " " << c.zoom;
        EXPECT_EQ(s.Radius(), c.radius) << c.size << " " << c.zoom;
    }

    // A mirrored view turns the shift with it.
    FiInShad m;
    // The inner shadow's Prepare takes only the matrix. Its default distance 2 at 45 degrees gives
    // (1.414, 1.414), which rounds to (1, 1), and the flipped y axis turns that into (1, -1).
    m.Prepare(MatScaleXY(1, -1));
    EXPECT_EQ(m.Shift(), CPoint(1, -1));
}

TEST(FiShadow, DropShadowGrowsTheBoundsByTwoStepsAroundTheShiftedBox) {
    const CRect rshape(10, 10, 50, 50);
    FiOutShad s;
    s.distance = 10;
    s.angle = 0;
    s.size = 2;
    CRect R = rshape;
    s.Prepare(MatIdentity(), R, rshape);
    EXPECT_EQ(R, rshape); // off: only rshape
    s.enable = 1;
    // Shifting rshape by (10, 0) gives (20, 10, 60, 50). Growing that by 4 gives (16, 6, 64, 54),
    // and its union with rshape is (10, 6, 64, 54).
    s.Prepare(MatIdentity(), R, rshape);
    EXPECT_EQ(R, CRect(10, 6, 64, 54)); // (20, 10, 60, 50) grown by 2 n = 4

    // The clip region is grown by 3 n and reaches past the bounds.
    CRect rclip;
    // With the whole shape in view, the empty rclip becomes rshape, and the shadow's region
    // becomes rshape grown by 6 on every side.
    s.Clip(rclip, rshape, CRect(0, 0, 100, 100));
    EXPECT_EQ(rclip, rshape);
    EXPECT_EQ(s.region, CRect(4, 4, 56, 56));

    // Only the part whose shifted copy reaches the view (grown by 3 n) is read.
    rclip.SetRectEmpty();
    // Shape column 38 lands at 48 after the shift of 10, and grown by 6 it just reaches the view's
    // left edge at 54. Columns left of 38 fall short.
    s.Clip(rclip, rshape, CRect(54, 0, 100, 100));
    EXPECT_EQ(rclip, CRect(38, 10, 50, 50));
    // Out of sight: nothing read, nothing reported.
    ReportRecorder rec;
    rclip.SetRectEmpty();
    // The region is left empty, and the ReportRecorder shows that no empty-region report is raised
    // on the way.
    s.Clip(rclip, rshape, CRect(200, 0, 300, 100));
    EXPECT_TRUE(s.region.IsRectEmpty());
    EXPECT_TRUE(rclip.IsRectEmpty());
    EXPECT_TRUE(rec.reports().empty());

    // The inner shadow reads nothing when the fill is out of sight.
    FiInShad in;
    in.enable = 1;
    rclip.SetRectEmpty();
    in.Clip(rclip, rshape, CRect(0, 0, 100, 100));
    EXPECT_TRUE(in.region.IsRectEmpty());
}

TEST_F(EffectTest, DropShadowIsShiftedBehindTheShapeInItsColour) {
    struct Case {
        float opacity, objOpacity;
        uint32_t under; // in the shadow, beside the shape
    } cases[] = {
        {1, 1, 0xFF0000FF},
        {0.5f, 1, 0x7F00007F},
        {1, 0.5f, 0x7F00007F},
    };
    for (const Case& c : cases) {
        // The shape covers x and y from 20 to 60. A shift of 10 downward puts the hard-edged
        // shadow (size 0) over y from 30 to 70.
        EffectScene sc(20, 20, 60, 60);
        FiOutShad s;
        s.enable = 1;
        s.color = {160, 240, 120}; // blue
        s.opacity = c.opacity;
        s.size = 0;
        s.distance = 10;
        // With y growing downward, pi/2 points the shift straight down.
        s.angle = kBlockPi / 2; // down
        CRect R = sc.rshape;
        s.Prepare(MatIdentity(), R, sc.rshape);
        s.Clip(sc.rclip, sc.rshape, sc.view);
        // Fill paints the shape before Render. The shadow goes in behind it, so pixel (40, 40)
        // keeps the fill's red.
        sc.Fill(0xFFFF0000);
        s.Render(sc.gimg, sc.ai, sc.rclip, CPoint(0, 0), c.objOpacity);
        EXPECT_EQ(sc.At(40, 40), 0xFFFF0000u) << "the shape stays in front";
        // The shadow opacity and the object opacity multiply. Either one at 0.5 halves the
        // premultiplied blue to 0x7F00007F, so the check allows for rounding.
        EXPECT_TRUE(PixelNear(sc.At(40, 65), c.under)) << c.opacity << " " << c.objOpacity;
        EXPECT_TRUE(PixelNear(sc.At(21, 69), c.under));
        EXPECT_EQ(sc.At(40, 71), 0u) << "below the shifted shape";
        EXPECT_EQ(sc.At(15, 65), 0u) << "beside it";
        EXPECT_EQ(sc.At(40, 15), 0u) << "above the shape";
    }

    // With a blur the shadow fades over the edge of the shifted box.
    EffectScene sc(20, 20, 60, 60);
    FiOutShad s;
    s.enable = 1;
    s.opacity = 1;
    s.size = 3;
    s.distance = 10;
    s.angle = kBlockPi / 2;
    CRect R;
    // With size 3 the box's lower edge at 70 fades: y 61 is fully covered, y 70 is partial and
    // stronger above than below, and y 80 lies beyond the blur.
    s.Prepare(MatIdentity(), R, sc.rshape);
    s.Clip(sc.rclip, sc.rshape, sc.view);
    sc.Fill(0xFFFF0000);
    s.Render(sc.gimg, sc.ai, sc.rclip, CPoint(0, 0), 1);
    EXPECT_EQ(AlphaOf(sc.At(40, 61)), 255u);
    EXPECT_GT(AlphaOf(sc.At(40, 70)), 0u);
    EXPECT_LT(AlphaOf(sc.At(40, 70)), 255u);
    EXPECT_GT(AlphaOf(sc.At(40, 68)), AlphaOf(sc.At(40, 72)));
    EXPECT_EQ(sc.At(40, 80), 0u);
}

TEST_F(EffectTest, InnerShadowDarkensOnlyInsideOnTheSideAwayFromTheShift) {
    EffectScene sc(20, 20, 60, 60);
    FiInShad s;
    s.enable = 1;
    s.opacity = 1;
    s.size = 0;
    s.spread = 0;
    s.distance = 5;
    s.angle = 0; // to the right: the left rim is in shadow
    // The inner shadow defaults to black. A shift of 5 to the right leaves the left five columns
    // (20 to 24) of the shape uncovered by the moved mask, so those turn black while column 25
    // onward keeps the fill.
    s.Prepare(MatIdentity());
    s.Clip(sc.rclip, sc.rshape, sc.view);
    sc.Fill(0xFFFF0000);
    s.Render(sc.gimg, sc.ai, sc.rclip, CPoint(0, 0), 1);
    EXPECT_EQ(sc.At(20, 40), 0xFF000000u);
    EXPECT_EQ(sc.At(24, 40), 0xFF000000u);
    EXPECT_EQ(sc.At(25, 40), 0xFFFF0000u);
    EXPECT_EQ(sc.At(59, 40), 0xFFFF0000u);
    EXPECT_EQ(sc.At(19, 40), 0u) << "nothing outside the shape";
    EXPECT_EQ(sc.At(65, 40), 0u);
    EXPECT_EQ(sc.At(5, 5), 0u);

    // Disabled: nothing drawn whatever the other values.
    EffectScene off(20, 20, 60, 60);
    // With enable at 0, Clip and Render leave the filled shape exactly as it was.
    s.enable = 0;
    s.Clip(off.rclip, off.rshape, off.view);
    off.Fill(0xFFFF0000);
    s.Render(off.gimg, off.ai, off.rclip, CPoint(0, 0), 1);
    EXPECT_EQ(off.At(20, 40), 0xFFFF0000u);
}

TEST_F(EffectTest, InnerShadowWithoutShiftDarkensTheBlurredRim) {
    EffectScene sc(20, 20, 60, 60);
    FiInShad s;
    s.enable = 1;
    s.opacity = 1;
    s.size = 3;
    s.spread = 0;
    s.distance = 0;
    // With no shift, only the blur of 3 shades the rim. It darkens every edge but not the centre,
    // keeps alpha at 255, and adds nothing outside.
    s.Prepare(MatIdentity());
    s.Clip(sc.rclip, sc.rshape, sc.view);
    sc.Fill(0xFFFF0000);
    s.Render(sc.gimg, sc.ai, sc.rclip, CPoint(0, 0), 1);
    EXPECT_LT(RedOf(sc.At(20, 40)), 200u);
    EXPECT_LT(RedOf(sc.At(59, 40)), 200u);
    EXPECT_LT(RedOf(sc.At(40, 20)), 200u);
    EXPECT_EQ(sc.At(40, 40), 0xFFFF0000u);
    EXPECT_EQ(AlphaOf(sc.At(20, 40)), 255u);
    EXPECT_EQ(sc.At(19, 40), 0u);
}

} // namespace
