/*
 * Unit tests for FiGradient, a shape fill that can be solid, linear or radial. They check the
 * default style, property words with their percent and degree units, and copy, compare and record
 * round trips. They then follow the run-time path: Prepare computes start and end points in image
 * space, Clip stores the visible rectangle in rfill, and Render writes premultiplied pixels
 * through an alpha mask. Each render case calls Prepare and Clip before Render, because Render
 * draws only inside rfill and along the prepared points.
 */
#include "scene/FiGradient.h"

#include "graphics/KxAlpha.h"
#include "graphics/SImage.h"

#include "BlockRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// A fresh object has fill 0, a two-stop gradient from HLS (0,0,0) to (0,0,240) at full opacity, an
// angle of pi/2 radians, unit scale, zero origin, and end points half a unit either side of zero.
TEST(FiGradient, Defaults) {
    FiGradient f;
    EXPECT_EQ(f.fill, 0u);
    EXPECT_EQ(f.color, (HlsColor{0, 240, 120}));
    ASSERT_EQ(f.gd.colors.size(), 2u);
    ASSERT_EQ(f.gd.opacs.size(), 2u);
    EXPECT_EQ(f.gd.colors[0].pos, 0.0f);
    EXPECT_EQ(f.gd.colors[0].colour, (HlsColor{0, 0, 0}));
    EXPECT_EQ(f.gd.colors[1].pos, 1.0f);
    EXPECT_EQ(f.gd.colors[1].colour, (HlsColor{0, 0, 240}));
    EXPECT_EQ(f.gd.opacs[0].opacity, 1.0f);
    EXPECT_EQ(f.gd.opacs[1].opacity, 1.0f);
    EXPECT_EQ(f.opacity, 1.0f);
    EXPECT_EQ(f.angle, 1.5707964f);
    EXPECT_EQ(f.scale, 1.0f);
    EXPECT_EQ(f.horg, 0.0f);
    EXPECT_EQ(f.vorg, 0.0f);
    EXPECT_EQ(f.start, (Vec3{-0.5f, 0, 0}));
    EXPECT_EQ(f.end, (Vec3{0.5f, 0, 0}));
}

// Property words match without regard to case. Angles are written in degrees and stored in
// radians; opacity, scale, horg and vorg are written in percent and stored as fractions. For
// example, 33 is stored as 0.33 and reads back as 33.
TEST(FiGradient, PropertyUnitsAndRounding) {
    struct Case {
        const char* word;
        PropValue written;
        float FiGradient::*field;
        float stored;
        PropValue readBack;
    } cases[] = {
        {"angle", 90, &FiGradient::angle, 1.5707964f, 90},  {"angle", -45, &FiGradient::angle, -0.78539819f, -45},
        {"ANGLE", 0, &FiGradient::angle, 0.0f, 0},          {"opacity", 50, &FiGradient::opacity, 0.5f, 50},
        {"scale", 150, &FiGradient::scale, 1.5f, 150},      {"horg", -25, &FiGradient::horg, -0.25f, -25},
        {"VOrg", 33, &FiGradient::vorg, 0.33f, 33},
    };
    for (const Case& c : cases) {
        FiGradient f;
        f.SetProp(c.word, c.written);
        EXPECT_EQ(f.*c.field, c.stored) << c.word << " " << c.written;
        PropValue v = -999;
        EXPECT_EQ(f.GetProp(c.word, v), 1);
        EXPECT_EQ(v, c.readBack) << c.word << " " << c.written;
    }

    // Values stored directly read back rounded to the nearest integer, with halves rounded away
    // from zero. For example, opacity 0.125 is 12.5 percent and reads as 13. An angle of 0.0087
    // radians is just under half a degree, so it reads as 0.
    struct Half {
        const char* word;
        float FiGradient::*field;
        float stored;
        PropValue want;
    } halves[] = {
        {"opacity", &FiGradient::opacity, 0.125f, 13}, {"scale", &FiGradient::scale, -0.125f, -13},
        {"horg", &FiGradient::horg, 0.375f, 38},       {"vorg", &FiGradient::vorg, -0.375f, -38},
        {"angle", &FiGradient::angle, 0.0087f, 0},     // 0.4985 degrees
        {"angle", &FiGradient::angle, 0.0088f, 1},     // 0.5042 degrees
    };
    for (const Half& h : halves) {
        FiGradient f;
        f.*h.field = h.stored;
        PropValue v = 0;
        f.GetProp(h.word, v);
        EXPECT_EQ(v, h.want) << h.word << " " << h.stored;
    }

    // fill holds its integer unchanged, and its word also matches without regard to case.
    FiGradient f;
    f.SetProp("fill", 2);
    PropValue v = 0;
    f.GetProp("Fill", v);
    EXPECT_EQ(v, 2);
    // Unknown words still answer 1 and leave the value alone.
    v = 42;
    EXPECT_EQ(f.GetProp("nosuch", v), 1);
    EXPECT_EQ(v, 42);
}

