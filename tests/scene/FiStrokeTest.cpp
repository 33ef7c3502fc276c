/*
 * Checks FiStroke, the band drawn along a shape's outline: its defaults, property words and units,
 * copy and compare, record reading, the radius derived from the object's scale, the gradient end
 * points, and the rendered band for each style. Prepare takes the object matrix, the scene
 * outline, the bounds to grow and two fractions, and sets rcont, start and end. Render then draws
 * into an image whose origin may be offset from image space. The rendering cases use the
 * EffectScene from the shadow tests, with a 40-pixel square at (20, 20).
 */
#include "scene/FiStroke.h"
#include "scene/FiFrame.h"

#include "support/ReportRecorder.h"

#include "BlockRecord.h"
#include "EffectScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// The default gradient has two stops, the second being white ({0, 0, 240}). start and end lie at
// -0.5 and 0.5 on x, the two ends of the unit box.
TEST(FiStroke, Defaults) {
    FiStroke s;
    EXPECT_EQ(s.enable, 0u);
    EXPECT_EQ(s.style, 1u);
    EXPECT_EQ(s.fill, 0u);
    EXPECT_EQ(s.opacity, 1.0f);
    EXPECT_EQ(s.size, 5.0f);
    EXPECT_EQ(s.color, (HlsColor{0, 0, 0}));
    ASSERT_EQ(s.gd.colors.size(), 2u);
    EXPECT_EQ(s.gd.colors[1].colour, (HlsColor{0, 0, 240}));
    EXPECT_EQ(s.gangle, 0.0f);
    EXPECT_EQ(s.gscale, 1.0f);
    EXPECT_EQ(s.start, (Vec3{-0.5f, 0, 0}));
    EXPECT_EQ(s.end, (Vec3{0.5f, 0, 0}));
}

// Unlike the shadows, size is stored as written. Opacity and gscale are percentages (60 -> 0.6,
// 150 -> 1.5), and gangle is given in degrees and stored in radians. Property words ignore case.
TEST(FiStroke, PropertyUnitsAndRounding) {
    struct Case {
        const char* word;
        PropValue written;
        float FiStroke::*field;
        float stored;
        PropValue readBack;
    } cases[] = {
        {"size", 37, &FiStroke::size, 37.0f, 37},         {"opacity", 60, &FiStroke::opacity, 0.6f, 60},
        {"GAngle", 90, &FiStroke::gangle, 1.5707964f, 90}, {"gscale", 150, &FiStroke::gscale, 1.5f, 150},
    };
    for (const Case& c : cases) {
        FiStroke s;
        s.SetProp(c.word, c.written);
        EXPECT_EQ(s.*c.field, c.stored) << c.word;
        PropValue v = -999;
        EXPECT_EQ(s.GetProp(c.word, v), 0);
        EXPECT_EQ(v, c.readBack) << c.word;
    }
    FiStroke s;
    s.SetProp("enable", 1);
    s.SetProp("Style", 2);
    s.SetProp("fill", 1);
    PropValue v = 0;
    // The answer is the enable flag, which was set to 1 just above.
    EXPECT_EQ(s.GetProp("style", v), 1);
    EXPECT_EQ(v, 2);
    s.GetProp("FILL", v);
    EXPECT_EQ(v, 1);
    // Sizes round halves away from zero: 2.5 -> 3 and -2.5 -> -3.
    s.size = 2.5f;
    s.GetProp("size", v);
    EXPECT_EQ(v, 3);
    s.size = -2.5f;
    s.GetProp("size", v);
    EXPECT_EQ(v, -3);

    // The gradient travels by address. SetProp copies the pointed-to GradDef, and Differs answers
    // 0 when the two match.
    s.GetProp("gd", v);
    EXPECT_EQ(PropToPtr<const GradDef>(v), &s.gd);
    GradDef one;
    AddGradientStop(one, 0.5f, 1, {80, 240, 120});
    s.SetProp("gd", PropFromPtr(&one));
    EXPECT_EQ(GradDef::Differs(s.gd, one), 0);
    const HlsColor c{40, 240, 120};
    s.SetProp("color", PropFromPtr(&c));
    EXPECT_EQ(s.color, c);
}

