#include "scene/FiInGlow.h"
#include "scene/FiFrame.h"
#include "scene/FiOutGlow.h"

#include "graphics/KxAlpha.h"
#include "graphics/OutlineTestUtil.h"
#include "support/OutlineReference.h"
#include "support/ReportRecorder.h"

#include "BlockRecord.h"
#include "EffectScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

std::vector<Pt> Reversed(std::vector<Pt> pts) {
    std::reverse(pts.begin(), pts.end());
    return pts;
}

TEST(FiGlow, Defaults) {
    FiOutGlow o;
    EXPECT_EQ(o.enable, 0u);
    EXPECT_EQ(o.color, (HlsColor{0, 240, 120}));
    EXPECT_EQ(o.opacity, 0.75f);
    EXPECT_EQ(o.size, 5.0f);
    EXPECT_EQ(o.spread, 0.0f);
    FiInGlow i;
    EXPECT_EQ(i.enable, 0u);
    EXPECT_EQ(i.color, (HlsColor{0, 120, 240}));
    EXPECT_EQ(i.opacity, 0.75f);
    EXPECT_EQ(i.size, 1.0f);
    EXPECT_EQ(i.choke, 50.0f);
    EXPECT_EQ(i.style, 0u);
}

TEST(FiGlow, PropertyUnitsAndRounding) {
    struct Case {
        const char* word;
        PropValue written;
        float FiOutGlow::*field;
        float stored;
        PropValue readBack;
    } outCases[] = {
        {"size", 20, &FiOutGlow::size, 5.0f, 20},
        {"Size", 3, &FiOutGlow::size, 0.75f, 3},
        {"opacity", 75, &FiOutGlow::opacity, 0.75f, 75},
        {"SPREAD", 50, &FiOutGlow::spread, 50.0f, 50},
    };
    for (const Case& c : outCases) {
        FiOutGlow g;
        g.SetProp(c.word, c.written);
        EXPECT_EQ(g.*c.field, c.stored) << c.word << " " << c.written;
        PropValue v = -999;
        EXPECT_EQ(g.GetProp(c.word, v), 0);
        EXPECT_EQ(v, c.readBack) << c.word;
    }
    // The outer glow refreshes its view size only at the next prepare.
    FiOutGlow g;
    g.size_ = 7;
    g.SetProp("size", 4);
    EXPECT_EQ(g.size_, 7.0f);

    struct InCase {
        const char* word;
        PropValue written;
        PropValue readBack;
    } inCases[] = {{"size", 9, 9}, {"choke", 30, 30}, {"Style", 1, 1}, {"opacity", 40, 40}, {"enable", 1, 1}};
    for (const InCase& c : inCases) {
        FiInGlow i;
        i.SetProp(c.word, c.written);
        PropValue v = -999;
        i.GetProp(c.word, v);
        EXPECT_EQ(v, c.readBack) << c.word;
    }
    // The inner glow copies its size into the view size at once.
    FiInGlow i;
    i.SetProp("size", 10);
    EXPECT_EQ(i.size, 2.5f);
    EXPECT_EQ(i.size_, 2.5f);
    // Halves away from zero.
    i.size = 0.625f; // 2.5
    i.choke = -0.5f;
    PropValue v = 0;
    i.GetProp("size", v);
    EXPECT_EQ(v, 3);
    i.GetProp("choke", v);
    EXPECT_EQ(v, -1);
    const HlsColor c{80, 240, 120};
    i.SetProp("COLOR", PropFromPtr(&c));
    EXPECT_EQ(i.color, c);
    i.GetProp("color", v);
    EXPECT_EQ(PropToPtr<const HlsColor>(v), &i.color);
}