// The colour and gradient properties travel as pointers packed in a PropValue. GetProp hands out
// the member's own address. SetProp copies the pointed-to value into the member.
TEST(FiGradient, ColourAndGradientTravelByAddress) {
    FiGradient f;
    PropValue v = 0;
    f.GetProp("color", v);
    EXPECT_EQ(PropToPtr<const HlsColor>(v), &f.color);
    f.GetProp("gd", v);
    EXPECT_EQ(PropToPtr<const GradDef>(v), &f.gd);

    const HlsColor blue{160, 240, 120};
    f.SetProp("Color", PropFromPtr(&blue));
    EXPECT_EQ(f.color, blue);

    GradDef three;
    AddGradientStop(three, 0, 1, {0, 0, 0});
    AddGradientStop(three, 0.5f, 0.5f, {80, 240, 120});
    AddGradientStop(three, 1, 1, {0, 0, 240});
    f.SetProp("GD", PropFromPtr(&three));
    // Differs returns 0 for equal definitions, so the three-stop gradient was copied in full.
    EXPECT_EQ(GradDef::Differs(f.gd, three), 0);
    three.colors[1].pos = 0.6f; // a copy, not a reference
    EXPECT_EQ(GradDef::Differs(f.gd, three), 1);
}

// Prepare and Clip fill the run-time fields start, end and rfill. CopyFrom and IsEqual deal only
// with the style fields.
TEST(FiGradient, CopyAndCompareCoverTheStyleFieldsOnly) {
    FiGradient a;
    a.fill = 1;
    a.color = {40, 200, 100};
    AddGradientStop(a.gd, 0.5f, 0.5f, {120, 240, 120});
    a.opacity = 0.7f;
    a.angle = 0.3f;
    a.scale = 1.2f;
    a.horg = 0.1f;
    a.vorg = -0.1f;
    a.Prepare(MatScale(100), 0.5f, 0.5f);
    CRect rclip;
    a.Clip(rclip, CRect(0, 0, 10, 10), CRect(0, 0, 10, 10));

    FiGradient b;
    b.CopyFrom(a);
    EXPECT_EQ(b.IsEqual(a), 1);
    EXPECT_EQ(b.start, (Vec3{-0.5f, 0, 0})); // run-time values are not copied
    EXPECT_TRUE(b.rfill.IsRectEmpty());

    // Each lambda changes exactly one style field, including single colour components and the
    // gradient's smooth flag. This shows that IsEqual looks at every one of them.
    const std::function<void(FiGradient&)> changes[] = {
        [](FiGradient& f) { f.fill = 2; },
        [](FiGradient& f) { f.color.h += 1; },
        [](FiGradient& f) { f.color.l += 1; },
        [](FiGradient& f) { f.gd.colors[0].pos = 0.1f; },
        [](FiGradient& f) { f.gd.smooth = 0; },
        [](FiGradient& f) { f.opacity = 0.71f; },
        [](FiGradient& f) { f.angle = 0.31f; },
        [](FiGradient& f) { f.scale = 1.1f; },
        [](FiGradient& f) { f.horg = 0; },
        [](FiGradient& f) { f.vorg = 0; },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        FiGradient c;
        c.CopyFrom(a);
        changes[i](c);
        EXPECT_EQ(c.IsEqual(a), 0) << i;
    }
}

