/*
 * Checks how KxBitmap draws a cached image. The level drawn depends on the object's scale, and
 * opacity and colour shift are applied to the warped pixels. Placements that are out of view,
 * singular or missing draw nothing. The tests also cover its opacity property, colour collection,
 * copy and compare, and its archive record, including the clamping of values read back. Images go
 * into the shared StBase::bitman cache under a key. Update chooses the level and the world matrix,
 * and Render then draws that level into an SImage around a given origin.
 */
#include "scene/KxBitmap.h"

#include "BlockRecord.h"
#include "CachedBitmap.h"
#include "SceneFixture.h"
#include "scene/StBase.h"
#include "support/ReportRecorder.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

// Opaque ARGB colours: 0x80 grey is what a black and white pair averages to in the half-size
// levels.
constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kGrey = 0xFF808080;

// Each test starts and ends with an empty bitmap cache.
class KxBitmapTest : public SceneTest {
  protected:
    // Frees every cached bitmap, so that keys cached in one test are not present in the next.
    void TearDown() override { StBase::bitman.FreeBitmaps({}, {}); }

    // A 16 x 16 checkerboard of single black and white pixels: every
    // half-size level below it is plain grey.
    static void CacheChecker(const std::string& key) {
        SImage img;
        img.Create(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                img.buf[y * 16 + x] = (x + y) % 2 ? kWhite : kBlack;
        CacheImage(key, img);
    }

    // Points the bitmap at a cache key and gives it a uniform scale. The returned pointer lets a
    // call be written inline.
    static KxBitmap* Bitmap(KxBitmap& b, const std::string& key, float scale) {
        b.bmid = key;
        b.mat = MatScale(scale);
        return &b;
    }
};

// Pixels of img inside r (in img coordinates) that differ from want.
int CountOther(const SImage& img, const CRect& r, uint32_t want) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += PixelAt(img, x, y) != want;
    return n;
}

TEST_F(KxBitmapTest, FullScaleDrawsLevelZeroPixelForPixel) {
    CacheChecker("c");
    KxBitmap b;
    Bitmap(b, "c", 1);
    SImage img;
    img.Create(40, 40);
    // The origin {20, 20} puts the 16-pixel image from 12 to 28 in both directions. The four
    // strips around it must stay 0, the value a freshly created image starts with.
    UpdateAndRender(b, img, {20, 20});
    EXPECT_EQ(b.bounds, CRect(-9, -9, 9, 9)) << "centred on the origin with a pixel of margin";
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(PixelAt(img, 12 + x, 12 + y), (x + y) % 2 ? kWhite : kBlack) << x << "," << y;
    EXPECT_EQ(CountOther(img, {0, 0, 40, 12}, 0), 0);
    EXPECT_EQ(CountOther(img, {0, 28, 40, 40}, 0), 0);
    EXPECT_EQ(CountOther(img, {0, 12, 12, 28}, 0), 0);
    EXPECT_EQ(CountOther(img, {28, 12, 40, 28}, 0), 0);
}

TEST_F(KxBitmapTest, QuarterScaleDrawsTheQuarterLevel) {
    CacheChecker("c");
    KxBitmap b;
    Bitmap(b, "c", 0.25f);
    SImage img;
    img.Create(20, 20);
    // At scale 0.25, the 16 pixels become 4 on screen, which selects the 4 x 4 level. The world
    // matrix centres that level, scales it up by 4 to level-0 size, and then applies the object's
    // scale.
    UpdateAndRender(b, img, {10, 10});
    // The 4 x 4 level lies at (-2, -2): grey, where level 0 would give black
    // and white.
    EXPECT_EQ(b.bounds, CRect(-3, -3, 3, 3));
    EXPECT_EQ(b.wm, MatTranslateXY(-2, -2) * MatScale(4) * MatScale(0.25f));
    EXPECT_EQ(CountOther(img, {8, 8, 12, 12}, kGrey), 0);
    EXPECT_EQ(CountOther(img, {0, 0, 20, 8}, 0), 0);
    EXPECT_EQ(CountOther(img, {0, 12, 20, 20}, 0), 0);
}

