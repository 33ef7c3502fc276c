/*
 * Unit tests for FiReflect, a mirrored, faded copy of an object drawn below it. They cover
 * defaults, property units and rounding, the enable flag that GetProp returns, copy and compare,
 * and record round trips with clamping. The run-time order under test is Prepare, MapView, Render,
 * then Overlay. Prepare places the reflection rectangle rrefl under the object. MapView cuts it to
 * the view as r2c and extends the view to take in the mirrored object rows r2c_. Render builds
 * rimg from those rows, and Overlay lays rimg on a target.
 */
#include "scene/FiReflect.h"

#include "graphics/SImage.h"
#include "support/ReportRecorder.h"

#include "BlockRecord.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(FiReflect, Defaults) {
    FiReflect r;
    EXPECT_EQ(r.enable, 0u);
    EXPECT_EQ(r.opacity, 0.25f);
    EXPECT_EQ(r.size, 0.5f);
    EXPECT_EQ(r.pos, 0.0f);
    r.enable = 1;
    r.opacity = 0.7f;
    // Init puts enable and opacity back to their defaults, here undoing the earlier changes.
    r.Init();
    EXPECT_EQ(r.enable, 0u);
    EXPECT_EQ(r.opacity, 0.25f);
}

// opacity and size are percent values stored as fractions. pos is stored at a quarter of that
// scale, so writing 40 stores 40 / 400 = 0.1 and writing -100 stores -0.25.
TEST(FiReflect, PropertyUnitsAndRounding) {
    struct Case {
        const char* word;
        PropValue written;
        float FiReflect::*field;
        float stored;
        PropValue readBack;
    } cases[] = {
        {"opacity", 25, &FiReflect::opacity, 0.25f, 25},
        {"OPACITY", 100, &FiReflect::opacity, 1.0f, 100},
        {"size", 50, &FiReflect::size, 0.5f, 50},
        {"Size", 0, &FiReflect::size, 0.0f, 0},
        {"pos", 40, &FiReflect::pos, 0.1f, 40},
        {"pos", -100, &FiReflect::pos, -0.25f, -100},
        {"pos", 1, &FiReflect::pos, 0.0025f, 1},
    };
    for (const Case& c : cases) {
        FiReflect r;
        r.SetProp(c.word, c.written);
        EXPECT_EQ(r.*c.field, c.stored) << c.word << " " << c.written;
        PropValue v = -999;
        r.GetProp(c.word, v);
        EXPECT_EQ(v, c.readBack) << c.word << " " << c.written;
    }

    // Stored values between integers round to the nearest, halves away from zero.
    struct Half {
        const char* word;
        float FiReflect::*field;
        float stored;
        PropValue want;
    } halves[] = {
        {"opacity", &FiReflect::opacity, 0.125f, 13}, {"opacity", &FiReflect::opacity, -0.125f, -13},
        {"size", &FiReflect::size, 0.375f, 38},       {"size", &FiReflect::size, 0.374f, 37},
        {"pos", &FiReflect::pos, 0.125f / 32, 2},     {"pos", &FiReflect::pos, -0.125f / 32, -2},
    };
    for (const Half& h : halves) {
        FiReflect r;
        r.*h.field = h.stored;
        PropValue v = 0;
        r.GetProp(h.word, v);
        EXPECT_EQ(v, h.want) << h.word << " " << h.stored;
    }
}

// GetProp writes the value first and then returns the enable flag. So "opacity" gives 25 and
// returns 0 while the reflection is disabled. An unknown word leaves the value alone and still
// returns the flag. SetProp with an unknown word changes nothing, which is why r still equals a
// fresh enabled object.
TEST(FiReflect, AnswersTheEnableFlagAfterWritingTheValue) {
    FiReflect r;
    PropValue v = -1;
    EXPECT_EQ(r.GetProp("opacity", v), 0);
    EXPECT_EQ(v, 25);
    r.SetProp("enable", 1);
    EXPECT_EQ(r.GetProp("enable", v), 1);
    EXPECT_EQ(v, 1);
    v = 77;
    EXPECT_EQ(r.GetProp("nosuchword", v), 1);
    EXPECT_EQ(v, 77);
    r.SetProp("nosuchword", 5);
    FiReflect fresh;
    fresh.enable = 1;
    EXPECT_EQ(r.IsEqual(fresh), 1);
}

TEST(FiReflect, CopyAndCompareCoverTheStyleFieldsOnly) {
    FiReflect a;
    a.enable = 1;
    a.opacity = 0.4f;
    a.size = 0.8f;
    a.pos = 0.05f;
    a.Prepare(CRect(0, 0, 10, 10));
    FiReflect b;
    b.CopyFrom(a);
    EXPECT_EQ(b.IsEqual(a), 1);
    EXPECT_TRUE(b.rrefl.IsRectEmpty()); // run-time values are not copied
    EXPECT_FALSE(a.rrefl.IsRectEmpty());

    // A change of 0.01 in any one float field, or in enable, must make IsEqual report a
    // difference.
    float FiReflect::*fields[] = {&FiReflect::opacity, &FiReflect::size, &FiReflect::pos};
    for (auto f : fields) {
        FiReflect c;
        c.CopyFrom(a);
        c.*f += 0.01f;
        EXPECT_EQ(c.IsEqual(a), 0);
    }
    FiReflect d;
    d.CopyFrom(a);
    d.enable = 0;
    EXPECT_EQ(d.IsEqual(a), 0);
}