TEST(FiGlow, CopyCompareAndRecords) {
    FiOutGlow a;
    a.enable = 1;
    a.color = {1, 2, 3};
    a.opacity = 0.5f;
    a.size = 4;
    a.spread = 10;
    a.size_ = 99;
    FiOutGlow b;
    b.CopyFrom(a);
    EXPECT_EQ(b.IsEqual(a), 1);
    EXPECT_EQ(b.size_, 5.0f);
    auto bytes = ArchiveBytes([&](CArchive& ar) { a.Write(ar); });
    EXPECT_EQ(bytes.size(), 4u * 8);
    FiOutGlow r;
    EXPECT_EQ(ReadBlock(r, bytes), 1);
    EXPECT_EQ(r.IsEqual(a), 1);
    const std::function<void(FiOutGlow&)> outChanges[] = {
        [](FiOutGlow& g) { g.enable = 0; },     [](FiOutGlow& g) { g.color.l = 0; },
        [](FiOutGlow& g) { g.opacity = 0.4f; }, [](FiOutGlow& g) { g.size = 3; },
        [](FiOutGlow& g) { g.spread = 11; },
    };
    for (size_t k = 0; k < std::size(outChanges); ++k) {
        FiOutGlow c;
        c.CopyFrom(a);
        outChanges[k](c);
        EXPECT_EQ(c.IsEqual(a), 0) << k;
    }

    FiInGlow ia;
    ia.enable = 1;
    ia.color = {5, 6, 7};
    ia.opacity = 0.2f;
    ia.size = 3;
    ia.choke = 80;
    ia.style = 1;
    auto ibytes = ArchiveBytes([&](CArchive& ar) { ia.Write(ar); });
    EXPECT_EQ(ibytes.size(), 4u * 9);
    FiInGlow ir;
    EXPECT_EQ(ReadBlock(ir, ibytes), 1);
    EXPECT_EQ(ir.IsEqual(ia), 1);
    const std::function<void(FiInGlow&)> inChanges[] = {
        [](FiInGlow& g) { g.enable = 0; },     [](FiInGlow& g) { g.color.h = 0; },
        [](FiInGlow& g) { g.opacity = 0.3f; }, [](FiInGlow& g) { g.size = 2; },
        [](FiInGlow& g) { g.choke = 79; },     [](FiInGlow& g) { g.style = 0; },
    };
    for (size_t k = 0; k < std::size(inChanges); ++k) {
        FiInGlow c;
        c.CopyFrom(ia);
        inChanges[k](c);
        EXPECT_EQ(c.IsEqual(ia), 0) << k;
    }

    // Newer versions refused; opacity, spread and choke brought into range;
    // values that are not numbers refused.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        uint32_t version;
        float opacity, amount;
        int ok;
        float wantOpacity, wantAmount;
    } cases[] = {
        {1, 0.5f, 50, 1, 0.5f, 50}, {2, 0.5f, 50, 0, 0, 0}, {1, 2, 250, 1, 1, 100},
        {1, -2, -1, 1, 0, 0},       {1, nan, 50, 0, 0, 0},  {1, 0.5f, nan, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto og = ArchiveBytes([&](CArchive& ar) {
            ar << c.version << uint32_t(1) << 0.0f << 0.0f << 0.0f << c.opacity << 5.0f << c.amount;
        });
        FiOutGlow o;
        ASSERT_EQ(ReadBlock(o, og), c.ok) << c.version << " " << c.opacity << " " << c.amount;
        auto ig = ArchiveBytes([&](CArchive& ar) {
            ar << c.version << uint32_t(1) << 0.0f << 0.0f << 0.0f << c.opacity << 5.0f << c.amount << uint32_t(1);
        });
        FiInGlow i;
        ASSERT_EQ(ReadBlock(i, ig), c.ok) << c.version << " " << c.opacity << " " << c.amount;
        if (!c.ok) continue;
        EXPECT_EQ(o.opacity, c.wantOpacity);
        EXPECT_EQ(o.spread, c.wantAmount);
        EXPECT_EQ(i.opacity, c.wantOpacity);
        EXPECT_EQ(i.choke, c.wantAmount);
    }
}