TEST_F(KxBitmapTest, OpacityAndColourShiftApplyToTheWarpedPixels) {
    SImage white;
    white.Create(8, 8, kWhite);
    CacheImage("w", white);
    KxBitmap b;
    Bitmap(b, "w", 1);
    b.opacity = 0.5f;
    SImage img;
    img.Create(20, 20);
    UpdateAndRender(b, img, {10, 10});
    SImage faded;
    faded.Create(1, 1, kWhite);
    // The expected pixel comes from running ColorShift with opacity 0.5 on a single white pixel.
    // The rendered square must match it exactly, and its alpha must be below opaque.
    faded.ColorShift(b.cshift, 0.5f);
    const uint32_t half = PixelAt(faded, 0, 0);
    EXPECT_LT(half >> 24, 0xFFu);
    EXPECT_EQ(CountOther(img, {6, 6, 14, 14}, half), 0);

    b.opacity = 1;
    b.cshift.l = 0; // all the way to black
    // The cache is cleared and the target refilled, so the second render shows only the new shift
    // and opacity.
    b.ClearCache();
    img.Fill(0);
    UpdateAndRender(b, img, {10, 10});
    EXPECT_EQ(CountOther(img, {6, 6, 14, 14}, kBlack), 0);
}

TEST_F(KxBitmapTest, ALevelGoneFromTheCacheDrawsNothing) {
    CacheChecker("c");
    KxBitmap b;
    Bitmap(b, "c", 1);
    const Mat4 id = MatIdentity();
    // Update picks a level while the image is cached. Freeing the cache afterwards leaves Render
    // with nothing to draw: it returns 0 and leaves the target alone.
    b.Update(id, id, id);
    StBase::bitman.FreeBitmaps({}, {});
    SImage img;
    img.Create(40, 40, 0xFF123456);
    EXPECT_EQ(b.Render(img, {20, 20}), 0);
    EXPECT_EQ(CountOther(img, {0, 0, 40, 40}, 0xFF123456), 0);

    // Cached again at another size under the same key: still nothing until
    // the next update picks the new level.
    SImage big;
    big.Create(32, 32, kWhite);
    CacheImage("c", big);
    b.ClearCache();
    EXPECT_EQ(b.Render(img, {20, 20}), 0);
    EXPECT_EQ(CountOther(img, {0, 0, 40, 40}, 0xFF123456), 0);
    b.ClearCache();
    // Only a new Update after ClearCache picks up the 32 x 32 level. Centred at 20, it covers
    // pixels 4 to 36.
    b.Update(id, id, id);
    b.Render(img, {20, 20});
    EXPECT_EQ(CountOther(img, {4, 4, 36, 36}, kWhite), 0);
}

TEST_F(KxBitmapTest, AMissingKeyIsReportedOnceAndDrawsNothing) {
    ReportRecorder rec;
    KxBitmap b;
    Bitmap(b, "nowhere", 1);
    SImage img;
    img.Create(10, 10, kWhite);
    // The key is looked up three times but reported only once. Nothing is drawn and the bounds
    // stay empty.
    for (int i = 0; i < 3; ++i) {
        b.ClearCache();
        UpdateAndRender(b, img, {5, 5});
    }
    EXPECT_EQ(rec.expressions(), std::vector<std::string>{"(si!=NULL)&&(si->IsValid()!=0)"});
    EXPECT_EQ(CountOther(img, {0, 0, 10, 10}, kWhite), 0);
    EXPECT_TRUE(b.bounds.IsRectEmpty());
}

TEST_F(KxBitmapTest, ASingularPlacementDrawsNothingQuietly) {
    CacheChecker("c");
    ReportRecorder rec;
    // A huge projective entry under a tiny scale leaves no corner a number.
    const Mat4 projective = {{5.31462e-39f, 3.22859e-42f, 0.000425339f, -1.7147e+38f, -0.00194165f, 1.64467e-38f, 0, 0,
                              0, 0, 1, 0, 0, 0, 0, 1}};
    // A zero height, a zero scale, an infinite scale and the projective matrix each give corners
    // that are not finite or have no area. Each must yield empty bounds and an untouched target,
    // without any report.
    for (const Mat4& m :
         {MatScaleXY(1, 0), MatScale(0), MatScale(std::numeric_limits<float>::infinity()), projective}) {
        KxBitmap b;
        b.bmid = "c";
        b.mat = m;
        SImage img;
        img.Create(10, 10, kWhite);
        UpdateAndRender(b, img, {5, 5});
        EXPECT_TRUE(b.bounds.IsRectEmpty());
        EXPECT_EQ(CountOther(img, {0, 0, 10, 10}, kWhite), 0);
    }
    EXPECT_TRUE(rec.reports().empty());
}

TEST_F(KxBitmapTest, AClippingMaskOutOfViewClearsTheTarget) {
    CacheChecker("c");
    KxBitmap b;
    Bitmap(b, "c", 1);
    // Blend mode 2 makes the bitmap a clipping mask. Drawn wholly outside the 10 x 10 target, it
    // clears the whole target to 0.
    b.blend = 2;
    SImage img;
    img.Create(10, 10, kWhite);
    UpdateAndRender(b, img, {100, 100});
    EXPECT_EQ(CountOther(img, {0, 0, 10, 10}, 0), 0);
}