TEST(FiStroke, CopyCompareAndRecords) {
    FiStroke a;
    a.enable = 1;
    a.style = 0;
    a.fill = 2;
    a.opacity = 0.8f;
    a.size = 12;
    a.color = {10, 20, 30};
    AddGradientStop(a.gd, 0.5f, 0.5f, {80, 240, 120});
    a.gangle = 0.4f;
    a.gscale = 1.25f;
    FiStroke b;
    b.CopyFrom(a);
    EXPECT_EQ(b.IsEqual(a), 1);
    // Each of the nine lambdas changes one field, including the gradient's smooth flag, and
    // IsEqual must then fail.
    const std::function<void(FiStroke&)> changes[] = {
        [](FiStroke& s) { s.enable = 0; },   [](FiStroke& s) { s.style = 1; },
        [](FiStroke& s) { s.fill = 1; },     [](FiStroke& s) { s.opacity = 0.7f; },
        [](FiStroke& s) { s.size = 11; },    [](FiStroke& s) { s.color.h = 11; },
        [](FiStroke& s) { s.gd.smooth = 0; }, [](FiStroke& s) { s.gangle = 0; },
        [](FiStroke& s) { s.gscale = 1; },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        FiStroke c;
        c.CopyFrom(a);
        changes[i](c);
        EXPECT_EQ(c.IsEqual(a), 0) << i;
    }

    auto bytes = ArchiveBytes([&](CArchive& ar) { EXPECT_EQ(a.Write(ar), 1); });
    FiStroke r;
    // Starting at 1 and ending at 0 shows that the whole record was read.
    uint64_t left = 1;
    EXPECT_EQ(ReadBlock(r, bytes, &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(r.IsEqual(a), 1);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Only version 1 is accepted. Opacity is clamped to [0, 1] (3 -> 1, -3 -> 0). A NaN size or
    // gscale refuses the record.
    struct Case {
        uint32_t version;
        float opacity, size, gscale;
        int ok;
        float wantOpacity;
    } cases[] = {
        {1, 0.5f, 5, 1, 1, 0.5f}, {2, 0.5f, 5, 1, 0, 0},  {1, 3, 5, 1, 1, 1},
        {1, -3, 5, 1, 1, 0},      {1, 0.5f, nan, 1, 0, 0}, {1, 0.5f, 5, nan, 0, 0},
    };
    for (const Case& c : cases) {
        auto raw = ArchiveBytes([&](CArchive& ar) {
            // The layout is version, enable, style, fill, opacity, size and three zero floats,
            // then the gradient as GradDef::Write lays it out, then a zero float and gscale.
            ar << c.version << uint32_t(1) << uint32_t(0) << uint32_t(0) << c.opacity << c.size << 0.0f << 0.0f
               << 0.0f;
            a.gd.Write(ar);
            ar << 0.0f << c.gscale;
        });
        FiStroke s;
        ASSERT_EQ(ReadBlock(s, raw), c.ok) << c.version << " " << c.opacity << " " << c.size;
        if (c.ok) {
            EXPECT_EQ(s.opacity, c.wantOpacity);
        }
    }
}

// The radius is in 1/64-pixel (26.6) units, computed as scale times size / 10. For example 80
// times 40 / 10 = 320, which is 5 pixels. It is clamped to [0, 6400]: 1000 times 100 / 10 = 10000
// becomes 6400, an overflow to infinity also ends at 6400, and a negative size gives 0.
TEST(FiStroke, RadiusScalesWithTheObjectAndIsClamped) {
    struct Case {
        float size, scale, radius;
    } cases[] = {
        {5, 200, 100},      // 200 x 0.5 = 100 26.6 units, a band about 3.1 pixels wide
        {80, 40, 320},
        {1000, 100, 6400},  // at most 100 pixels
        {1e30f, 1e10f, 6400},
        {-5, 200, 0},       // never below 0
    };
    for (const Case& c : cases) {
        FiStroke s;
        s.size = c.size;
        EXPECT_EQ(s.Radius(MatScale(c.scale)), c.radius) << c.size << " " << c.scale;
    }
}

TEST_F(EffectTest, GradientPointsLieInTheUnitBoxCentredOnTheObject) {
    EffectScene sc(0, 0, 100, 50);
    // O maps the unit box onto the 100 by 50 scene, centred at (50, 25). With the fractions 0.5
    // and 0.25 passed to Prepare, the gradient spans x from 0 to 100 and y from 0 to 50.
    const Mat4 O = MatScale(100) * MatTranslateXY(50, 25);
    struct Case {
        uint32_t fill;
        float gangleDeg, gscale;
        Vec3 start, end;
    } cases[] = {
        {1, 0, 1, {0, 25, 0}, {100, 25, 0}},
        {1, 90, 1, {50, 0, 0}, {50, 50, 0}},
        {1, 0, 0.5f, {25, 25, 0}, {75, 25, 0}},
        {2, 0, 1, {50, 25, 0}, {50 + 100 * std::sqrt(0.3125f), 25, 0}},
    };
    // A linear fill (1) runs edge to edge along gangle, and gscale 0.5 shortens it to 25 to 75.
    // Fill 2 starts at the centre and ends at the half-diagonal: sqrt(0.3125) = sqrt(0.5^2 +
    // 0.25^2), times the scale 100.
    for (const Case& c : cases) {
        FiStroke s;
        s.enable = 1;
        s.fill = c.fill;
        s.gangle = c.gangleDeg * kBlockPi / 180;
        s.gscale = c.gscale;
        CRect R;
        s.Prepare(O, sc.ol, R, 0.5f, 0.25f);
        EXPECT_NEAR(s.start.x, c.start.x, 1e-3) << c.fill << " " << c.gangleDeg;
        EXPECT_NEAR(s.start.y, c.start.y, 1e-3) << c.fill << " " << c.gangleDeg;
        EXPECT_NEAR(s.end.x, c.end.x, 1e-3) << c.fill << " " << c.gangleDeg;
        EXPECT_NEAR(s.end.y, c.end.y, 1e-3) << c.fill << " " << c.gangleDeg;
    }
}

// A black band of radius 5 pixels (size 80 on a 40-pixel object) along the
// left edge x = 20 of a square, scanned along the row y = 40.
TEST_F(EffectTest, StrokePositionsAndWidth) {
    // Centre style (0) covers both sides of the edge. Outside (1) goes behind the fill, so with no
    // fill the whole band shows. Inside (2) draws only over existing fill, so with no fill nothing
    // shows. Unknown styles such as 7 behave like centre.
    struct Case {
        uint32_t style;
        bool filled;
        uint32_t at17, at22, at27; // outside the edge, inside it, beyond the band
    } cases[] = {
        {0, true, 0xFF000000, 0xFF000000, 0xFFFF0000},  // "Center": over both sides
        {1, true, 0xFF000000, 0xFFFF0000, 0xFFFF0000},  // "Outside": behind the fill
        {2, true, 0, 0xFF000000, 0xFFFF0000},           // "Inside": atop the fill only
        {0, false, 0xFF000000, 0xFF000000, 0},
        {1, false, 0xFF000000, 0xFF000000, 0},          // no fill: the whole band
        {2, false, 0, 0, 0},                            // no fill: nothing
        {7, true, 0xFF000000, 0xFF000000, 0xFFFF0000},  // other styles draw over
    };
    for (const Case& c : cases) {
        EffectScene sc(20, 20, 60, 60);
        FiStroke s;
        s.enable = 1;
        s.style = c.style;
        s.size = 80;
        CRect R = sc.rshape;
        s.Prepare(MatScale(40), sc.ol, R, 0.5f, 0.5f);
        // The radius of 5 pixels spans 15 to 24 around the edge at 20, and rcont is the shape
        // grown by 6 on every side.
        EXPECT_EQ(s.rcont, CRect(14, 14, 66, 66));
        EXPECT_EQ(R, s.rcont);
        // The fill is painted before Render, because the outside and inside styles depend on what
        // is already in the image.
        if (c.filled) sc.Fill(0xFFFF0000);
        s.Render(sc.gimg, CPoint(0, 0), 1);
        EXPECT_EQ(sc.At(17, 40), c.at17) << c.style << " " << c.filled;
        EXPECT_EQ(sc.At(22, 40), c.at22) << c.style << " " << c.filled;
        EXPECT_EQ(sc.At(27, 40), c.at27) << c.style << " " << c.filled;
        EXPECT_EQ(sc.At(10, 40), 0u) << "beyond the band";
        // The band is ten pixels wide: 15 to 24 fully covered.
        if (c.style != 2) {
            EXPECT_EQ(AlphaOf(sc.At(15, 40)), 255u);
            EXPECT_EQ(AlphaOf(sc.At(14, 40)), 0u);
        }
    }
}

TEST_F(EffectTest, StrokeOpacityGradientAndCacheOffset) {
    // Half opacity twice over: a quarter of the colour.
    EffectScene sc(20, 20, 60, 60);
    FiStroke s;
    s.enable = 1;
    s.style = 0;
    s.size = 80;
    s.opacity = 0.5f;
    s.color = {0, 0, 240}; // white
    CRect R;
    s.Prepare(MatScale(40), sc.ol, R, 0.5f, 0.5f);
    // Stroke opacity 0.5 times render opacity 0.5 gives a quarter of white. 0xFF / 4 rounds to
    // 0x3F in every premultiplied channel.
    s.Render(sc.gimg, CPoint(0, 0), 0.5f);
    EXPECT_TRUE(PixelNear(sc.At(17, 40), 0x3F3F3F3F));

    // A linear gradient black to white across the object: dark on the left
    // band, light on the right one.
    EffectScene g(20, 20, 60, 60);
    s.opacity = 1;
    s.fill = 1;
    // Translating to (40, 40) centres the unit box on the square, so the default black-to-white
    // gradient runs dark at the left band and light at the right one.
    s.Prepare(MatScale(40) * MatTranslateXY(40, 40), g.ol, R, 0.5f, 0.5f);
    s.Render(g.gimg, CPoint(0, 0), 1);
    EXPECT_LT(RedOf(g.At(20, 40)), 40u);
    EXPECT_GT(RedOf(g.At(59, 40)), 215u);
    EXPECT_EQ(AlphaOf(g.At(59, 40)), 255u);

    // A cache showing image space from (30, 0) on: the right band only.
    SImage part;
    part.Create(40, 100);
    s.fill = 0;
    s.opacity = 1;
    s.color = {0, 0, 0};
    // The offset (-30, 0) maps image x to cache x - 30. Cache x 29 is image x 59, inside the right
    // band (55 to 64); cache x 0 is image x 30, between the two bands.
    s.Render(part, CPoint(-30, 0), 1);
    EXPECT_EQ(*part.PixelPtr(29, 40), 0xFF000000u); // image x 59
    EXPECT_EQ(*part.PixelPtr(0, 40), 0u);           // image x 30

    // A band wholly outside the cache draws nothing.
    SImage far;
    far.Create(10, 10);
    // At an offset of -500 the band falls wholly outside the 10 by 10 cache, so nothing is
    // written.
    s.Render(far, CPoint(-500, 0), 1);
    EXPECT_EQ(*far.PixelPtr(5, 5), 0u);

    // Off: nothing prepared, nothing drawn.
    EffectScene off(20, 20, 60, 60);
    FiStroke o;
    CRect R2 = off.rshape;
    // The stroke is disabled by default, so its own ol stays empty and R keeps the shape's bounds.
    o.Prepare(MatScale(40), off.ol, R2, 0.5f, 0.5f);
    EXPECT_TRUE(o.ol.IsEmpty());
    EXPECT_EQ(R2, off.rshape);
    o.Render(off.gimg, CPoint(0, 0), 1);
    EXPECT_EQ(off.At(20, 40), 0u);
}

} // namespace