// A round trip through Write and a block read must reproduce an equal object. The first byte of
// the record is the version number, 1.
TEST(FiGradient, RecordRoundTrip) {
    FiGradient a;
    a.fill = 2;
    a.color = {10, 20, 30};
    AddGradientStop(a.gd, 0.25f, 0.5f, {80, 240, 120});
    a.opacity = 0.4f;
    a.angle = -1.0f;
    a.scale = 0.75f;
    a.horg = 0.2f;
    a.vorg = 0.3f;
    auto bytes = ArchiveBytes([&](CArchive& ar) { EXPECT_EQ(a.Write(ar), 1); });
    EXPECT_EQ(bytes[0], 1); // version
    FiGradient b;
    // left is seeded with 1, so the later check for 0 shows that ReadBlock wrote it after reading
    // the whole record.
    uint64_t left = 1;
    EXPECT_EQ(ReadBlock(b, bytes, &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(b.IsEqual(a), 1);
}

// Each record is built by hand in Write's layout: version, a 32-bit word, three colour floats, the
// gradient, then opacity, angle, scale, horg and vorg. Version 2 is refused, and so is any NaN or
// infinite float. Opacity outside 0 to 1 is clamped, so 1.5 becomes 1 and -1 becomes 0.
TEST(FiGradient, RecordRefusalsAndSanitizing) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    GradDef gd;
    AddGradientStop(gd, 0, 1, {0, 0, 0});
    struct Case {
        uint32_t version;
        float hue, opacity, angle, vorg;
        int ok;
        float wantOpacity;
    } cases[] = {
        {1, 0, 0.5f, 0, 0, 1, 0.5f}, {2, 0, 0.5f, 0, 0, 0, 0},   {1, 0, 1.5f, 0, 0, 1, 1.0f},
        {1, 0, -1, 0, 0, 1, 0.0f},   {1, nan, 0.5f, 0, 0, 0, 0}, {1, 0, nan, 0, 0, 0, 0},
        {1, 0, 0.5f, inf, 0, 0, 0},  {1, 0, 0.5f, 0, -inf, 0, 0},
    };
    for (const Case& c : cases) {
        auto bytes = ArchiveBytes([&](CArchive& ar) {
            ar << c.version << uint32_t(1) << c.hue << 240.0f << 120.0f;
            gd.Write(ar);
            ar << c.opacity << c.angle << 1.0f << 0.0f << c.vorg;
        });
        FiGradient f;
        ASSERT_EQ(ReadBlock(f, bytes), c.ok) << c.version << " " << c.hue << " " << c.opacity << " " << c.angle;
        if (c.ok) {
            EXPECT_EQ(f.opacity, c.wantOpacity);
        }
    }
}

// The end points are checked with the identity matrix, so they stay in unit-box coordinates.
// Linear fills run along the angle over halfw or halfh times scale, shifted by horg and vorg. For
// example, at 90 degrees with scale 2 and vorg 0.1, the points are 0.1 plus or minus 0.5, giving
// -0.4 and 0.6. Every other fill kind starts at the origin and ends scale times the half diagonal
// along +x, whatever the angle.
TEST(FiGradient, PrepareEndPointsInTheUnitBox) {
    // With halfw and halfh both 0.5, the half diagonal sqrt(0.25 + 0.25) equals sqrt(0.5).
    const float diag = std::sqrt(0.5f);
    struct Case {
        uint32_t fill;
        float angleDeg, scale, horg, vorg, halfw, halfh;
        Vec3 start, end;
    } cases[] = {
        // Linear at angle 0 on a 1 x 0.5 box: across the full width.
        {1, 0, 1, 0, 0, 0.5f, 0.25f, {-0.5f, 0, 0}, {0.5f, 0, 0}},
        {1, 0, 1, 0.1f, 0, 0.5f, 0.25f, {-0.4f, 0, 0}, {0.6f, 0, 0}},
        // At 90 degrees over the height, times scale.
        {1, 90, 1, 0, 0, 0.5f, 0.25f, {0, -0.25f, 0}, {0, 0.25f, 0}},
        {1, 90, 2, 0, 0.1f, 0.5f, 0.25f, {0, -0.4f, 0}, {0, 0.6f, 0}},
        // Radial: from the origin along +x by the half diagonal.
        {2, 30, 1, 0, 0, 0.5f, 0.5f, {0, 0, 0}, {diag, 0, 0}},
        {2, 0, 2, 0.2f, -0.1f, 0.5f, 0.5f, {0.2f, -0.1f, 0}, {0.2f + 2 * diag, -0.1f, 0}},
        // Solid and unknown kinds use the radial points.
        {0, 45, 1, 0, 0, 0.5f, 0.5f, {0, 0, 0}, {diag, 0, 0}},
        {3, 45, 1, 0, 0, 0.5f, 0.5f, {0, 0, 0}, {diag, 0, 0}},
    };
    for (const Case& c : cases) {
        FiGradient f;
        f.fill = c.fill;
        f.angle = c.angleDeg * 3.1415927f / 180;
        f.scale = c.scale;
        f.horg = c.horg;
        f.vorg = c.vorg;
        f.Prepare(MatIdentity(), c.halfw, c.halfh);
        EXPECT_NEAR(f.start.x, c.start.x, 1e-6) << c.fill << " " << c.angleDeg;
        EXPECT_NEAR(f.start.y, c.start.y, 1e-6) << c.fill << " " << c.angleDeg;
        EXPECT_NEAR(f.end.x, c.end.x, 1e-6) << c.fill << " " << c.angleDeg;
        EXPECT_NEAR(f.end.y, c.end.y, 1e-6) << c.fill << " " << c.angleDeg;
    }
    // The object and view matrix carries both points to image space.
    FiGradient f;
    f.fill = 1;
    f.angle = 0;
    // The scale applies before the translation. Start x is -0.5 * 200 + 100, which is 0. End x is
    // 0.5 * 200 + 100, which is 200, and end y is the translation, 50.
    f.Prepare(MatScale(200) * MatTranslateXY(100, 50), 0.5f, 0.5f);
    EXPECT_NEAR(f.start.x, 0, 1e-4);
    EXPECT_NEAR(f.end.x, 200, 1e-4);
    EXPECT_NEAR(f.end.y, 50, 1e-4);
}

// Clip overwrites rclip with the intersection of the shape rectangle and the view rectangle, and
// keeps a copy in rfill. Here (0,0,100,50) meets (-20,10,60,200) in (0,10,60,50). Disjoint
// rectangles give an empty result.
TEST(FiGradient, ClipIsTheVisiblePartOfTheShape) {
    FiGradient f;
    CRect rclip(1, 2, 3, 4);
    f.Clip(rclip, CRect(0, 0, 100, 50), CRect(-20, 10, 60, 200));
    EXPECT_EQ(rclip, CRect(0, 10, 60, 50));
    EXPECT_EQ(f.rfill, rclip);
    f.Clip(rclip, CRect(0, 0, 100, 50), CRect(200, 0, 300, 10));
    EXPECT_TRUE(rclip.IsRectEmpty());
    EXPECT_TRUE(f.rfill.IsRectEmpty());
}

// A 10 x 10 mask, full but for a half-covered first column, lying over
// rclip (5, 5, 15, 15) in image space.
struct SquareMask {
    // Mask coverage is one byte per pixel in row-major order, 10 pixels to a row.
    KxAlpha ai;
    CRect rclip{5, 5, 15, 15};
    SquareMask() {
        ai.Init(10, 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                ai.data[y * 10 + x] = x == 0 ? 128 : 255;
    }
};

// The solid default colour comes out as 0xFFFF0000. Mask coverage, the fill opacity and the object
// opacity all multiply alpha and colour alike. The half-covered column gives 0x80 in both bytes,
// and opacity 0.5 gives 0x7F, from 255 * 0.5 = 127.5. Pixels under the mask replace the green
// background outright. Pixels outside rclip keep it.
TEST(FiGradient, SolidFillReplacesThroughTheMask) {
    SquareMask m;
    struct Case {
        float opacity, objOpacity;
        CPoint off;
        CPoint inside, edge, outside;
        uint32_t wantInside, wantEdge;
    } cases[] = {
        {1, 1, {0, 0}, {10, 10}, {5, 10}, {4, 10}, 0xFFFF0000, 0x80800000},
        {0.5f, 1, {0, 0}, {14, 14}, {5, 5}, {15, 14}, 0x7F7F0000, 0x40400000},
        {1, 0.5f, {0, 0}, {14, 5}, {5, 14}, {14, 4}, 0x7F7F0000, 0x40400000},
        // The cache starts at image (5, 5).
        {1, 1, {-5, -5}, {5, 5}, {0, 3}, {10, 3}, 0xFFFF0000, 0x80800000},
    };
    for (const Case& c : cases) {
        SImage gimg;
        gimg.Create(20, 20, 0xFF00FF00); // replaced, not blended
        FiGradient f;
        f.opacity = c.opacity;
        CRect rclip;
        f.Clip(rclip, m.rclip, CRect(-100, -100, 100, 100));
        f.Render(gimg, m.ai, m.rclip, c.off, c.objOpacity);
        EXPECT_EQ(*gimg.PixelPtr(c.inside.x, c.inside.y), c.wantInside) << c.opacity << " " << c.objOpacity;
        EXPECT_EQ(*gimg.PixelPtr(c.edge.x, c.edge.y), c.wantEdge) << c.opacity << " " << c.objOpacity;
        EXPECT_EQ(*gimg.PixelPtr(c.outside.x, c.outside.y), 0xFF00FF00u) << c.opacity << " " << c.objOpacity;
    }
    // Nothing visible: nothing drawn.
    SImage gimg;
    gimg.Create(20, 20);
    FiGradient f;
    CRect rclip;
    // The view lies wholly apart from the shape, so rfill is empty and Render leaves the zeroed
    // image untouched.
    f.Clip(rclip, m.rclip, CRect(50, 50, 60, 60));
    f.Render(gimg, m.ai, m.rclip, CPoint(0, 0), 1);
    EXPECT_EQ(*gimg.PixelPtr(10, 10), 0u);
}

// Reads bits 16 to 23 of a packed pixel, the byte that solid red sets to 0xFF in the cases above.
uint32_t Red(uint32_t p) {
    return (p >> 16) & 255;
}

// A 100 x 20 shape filled black to white, its unit box 100 pixels wide.
TEST(FiGradient, LinearAndRadialFillsOnPixels) {
    KxAlpha ai;
    ai.Init(100, 20);
    for (int i = 0; i < 100 * 20; ++i)
        ai.data[i] = 255;
    const CRect rect(0, 0, 100, 20);
    // Maps the unit box to 100 pixels, centred on (50,10). A half height of 0.1 therefore spans
    // the 20 rows.
    const Mat4 O = MatScale(100) * MatTranslateXY(50, 10);

    FiGradient lin;
    lin.fill = 1;
    lin.angle = 0;
    lin.Prepare(O, 0.5f, 0.1f);
    CRect rclip;
    lin.Clip(rclip, rect, rect);
    SImage gimg;
    gimg.Create(100, 20);
    lin.Render(gimg, ai, rclip, CPoint(0, 0), 1);
    EXPECT_LE(Red(*gimg.PixelPtr(0, 10)), 5u);
    EXPECT_GE(Red(*gimg.PixelPtr(99, 10)), 250u);
    EXPECT_NEAR(int(Red(*gimg.PixelPtr(50, 10))), 128, 8);
    // Red must never decrease from left to right, and every pixel must stay fully opaque. Rows 5
    // and 15 must match, so the linear fill at angle 0 does not vary down the shape.
    for (int x = 1; x < 100; ++x) {
        ASSERT_GE(Red(*gimg.PixelPtr(x, 5)), Red(*gimg.PixelPtr(x - 1, 5))) << x;
        ASSERT_EQ(*gimg.PixelPtr(x, 5) >> 24, 255u) << x;
        ASSERT_EQ(*gimg.PixelPtr(x, 5), *gimg.PixelPtr(x, 15)) << x;
    }

    // Radial: black at the centre, lighter outward, the same at equal distances.
    FiGradient rad;
    rad.fill = 2;
    rad.Prepare(O, 0.5f, 0.1f);
    rad.Clip(rclip, rect, rect);
    SImage r;
    r.Create(100, 20);
    rad.Render(r, ai, rclip, CPoint(0, 0), 1);
    // Pixels the same distance from the centre (50,10) must be identical, both across and down.
    EXPECT_LE(Red(*r.PixelPtr(50, 10)), 5u);
    EXPECT_GT(Red(*r.PixelPtr(90, 10)), Red(*r.PixelPtr(70, 10)));
    EXPECT_EQ(*r.PixelPtr(30, 10), *r.PixelPtr(70, 10));
    EXPECT_EQ(*r.PixelPtr(50, 5), *r.PixelPtr(50, 15));
}

} // namespace