TEST(FiReflect, RecordRoundTrip) {
    FiReflect a;
    a.enable = 1;
    a.opacity = 0.6f;
    a.size = 0.3f;
    a.pos = -0.2f;
    auto bytes = ArchiveBytes([&](CArchive& ar) { EXPECT_EQ(a.Write(ar), 1); });
    // Twenty bytes: two 32-bit words, the version first, followed by the three floats opacity,
    // size and pos.
    ASSERT_EQ(bytes.size(), 20u);
    EXPECT_EQ(bytes[0], 1); // version
    FiReflect b;
    uint64_t left = 1;
    EXPECT_EQ(ReadBlock(b, bytes, &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(b.IsEqual(a), 1);
}

// Versions 0 and 1 are read and version 2 is refused, as is any NaN or infinite float. Opacity is
// clamped to 0 to 1. Size is clamped only from above, so 3 becomes 1 while -0.5 is kept.
TEST(FiReflect, RecordRefusalsAndSanitizing) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        uint32_t version;
        float opacity, size, pos;
        int ok;
        float wantOpacity, wantSize;
    } cases[] = {
        {1, 0.5f, 0.5f, 0.1f, 1, 0.5f, 0.5f},
        {0, 0.5f, 0.5f, 0.1f, 1, 0.5f, 0.5f},
        {2, 0.5f, 0.5f, 0.1f, 0, 0, 0},
        {1, 1.5f, 0.5f, 0, 1, 1.0f, 0.5f},
        {1, -0.5f, 0.5f, 0, 1, 0.0f, 0.5f},
        {1, 0.5f, 3.0f, 0, 1, 0.5f, 1.0f},
        {1, 0.5f, -0.5f, 0, 1, 0.5f, -0.5f},
        {1, nan, 0.5f, 0, 0, 0, 0},
        {1, 0.5f, inf, 0, 0, 0, 0},
        {1, 0.5f, 0.5f, -inf, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto bytes = ArchiveBytes([&](CArchive& ar) { ar << c.version << uint32_t(1) << c.opacity << c.size << c.pos; });
        FiReflect r;
        ASSERT_EQ(ReadBlock(r, bytes), c.ok) << c.version << " " << c.opacity << " " << c.size << " " << c.pos;
        if (!c.ok) continue;
        EXPECT_EQ(r.opacity, c.wantOpacity);
        EXPECT_EQ(r.size, c.wantSize);
    }
}

TEST(FiReflect, RectangleUnderTheObject) {
    struct Case {
        float size, pos;
        CRect want;
    } cases[] = {
        {0.5f, 0, {0, 100, 50, 150}},   // 50 rows right under a 100-row object
        {0.5f, 0.1f, {0, 110, 50, 160}}, // a 10-row gap
        {0, 0, {0, 100, 50, 101}},       // size 0 still gives one row
        {1, -0.25f, {0, 75, 50, 175}},
    };
    for (const Case& c : cases) {
        FiReflect r;
        r.enable = 1;
        r.size = c.size;
        r.pos = c.pos;
        r.Prepare(CRect(0, 0, 50, 100));
        EXPECT_EQ(r.rrefl, c.want) << c.size << " " << c.pos;
        EXPECT_EQ(r.robj, CRect(0, 0, 50, 100));
    }
    FiReflect off;
    off.Prepare(CRect(0, 0, 50, 100));
    EXPECT_TRUE(off.rrefl.IsRectEmpty());
}

// r2c is the part of rrefl inside the view. r2c_ holds the object rows it mirrors, counting up
// from the object's bottom. In the second case, rrefl rows 110 to 130 mirror object rows 99 down
// to 80, giving (0,80,50,100). The first case extends the view's top to -50 to take in the
// mirrored rows above it. No report may be recorded by any of these mappings.
TEST(FiReflect, ViewMappingAddsTheMirroredRows) {
    ReportRecorder rec;
    struct Case {
        CRect obj;
        float pos;
        CRect view;
        CRect wantR2c, wantMirror, wantView;
    } cases[] = {
        // An object just above the view whose reflection is visible.
        {{0, -100, 50, 0}, 0, {0, 0, 200, 200}, {0, 0, 50, 50}, {0, -50, 50, 0}, {0, -50, 200, 200}},
        // The view ends inside the reflection, which starts after a gap.
        {{0, 0, 50, 100}, 0.1f, {0, 0, 200, 130}, {0, 110, 50, 130}, {0, 80, 50, 100}, {0, 0, 200, 130}},
        // Reflection out of view: nothing mapped, V unchanged.
        {{0, 0, 50, 100}, 0, {0, 0, 200, 90}, {}, {}, {0, 0, 200, 90}},
    };
    for (const Case& c : cases) {
        FiReflect r;
        r.enable = 1;
        r.pos = c.pos;
        r.Prepare(c.obj);
        CRect v = c.view;
        r.MapView(v);
        EXPECT_EQ(r.r2c, c.wantR2c);
        if (!c.wantR2c.IsRectEmpty()) {
            EXPECT_EQ(r.r2c_, c.wantMirror);
        }
        EXPECT_EQ(v, c.wantView);
    }
    FiReflect off;
    off.Prepare(CRect(0, 0, 50, 100));
    CRect v(0, 0, 200, 200);
    off.MapView(v);
    EXPECT_TRUE(off.r2c.IsRectEmpty());
    EXPECT_EQ(v, CRect(0, 0, 200, 200));
    EXPECT_TRUE(rec.reports().empty());
}

// A 50 x 100 object whose row y is opaque with blue y, reflected with the
// default opacity 0.25 and size 0.5 onto a transparent target.
TEST(FiReflect, RenderFadesTheMirroredRowsOntoTheTarget) {
    SImage gimg;
    gimg.Create(50, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 50; ++x)
            *gimg.PixelPtr(x, y) = 0xFF000000u | uint32_t(y);
    FiReflect r;
    r.enable = 1;
    r.Prepare(CRect(0, 0, 50, 100));
    CRect v(0, 0, 50, 200);
    r.MapView(v);
    r.Render(gimg, CPoint(0, 0), 1.0f);
    // rimg has the size of r2c, here all 50 reflection rows.
    ASSERT_EQ(r.rimg.w, 50);
    ASSERT_EQ(r.rimg.h, 50);
    // Row 0 repeats the last row at 0.25; row 25 repeats row 74 at 0.125.
    EXPECT_EQ(*r.rimg.PixelPtr(0, 0), 0x3F000018u);
    EXPECT_EQ(*r.rimg.PixelPtr(49, 25), 0x1F000009u);

    SImage target;
    target.Create(50, 200);
    // Mode 0 copies rimg onto the target at r2c, here rows 100 to 149, and returns 1. Rows outside
    // it stay zero.
    EXPECT_EQ(r.Overlay(target, CPoint(0, 0), 0), 1);
    EXPECT_EQ(*target.PixelPtr(10, 99), 0u);
    EXPECT_EQ(*target.PixelPtr(10, 100), 0x3F000018u);
    EXPECT_EQ(*target.PixelPtr(10, 125), 0x1F000009u);
    EXPECT_EQ(*target.PixelPtr(10, 150), 0u);

    // Half the object opacity halves the reflection.
    r.Render(gimg, CPoint(0, 0), 0.5f);
    // Object opacity 0.5 makes the fade 0.125 on row 0: 99 * 0.125 = 12.375 gives 0x0C, and alpha
    // gives 0x1F.
    EXPECT_EQ(*r.rimg.PixelPtr(0, 0), 0x1F00000Cu);
}

// MapView marks the image stale whenever it is called, even when the object stays wholly visible,
// and Render clears the mark. Overlay skips a stale image. After the view moves to end at 130, r2c
// covers rows 100 to 130, so the new rimg is 30 rows tall.
TEST(FiReflect, StaleImageWhenTheViewMovesOverTheReflection) {
    SImage gimg;
    gimg.Create(50, 100, 0xFF0000FF);
    FiReflect r;
    r.enable = 1;
    r.Prepare(CRect(0, 0, 50, 100));
    CRect v(0, 0, 50, 120);
    r.MapView(v);
    EXPECT_TRUE(r.IsStale());
    r.Render(gimg, CPoint(0, 0), 1.0f);
    EXPECT_FALSE(r.IsStale());
    v = CRect(0, 10, 50, 130); // the object stays wholly visible
    r.MapView(v);
    EXPECT_TRUE(r.IsStale());
    SImage target;
    target.Create(50, 200);
    r.Overlay(target, CPoint(0, 0), 0); // a stale image is not laid
    EXPECT_EQ(*target.PixelPtr(0, 100), 0u);
    r.Render(gimg, CPoint(0, 0), 1.0f);
    EXPECT_EQ(r.rimg.h, 30);
    r.Overlay(target, CPoint(0, 0), 0);
    EXPECT_NE(*target.PixelPtr(0, 129), 0u);
}

// In mode 2, Overlay zeroes target pixels outside the reflection, both over the object rows and
// past the reflection's 50-column width. Pixels under the reflection stay non-zero.
TEST(FiReflect, ClippingModeReachesTheTarget) {
    SImage gimg;
    gimg.Create(50, 100, 0xFF0000FF);
    FiReflect r;
    r.enable = 1;
    r.Prepare(CRect(0, 0, 50, 100));
    CRect v(0, 0, 50, 200);
    r.MapView(v);
    r.Render(gimg, CPoint(0, 0), 1.0f);
    SImage target;
    target.Create(60, 200, 0xFF00FF00);
    r.Overlay(target, CPoint(0, 0), 2); // clipping mask: target kept only under the reflection
    EXPECT_EQ(*target.PixelPtr(5, 50), 0u);
    EXPECT_EQ(*target.PixelPtr(55, 120), 0u);
    EXPECT_NE(*target.PixelPtr(5, 101), 0u);
}

} // namespace