TEST_F(EffectTest, OuterGlowSpreadWidensTheOutlineWithTheObject) {
    // The unit box carried to 200 pixels: spread 50 widens by 200 x 10 = 2000
    // 26.6 units, 31.25 pixels.
    EffectScene sc(100, 100, 300, 300, 400, 400);
    struct Case {
        float spread, size;
        int32_t lo, hi; // growth beyond the shape's pixel box, left/top and right/bottom
    } cases[] = {
        {0, 0, 0, 0},          // the glow starts at the outline itself
        {50, 0, 31, 31},       // widened by 31.25 pixels
        {50, 2, 31 + 6, 31 + 6}, // and the blur margin 3 r
        {80, 0, 50, 50},
        {100, 0, 62, 63},      // 62.5: halves rounded away from zero
        {250, 0, 62, 63},      // spread clamped to 100
        {-40, 0, 0, 0},        // and to 0
    };
    for (const Case& c : cases) {
        FiOutGlow g;
        g.enable = 1;
        g.spread = c.spread;
        g.size = c.size;
        CRect R = sc.rshape;
        g.Prepare(MatIdentity(), MatScale(200), sc.ol, R);
        CRect want = sc.rshape;
        want.InflateRect(c.lo, c.lo, c.hi, c.hi);
        EXPECT_EQ(g.rcont, want) << c.spread << " " << c.size;
        EXPECT_EQ(R, want);
    }

    // Off: no outline, no extent.
    FiOutGlow off;
    CRect R = sc.rshape;
    off.Prepare(MatIdentity(), MatScale(200), sc.ol, R);
    EXPECT_TRUE(off.ol.IsEmpty());
    EXPECT_EQ(R, sc.rshape);
}

TEST_F(EffectTest, OuterGlowShowsOnlyOutsideTheShape) {
    for (float spread : {0.0f, 50.0f}) {
        EffectScene sc(30, 30, 70, 70);
        FiOutGlow g;
        g.enable = 1;
        g.opacity = 1;
        g.size = 2;
        g.spread = spread;
        g.color = {160, 240, 120}; // blue
        CRect R = sc.rshape;
        g.Prepare(MatIdentity(), MatScale(40), sc.ol, R);
        g.Clip(sc.view);
        const CRect rclip = sc.rclip;
        sc.Fill(0xFFFF0000);
        EXPECT_EQ(sc.rclip, rclip) << "the glow leaves the mask rectangle alone";
        g.Render(sc.gimg, 1, CPoint(0, 0));
        EXPECT_EQ(sc.At(50, 50), 0xFFFF0000u);
        EXPECT_EQ(sc.At(30, 50), 0xFFFF0000u);
        EXPECT_EQ(sc.At(69, 69), 0xFFFF0000u);
        const uint32_t near = sc.At(71, 50);
        EXPECT_GT(AlphaOf(near), 32u) << spread;
        EXPECT_EQ(RedOf(near), 0u);
        EXPECT_GT(BlueOf(near), 0u);
        EXPECT_EQ(sc.At(95, 50), 0u);
        EXPECT_EQ(sc.At(5, 5), 0u);
        // The spread reaches further: 40 x 10 / 64 = 6.25 pixels wider.
        if (spread > 0) {
            EXPECT_GT(AlphaOf(sc.At(74, 50)), 200u);
        } else {
            EXPECT_LT(AlphaOf(sc.At(74, 50)), 64u);
        }
    }
}