TEST_F(KxBitmapTest, OpacityPropertyInPercent) {
    KxBitmap b;
    PropValue v = -1;
    // While unselected, GetProp answers 0 without reading opacity, and SetProp leaves opacity at
    // its default of 1.
    EXPECT_EQ(b.GetProp("styles.general.opacity", v), 0) << "unselected";
    b.SetProp("styles.general.opacity", 10);
    EXPECT_EQ(b.opacity, 1.0f);

    b.selected = 1;
    struct {
        float opacity;
        PropValue percent;
    } reads[] = {{0.5f, 50}, {1.0f, 100}, {0.254f, 25}, {0, 0}};
    for (const auto& c : reads) {
        b.opacity = c.opacity;
        EXPECT_EQ(b.GetProp("styles.general.opacity", v), 1);
        EXPECT_EQ(v, c.percent) << c.opacity;
    }
    EXPECT_EQ(b.GetProp("styles.General.opacity", v), 0) << "compared exactly";
    b.cached = 1;
    // Setting 33 stores 0.33 and resets the cached flag, so the next render uses the new opacity.
    b.SetProp("styles.general.opacity", 33);
    EXPECT_EQ(b.opacity, 0.33f);
    EXPECT_EQ(b.cached, 0u);
}

TEST_F(KxBitmapTest, OnlyASelectedBitmapHandsOutItsColourShift) {
    KxBitmap b;
    ColorList list;
    // The unselected bitmap adds nothing. Once selected, it adds a pointer to its own cshift, so a
    // caller can edit the shift in place.
    b.CollectColors(list, 0);
    EXPECT_TRUE(list.empty());
    b.selected = 1;
    b.CollectColors(list, 1);
    EXPECT_EQ(list, ColorList{&b.cshift});
}

TEST_F(KxBitmapTest, CopyCompareAndRecordKeepTheKeyAndSettings) {
    KxBitmap a;
    a.bmid = "k,1,2,3";
    a.cshift = {30, 200, 90};
    a.opacity = 0.25f;
    a.name = "logo";
    KxBitmap c;
    a.CopyTo(&c);
    EXPECT_EQ(c.IsEqual(&a), 1);
    c.cshift.s = 201;
    EXPECT_EQ(c.IsEqual(&a), 0);

    KxBitmap back;
    const auto bytes = ArchiveBytes([&](CArchive& ar) { EXPECT_EQ(a.Write(ar), 1); });
    // left starts at 1 so that the check shows ReadBlock set it to 0 after using up every byte.
    uint64_t left = 1;
    ASSERT_EQ(ReadBlock(back, bytes, &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(back.IsEqual(&a), 1);

    auto newer = bytes;
    // Writes only the base KxObj part, so head.size() is the offset of the first bitmap byte.
    // Setting that byte to 2 makes the read fail with 0.
    const auto head = ArchiveBytes([&](CArchive& ar) { static_cast<KxObj&>(a).KxObj::Write(ar); });
    newer[head.size()] = 2;
    EXPECT_EQ(ReadBlock(back, newer), 0) << "bitmap version 2";
}

TEST_F(KxBitmapTest, OpacityAndColourShiftFromAFileAreBroughtIntoRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct {
        HlsColor shift;
        float opacity;
        HlsColor wantShift;
        float wantOpacity;
    } cases[] = {
        {{30, 200, 90}, 0.25f, {30, 200, 90}, 0.25f},
        {{nan, nan, nan}, nan, {119.5f, 120, 120}, 1},
        {{-5, 500, -1}, 7, {0, 240, 0}, 1},
        {{1e9f, -1e9f, 241}, -0.5f, {240, 0, 240}, 0},
    };
    for (const auto& c : cases) {
        KxBitmap src;
        src.bmid = "k";
        src.cshift = c.shift;
        src.opacity = c.opacity;
        KxBitmap back;
        ASSERT_EQ(ReadBlock(back, ArchiveBytes([&](CArchive& ar) { src.Write(ar); })), 1);
        EXPECT_EQ(back.cshift, c.wantShift) << c.shift.h;
        EXPECT_EQ(back.opacity, c.wantOpacity) << c.opacity;
    }
}

TEST_F(KxBitmapTest, GetBmidReportsAnEmptyKey) {
    KxBitmap b;
    b.bmid = "k";
    EXPECT_EQ(b.GetBmid(), "k");
    ReportRecorder rec;
    b.bmid.clear();
    // An empty key still returns an empty string, but it is reported with the expression shown.
    EXPECT_EQ(b.GetBmid(), "");
    EXPECT_EQ(rec.expressions(), std::vector<std::string>{"bmid.IsEmpty()==0"});
}

} // namespace
