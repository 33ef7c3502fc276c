#include "scene/FiGlitter.h"

#include "graphics/FtLib.h"
#include "graphics/KeyHelpers.h"
#include "graphics/SImage.h"
#include "support/ReportRecorder.h"

#include "BlockRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class FiGlitterTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(FtLib::InitLibrary(), 0); }
};

const Vec3 kDefaultPoints[4] = {{-1000, 500, 0}, {-500, -500, 0}, {500, -500, 0}, {1000, 500, 0}};

TEST(FiGlitter, Defaults) {
    FiGlitter g;
    EXPECT_EQ(g.enable, 0u);
    EXPECT_EQ(g.color, (HlsColor{0, 0, 120}));
    EXPECT_EQ(g.rotate, 0.0f);
    EXPECT_EQ(g.grad, 0.5f);
    EXPECT_EQ(g.grada, 0.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(g.points[i], kDefaultPoints[i]) << i;
}

TEST(FiGlitter, PropertyUnitsAndRounding) {
    struct Case {
        const char* word;
        PropValue written;
        float stored;
        PropValue readBack;
    } cases[] = {
        {"opacity", 50, 120.0f, 50}, {"Opacity", 100, 240.0f, 100}, {"opacity", 0, 0.0f, 0},
        {"rotate", -180, -180.0f, -180}, {"ROTATE", 45, 45.0f, 45}, {"grad", 75, 0.75f, 75},
        {"grad", 100, 1.0f, 100},     {"grada", 360, 360.0f, 360},
    };
    for (const Case& c : cases) {
        FiGlitter g;
        g.SetProp(c.word, c.written);
        const float got = KeyWordIs(c.word, "opacity") ? g.color.l
                          : KeyWordIs(c.word, "rotate") ? g.rotate
                          : KeyWordIs(c.word, "grad")   ? g.grad
                                                         : g.grada;
        EXPECT_EQ(got, c.stored) << c.word << " " << c.written;
        PropValue v = -999;
        g.GetProp(c.word, v);
        EXPECT_EQ(v, c.readBack) << c.word;
    }

    struct Half {
        const char* word;
        float FiGlitter::*field;
        float stored;
        PropValue want;
    } halves[] = {
        {"rotate", &FiGlitter::rotate, 2.5f, 3}, {"rotate", &FiGlitter::rotate, -2.5f, -3},
        {"grada", &FiGlitter::grada, 0.5f, 1},   {"grad", &FiGlitter::grad, 0.125f, 13},
        {"grad", &FiGlitter::grad, -0.125f, -13},
    };
    for (const Half& h : halves) {
        FiGlitter g;
        g.*h.field = h.stored;
        PropValue v = 0;
        g.GetProp(h.word, v);
        EXPECT_EQ(v, h.want) << h.word << " " << h.stored;
    }
    // Opacity 6 is 2.5 percent: rounded away from zero.
    FiGlitter g;
    g.color.l = 6;
    PropValue v = 0;
    g.GetProp("opacity", v);
    EXPECT_EQ(v, 3);
    g.color.l = 5.99f;
    g.GetProp("opacity", v);
    EXPECT_EQ(v, 2);
}

TEST(FiGlitter, ShapeTravelsAsTwelveFloats) {
    FiGlitter g;
    g.enable = 1;
    PropValue v = 0;
    EXPECT_EQ(g.GetProp("shape", v), 1);
    EXPECT_EQ(PropToPtr<const float>(v), &g.points[0].x);
    EXPECT_EQ(PropToPtr<const float>(v)[3], -500.0f); // second point's x

    const float zigzag[12] = {-1000, 0, 0, 250, 1000, 0, -250, -1000, 0, 1000, 0, 0};
    g.SetProp("SHAPE", PropFromPtr(zigzag));
    EXPECT_EQ(g.points[1], (Vec3{250, 1000, 0}));
    EXPECT_EQ(g.points[3], (Vec3{1000, 0, 0}));
}

TEST(FiGlitter, AnswersTheEnableFlag) {
    FiGlitter g;
    PropValue v = -1;
    EXPECT_EQ(g.GetProp("grad", v), 0);
    EXPECT_EQ(v, 50);
    g.SetProp("enable", 1);
    EXPECT_EQ(g.GetProp("grad", v), 1);
    v = 9;
    EXPECT_EQ(g.GetProp("unknown", v), 1);
    EXPECT_EQ(v, 9);
}

TEST(FiGlitter, CopyTakesTheWholeTripleCompareOnlyTheOpacity) {
    FiGlitter a;
    a.enable = 1;
    a.color = {30, 60, 200};
    a.rotate = 12;
    a.grad = 0.2f;
    a.grada = 90;
    a.points[2] = {1, 2, 3};
    FiGlitter b;
    b.CopyFrom(a);
    EXPECT_EQ(b.color, a.color);
    EXPECT_EQ(b.points[2], (Vec3{1, 2, 3}));
    EXPECT_EQ(b.IsEqual(a), 1);

    b.color.h = 100;
    b.color.s = 5;
    EXPECT_EQ(b.IsEqual(a), 1); // hue and saturation are not compared
    b.color.l = 201;
    EXPECT_EQ(b.IsEqual(a), 0);

    for (int i = 0; i < 12; ++i) {
        FiGlitter c;
        c.CopyFrom(a);
        (&c.points[0].x)[i] += 1;
        EXPECT_EQ(c.IsEqual(a), 0) << i;
    }
    float FiGlitter::*fields[] = {&FiGlitter::rotate, &FiGlitter::grad, &FiGlitter::grada};
    for (auto f : fields) {
        FiGlitter c;
        c.CopyFrom(a);
        c.*f += 1;
        EXPECT_EQ(c.IsEqual(a), 0);
    }
    FiGlitter d;
    d.CopyFrom(a);
    d.enable = 0;
    EXPECT_EQ(d.IsEqual(a), 0);
}

TEST(FiGlitter, RecordRoundTripSkipsHueAndSaturation) {
    FiGlitter a;
    a.enable = 1;
    a.color = {50, 60, 180};
    a.rotate = -30;
    a.grad = 0.8f;
    a.grada = 45;
    a.points[0] = {-900, 100, 0};
    auto bytes = ArchiveBytes([&](CArchive& ar) { EXPECT_EQ(a.Write(ar), 1); });
    ASSERT_EQ(bytes.size(), 72u);
    EXPECT_EQ(bytes[0], 2); // version
    FiGlitter b;
    uint64_t left = 1;
    EXPECT_EQ(ReadBlock(b, bytes, &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(b.IsEqual(a), 1);
    EXPECT_EQ(b.color, (HlsColor{0, 0, 180}));
}

TEST(FiGlitter, RecordVersionsAndSanitizing) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        uint32_t version;
        float opacity;
        float rotate;
        float pointY;
        int ok;
        float wantOpacity;
    } cases[] = {
        {2, 120, 0, 0, 1, 120},   {1, 0.5f, 0, 0, 1, 120}, // version 1 keeps 0..1
        {1, 1, 0, 0, 1, 240},     {3, 120, 0, 0, 0, 0},    {2, 300, 0, 0, 1, 240},
        {2, -5, 0, 0, 1, 0},      {1, 2, 0, 0, 1, 240},    {2, nan, 0, 0, 0, 0},
        {2, 120, inf, 0, 0, 0},   {2, 120, 0, nan, 0, 0},
    };
    for (const Case& c : cases) {
        auto bytes = ArchiveBytes([&](CArchive& ar) {
            ar << c.version << uint32_t(1) << c.opacity << c.rotate << 0.5f << 0.0f;
            for (int i = 0; i < 4; ++i)
                ar << 0.0f << (i == 3 ? c.pointY : 0.0f) << 0.0f;
        });
        FiGlitter g;
        ASSERT_EQ(ReadBlock(g, bytes), c.ok) << c.version << " " << c.opacity;
        if (c.ok) {
            EXPECT_EQ(g.color.l, c.wantOpacity) << c.version << " " << c.opacity;
        }
    }
}

// The unit box carried to a 100-pixel square centred on (50, 50).
Mat4 SquareAt50() {
    return MatScale(100) * MatTranslateXY(50, 50);
}

TEST_F(FiGlitterTest, PrepareMapsControlSpaceOntoTheUnitBox) {
    FiGlitter g;
    g.enable = 1;
    g.Prepare(SquareAt50(), 0.5f, 0.5f);
    // With fade angle 0 the fade runs up from the lowest control point
    // (y 500) to the top of the control space (y -1000).
    EXPECT_NEAR(g.p1.x, 50, 1e-3);
    EXPECT_NEAR(g.p1.y, 75, 1e-3);
    EXPECT_NEAR(g.p2.x, 50, 1e-3);
    EXPECT_NEAR(g.p2.y, 0, 1e-3);
    // The region reaches the -1500..1500 square: 150 pixels wide.
    EXPECT_EQ(g.rgloss, CRect(-26, -26, 126, 126));

    // A fade angle of 90 degrees turns the fade: full at the left edge of the
    // control space, faded at the right, at half the curve's depth.
    g.grada = 90;
    g.Prepare(SquareAt50(), 0.5f, 0.5f);
    EXPECT_NEAR(g.p1.x, 0, 1e-2);
    EXPECT_NEAR(g.p1.y, 37.5f, 1e-2);
    EXPECT_NEAR(g.p2.x, 100, 1e-2);
    EXPECT_NEAR(g.p2.y, 37.5f, 1e-2);

    // Rotating by 90 degrees turns the control space before it is stretched
    // over a wide box: the lowest control point moves to the right, onto the
    // box's long side.
    FiGlitter r;
    r.enable = 1;
    r.rotate = 90;
    r.Prepare(MatScale(100), 0.5f, 0.25f);
    EXPECT_NEAR(r.p1.x, 500 * 0.0005f * 100, 1e-2);
    EXPECT_NEAR(r.p1.y, 0, 1e-2);

    FiGlitter off;
    off.Prepare(SquareAt50(), 0.5f, 0.5f);
    EXPECT_TRUE(off.shape.IsEmpty());
    EXPECT_TRUE(off.rgloss.IsRectEmpty());
}

uint32_t Red(uint32_t p) {
    return (p >> 16) & 255;
}

TEST_F(FiGlitterTest, RenderWhitensOnlyDrawnPixelsAboveTheCurve) {
    ReportRecorder rec;
    SImage gimg;
    gimg.Create(100, 100, 0xFF0000FF); // an opaque blue object
    FiGlitter g;
    g.enable = 1;
    g.color.l = 240;
    g.grad = 0; // uniform
    g.Prepare(SquareAt50(), 0.5f, 0.5f);
    g.Render(gimg, CPoint(0, 0), 1.0f);
    // The curve passes (50, 25) in the middle and (0, 75), (100, 75) at the ends.
    EXPECT_GE(Red(*gimg.PixelPtr(50, 10)), 250u);
    EXPECT_EQ(*gimg.PixelPtr(50, 10) >> 24, 255u);
    EXPECT_EQ(*gimg.PixelPtr(50, 40), 0xFF0000FFu);
    EXPECT_EQ(*gimg.PixelPtr(50, 90), 0xFF0000FFu);
    EXPECT_GE(Red(*gimg.PixelPtr(3, 55)), 250u);

    // Half the object opacity gives half the highlight.
    SImage half;
    half.Create(100, 100, 0xFF0000FF);
    g.Render(half, CPoint(0, 0), 0.5f);
    EXPECT_NEAR(int(Red(*half.PixelPtr(50, 10))), 128, 3);

    // A full fade leaves the top of the control space untouched.
    SImage faded;
    faded.Create(100, 100, 0xFF0000FF);
    g.grad = 1;
    g.Render(faded, CPoint(0, 0), 1.0f);
    EXPECT_LT(Red(*faded.PixelPtr(50, 1)), Red(*faded.PixelPtr(50, 20)));
    EXPECT_LE(Red(*faded.PixelPtr(50, 1)), 10u);

    // Nothing drawn yet: the gloss leaves the cache transparent.
    SImage empty;
    empty.Create(100, 100);
    g.Render(empty, CPoint(0, 0), 1.0f);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(*empty.PixelPtr(x, y), 0u) << x << "," << y;
    EXPECT_TRUE(rec.reports().empty());
}

TEST_F(FiGlitterTest, RenderFollowsTheCacheOffset) {
    // The cache holds image space from (40, 0) on: off = (-40, 0).
    SImage gimg;
    gimg.Create(20, 100, 0xFF0000FF);
    FiGlitter g;
    g.enable = 1;
    g.color.l = 240;
    g.grad = 0;
    g.Prepare(SquareAt50(), 0.5f, 0.5f);
    g.Render(gimg, CPoint(-40, 0), 1.0f);
    EXPECT_GE(Red(*gimg.PixelPtr(10, 10)), 250u); // image (50, 10)
    EXPECT_EQ(*gimg.PixelPtr(10, 40), 0xFF0000FFu);

    // A cache wholly beside the gloss region is left alone.
    SImage far;
    far.Create(10, 10, 0xFF0000FF);
    g.Render(far, CPoint(-500, 0), 1.0f);
    EXPECT_EQ(*far.PixelPtr(5, 5), 0xFF0000FFu);
}

} // namespace