// The spread's mask is the shape's fill together with the points within
// the spread's radius of its contours, pixel for pixel as an independent
// rasterization draws them: across a frame wider than the band, round a
// hole wider than it, into a notch narrower than it and along a contour
// turning the other way from the band.
TEST_F(EffectTest, OuterGlowSpreadCoversTheFillAndTheBandAsTheReferenceDoes) {
    constexpr int kSize = 160;
    constexpr double kRadius = 10; // spread 50 at 64 units a pixel
    const std::vector<Pt> notched = {{1280, 1280}, {1280, 8960}, {4800, 8960}, {5000, 5000},
                                     {5200, 8960}, {8960, 8960}, {8960, 1280}};
    const struct {
        const char* name;
        Contours contours;
    } cases[] = {
        {"a frame round a hole", {Square(1280, 1280, 7680), Reversed(Square(3200, 3200, 3840))}},
        {"a notch", {notched}},
        // Its fill winds against the band: drawn together they would cancel.
        {"a square turning the other way", {Reversed(Square(1280, 1280, 7680))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KxOutline src;
        MakeOutline(src, c.contours);
        FiOutGlow g;
        g.enable = 1;
        g.spread = 50;
        CRect R;
        g.Prepare(MatIdentity(), MatScale(64), src, R);
        ASSERT_FALSE(g.ol.IsEmpty());
        KxAlpha mask;
        ASSERT_NE(mask.Init(kSize, kSize), nullptr);
        std::fill_n(mask.data, kSize * kSize, uint8_t{0});
        g.Cover(mask, CPoint(0, 0));
        RefRaster ref;
        ref.Sample(FlattenOutline(
                       src, [](const FT_Vector& p) { return RefPoint{p.x / 64.0, p.y / 64.0}; }, 0.02),
                   0, 0, kSize, kSize, kRadius + 2 * kRefEdge);
        const RefMisses misses = SpreadMisses(mask.data, ref, kRadius);
        EXPECT_EQ(misses.count, 0) << misses;
    }
}

TEST_F(EffectTest, OuterGlowKeepsThePreparedRectangleAcrossViews) {
    EffectScene sc(30, 30, 70, 70);
    FiOutGlow g;
    g.enable = 1;
    g.size = 2;
    CRect R;
    g.Prepare(MatIdentity(), MatScale(40), sc.ol, R);
    const CRect prepared = g.rcont;
    // Scrolled away, then back without a new prepare (the shape's cache kept
    // its geometry): the glow comes back whole.
    g.Clip(CRect(500, 500, 600, 600));
    EXPECT_TRUE(g.rglow.IsRectEmpty());
    EXPECT_EQ(g.rcont, prepared);
    g.Clip(CRect(0, 0, 50, 100));
    EXPECT_EQ(g.rglow, CRect(prepared.left, prepared.top, 54, prepared.bottom));
    g.Clip(sc.view);
    EXPECT_EQ(g.rglow, prepared);

    // A visible part narrower than three times the radius draws nothing.
    g.Clip(CRect(prepared.right + 2, 0, 200, 100)); // 4 pixels of view growth: 2 n
    EXPECT_TRUE(g.rglow.IsRectEmpty());
}

TEST_F(EffectTest, InnerGlowLightsTheEdgeOrTheCentreInsideOnly) {
    for (uint32_t style : {0u, 1u}) {
        EffectScene sc(20, 20, 80, 80);
        FiInGlow g;
        g.enable = 1;
        g.opacity = 1;
        g.size = 8;
        g.choke = 0;
        g.style = style;
        g.color = {80, 240, 120}; // green
        g.Prepare(MatIdentity());
        g.Clip(sc.rclip, sc.rshape, sc.view);
        sc.Fill(0xFFFF0000);
        g.Render(sc.gimg, sc.ai, sc.rclip, CPoint(0, 0), 1);
        const uint32_t edge = sc.At(20, 50), centre = sc.At(50, 50);
        if (style == 0) { // "Edge": light along the rim, none in the middle
            EXPECT_GT(GreenOf(edge), 100u);
            EXPECT_EQ(centre, 0xFFFF0000u);
        } else { // "Center": full light in the middle, fading to the rim
            EXPECT_GE(GreenOf(centre), 250u);
            EXPECT_LT(GreenOf(edge), 200u);
        }
        EXPECT_EQ(AlphaOf(edge), 255u);
        EXPECT_EQ(AlphaOf(centre), 255u);
        EXPECT_EQ(sc.At(19, 50), 0u) << "nothing outside the shape";
        EXPECT_EQ(sc.At(85, 50), 0u);
        EXPECT_EQ(sc.At(2, 2), 0u);
    }

    // Disabled: nothing.
    EffectScene sc(20, 20, 80, 80);
    FiInGlow g;
    g.size = 8;
    g.Prepare(MatIdentity());
    g.Clip(sc.rclip, sc.rshape, sc.view);
    EXPECT_TRUE(g.region.IsRectEmpty());
    sc.Fill(0xFFFF0000);
    g.Render(sc.gimg, sc.ai, sc.rclip, CPoint(0, 0), 1);
    EXPECT_EQ(sc.At(20, 50), 0xFFFF0000u);
}

TEST(FiGlow, InnerGlowRegionFollowsTheView) {
    FiInGlow g;
    g.enable = 1;
    g.size = 2;
    g.Prepare(MatScale(2)); // radius 4: n 4, grown by 12
    const CRect rshape(0, 0, 100, 100);
    CRect rclip(40, 40, 60, 60);
    g.Clip(rclip, rshape, CRect(50, 50, 70, 70));
    EXPECT_EQ(rclip, CRect(38, 38, 82, 82));
    EXPECT_EQ(g.region, CRect(26, 26, 94, 94));

    // No visible fill: nothing read.
    CRect none;
    g.Clip(none, rshape, CRect(50, 50, 70, 70));
    EXPECT_TRUE(g.region.IsRectEmpty());
    EXPECT_TRUE(none.IsRectEmpty());
}

} // namespace
