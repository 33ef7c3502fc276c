/*
 * Tests the core shape: its filled outline, unit box and render cache, the general values opacity,
 * blur and embolden with their property keys, clipping, reflection, gloss, records, comparison,
 * copies, colour collection and library shapes. Most tests build a square outline with
 * MakeSquareShape, run UpdateAndRender into an SImage, and then read pixels or the computed
 * rectangles: rshape is the pixel box, bounds the whole drawn extent and grect the cached visible
 * part. Failed internal checks are caught by a ReportRecorder, and the tests compare its recorded
 * expressions exactly.
 */
#include "scene/KxShape.h"

#include "BlockRecord.h"
#include "SceneFixture.h"
#include "scene/EmboldenOutline.h"
#include "scene/FtLib.h"
#include "scene/KxGroup.h"
#include "support/ReportRecorder.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

using KxShapeTest = SceneTest;

// Every pixel of img: kRed inside the rectangle, transparent outside.
void ExpectFilledRect(const SImage& img, const CRect& r, CPoint at = {}) {
    int wrong = 0;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            // The argument at is the render offset, so a target pixel maps into shape space by
            // subtracting it.
            const uint32_t want = r.PtInRect({x - at.x, y - at.y}) ? kRed : 0u;
            // Only the first four wrong pixels are reported, to keep the output short, but the
            // count covers all of them.
            if (PixelAt(img, x, y) != want && ++wrong < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << PixelAt(img, x, y);
        }
    EXPECT_EQ(wrong, 0);
}

// A 40-pixel square at 10,12 fills exactly x 10..49 and y 12..51. Its box is one pixel wider on
// every side, 9..51 by 11..53, and with no effects bounds equals that box.
TEST_F(KxShapeTest, FilledSquareCoversExactlyItsPixels) {
    KxShape s;
    MakeSquareShape(s, 10, 12, 40);
    SImage img;
    img.Create(64, 64);
    UpdateAndRender(s, img);
    EXPECT_EQ(s.empty, 0u);
    // For a square both half-extents of the unit box are 0.5.
    EXPECT_EQ(s.halfw, 0.5f);
    EXPECT_EQ(s.halfh, 0.5f);
    EXPECT_EQ(s.rshape, CRect(9, 11, 51, 53)) << "the pixel box grown by one";
    EXPECT_EQ(s.bounds, s.rshape);
    ExpectFilledRect(img, {10, 12, 50, 52});
}

TEST_F(KxShapeTest, RenderHonoursTheOffsetAndClipsToTheTarget) {
    KxShape s;
    MakeSquareShape(s, 10, 12, 40);
    SImage img;
    img.Create(30, 30);
    // The view moves 20 left and 5 up in a 30 x 30 target, so it shows shape-space x 20..49 and y
    // 5..34.
    UpdateAndRender(s, img, {-20, -5});
    ExpectFilledRect(img, {10, 12, 50, 52}, {-20, -5});
    // The cached rectangle is the box 9..51 by 11..53 cut to that view: 20..50 by 11..35.
    EXPECT_EQ(s.grect, CRect(20, 11, 50, 35)) << "only the visible part is cached";
}

TEST_F(KxShapeTest, UnitBoxOfAWideOutline) {
    KxShape s;
    KxOutline ol;
    MakeOutline(ol, {Square(0, 0, 640)});
    for (int i = 0; i < ol.n_points; ++i)
        if (ol.points[i].y > 0) ol.points[i].y = 320; // 10 x 5 pixels
    s.SetOutline(ol);
    s.mat = MatScale(40) * MatTranslateXY(30, 30);
    SImage img;
    img.Create(64, 64);
    UpdateAndRender(s, img);
    EXPECT_EQ(s.halfw, 0.5f);
    EXPECT_EQ(s.halfh, 0.25f);
    EXPECT_EQ(PixelAt(img, 11, 21), kRed);
    EXPECT_EQ(PixelAt(img, 48, 38), kRed);
    EXPECT_EQ(PixelAt(img, 30, 19), 0u);
    EXPECT_EQ(PixelAt(img, 30, 40), 0u);
}

// Update's third matrix applies only to a selected shape: the translation by 100 moves the box's
// left from 9 to 109 once the shape is selected.
TEST_F(KxShapeTest, SelectedShapesTakeTheSelectionMatrix) {
    KxShape s;
    MakeSquareShape(s, 10, 10, 20);
    const Mat4 id = MatIdentity();
    s.Update(id, id, MatTranslateXY(100, 0));
    EXPECT_EQ(s.bounds.left, 9);
    s.selected = 1;
    s.ClearCache();
    s.Update(id, id, MatTranslateXY(100, 0));
    EXPECT_EQ(s.bounds.left, 109);
}

TEST_F(KxShapeTest, CacheIsReusedWhileTheVisibleRectangleStays) {
    KxShape s;
    MakeSquareShape(s, 10, 10, 40);
    SImage img;
    img.Create(64, 64);
    UpdateAndRender(s, img);
    ASSERT_EQ(s.cached, 1u);
    *s.gimg.PixelPtr(10, 10) = 0xFF123456; // marks the cached image

    // The mark at cache pixel 10,10 reappears at target 19,19, so the cached image starts at the
    // box corner 9,9.
    img.Fill(0);
    UpdateAndRender(s, img);
    EXPECT_EQ(PixelAt(img, 19, 19), 0xFF123456u) << "the cached image is composed again";

    img.Fill(0);
    UpdateAndRender(s, img, {0, 5}); // the view moved, the whole shape still in it
    // With the view moved down 5, the same mark appears 5 rows lower, at 19,24.
    EXPECT_EQ(PixelAt(img, 19, 24), 0xFF123456u);

    img.Fill(0);
    UpdateAndRender(s, img, {-20, 0}); // now only a part is visible: rebuilt
    // A rebuild draws the plain fill, so the mark is gone.
    ExpectFilledRect(img, {10, 10, 50, 50}, {-20, 0});

    *s.gimg.PixelPtr(5, 5) = 0xFF123456;
    // The rebuilt cache is marked again; ClearCache must throw it away even though the view is the
    // same as in the last draw.
    s.ClearCache();
    img.Fill(0);
    UpdateAndRender(s, img, {-20, 0});
    ExpectFilledRect(img, {10, 10, 50, 50}, {-20, 0});
}

// Reading converts stored values to form units, rounding halves away from zero: opacity and
// embolden are shown in percent (0.125 to 13, -0.125 to -13) and blur as it is (2.5 to 3, -2.5 to
// -3). Writing converts back: 50 to 0.5, 4 to 4, -30 to -0.3.
TEST_F(KxShapeTest, GeneralPropertiesInFormUnits) {
    struct Case {
        const char* key;
        float KxShape::*field;
        float stored;
        PropValue read;
    } cases[] = {
        {"styles.general.opacity", &KxShape::opacity, 0.5f, 50},
        {"styles.general.opacity", &KxShape::opacity, 0.125f, 13},
        {"styles.general.blur", &KxShape::blur, 2.5f, 3},
        {"styles.general.blur", &KxShape::blur, -2.5f, -3},
        {"styles.general.embolden", &KxShape::embolden, -0.125f, -13},
        {"styles.general.embolden", &KxShape::embolden, 0.25f, 25},
    };
    for (const Case& c : cases) {
        KxShape s;
        s.selected = 1;
        // Each case writes the stored value straight into the field through a member pointer,
        // bypassing SetProp.
        s.*c.field = c.stored;
        PropValue v = 0;
        EXPECT_EQ(s.GetProp(c.key, v), 1) << c.key;
        EXPECT_EQ(v, c.read) << c.key << " " << c.stored;
    }
    KxShape s;
    s.selected = 1;
    s.SetProp("styles.general.opacity", 50);
    EXPECT_EQ(s.opacity, 0.5f);
    s.SetProp("styles.general.blur", 4);
    EXPECT_EQ(s.blur, 4.0f);
    s.SetProp("styles.general.embolden", -30);
    EXPECT_EQ(s.embolden, -0.3f);
}

// Unselected, GetProp returns 0 and leaves v as it was, and SetProp neither changes the value nor
// clears the cache.
TEST_F(KxShapeTest, KeysAreHandledOnlyWhileSelected) {
    KxShape s;
    s.cached = 1;
    PropValue v = -1;
    EXPECT_EQ(s.GetProp("styles.general.opacity", v), 0);
    EXPECT_EQ(v, -1);
    s.SetProp("styles.general.opacity", 20);
    EXPECT_EQ(s.opacity, 1.0f);
    EXPECT_EQ(s.cached, 1u);

    s.selected = 1;
    EXPECT_EQ(s.GetProp("styles.general.nothing", v), 1) << "the general word answers";
    EXPECT_EQ(v, -1);
    EXPECT_EQ(s.GetProp("styles.reflect.enable", v), 0) << "reflections are the group's";
    EXPECT_EQ(s.GetProp("text.font", v), 0);
    s.SetProp("styles.nothing.at.all", 1);
    EXPECT_EQ(s.cached, 0u) << "any styles key clears the cache";
    s.cached = 1;
    // Keys outside styles leave the cache alone.
    s.SetProp("text.font", 1);
    EXPECT_EQ(s.cached, 1u);
}

// The outline's points all lie on y 0, so it has no height. Update reports the failed dx/dy check
// and marks the shape empty, with an empty box and finite half-extents. Even with blend 1 the
// render leaves the green target as it was.
TEST_F(KxShapeTest, ZeroHeightOutlineIsEmptyWithoutNaN) {
    ReportRecorder rec;
    KxShape s;
    KxOutline line;
    MakeOutline(line, {{{0, 0}, {640, 0}, {320, 0}}});
    s.SetOutline(line);
    s.mat = MatScale(40) * MatTranslateXY(30, 30);
    s.blend = 1;
    SImage img;
    img.Create(64, 64, 0xFF00FF00);
    UpdateAndRender(s, img);
    EXPECT_EQ(rec.expressions(), std::vector<std::string>{"dx!=0&&dy!=0"});
    EXPECT_EQ(s.empty, 1u);
    EXPECT_TRUE(s.bounds.IsRectEmpty());
    EXPECT_TRUE(std::isfinite(s.halfw) && std::isfinite(s.halfh));
    EXPECT_EQ(PixelAt(img, 30, 30), 0xFF00FF00u) << "nothing drawn, nothing cut";

    // The flag is found anew: with a real outline the shape draws again.
    MakeSquareShape(s, 10, 10, 40);
    // With blend 0 the new square paints 30,30 red over the green.
    s.blend = 0;
    UpdateAndRender(s, img);
    EXPECT_EQ(s.empty, 0u);
    EXPECT_EQ(PixelAt(img, 30, 30), kRed);
}

// A shape with no outline reports at each Update, including the second one after ClearCache. It
// stays empty, and Render returns 0 without touching the target.
TEST_F(KxShapeTest, ShapeWithoutOutlineIsReportedAtEveryUpdate) {
    ReportRecorder rec;
    KxShape s;
    const Mat4 id = MatIdentity();
    s.Update(id, id, id);
    s.ClearCache();
    s.Update(id, id, id);
    EXPECT_EQ(rec.expressions(), (std::vector<std::string>{"ol.IsEmpty()", "ol.IsEmpty()"}));
    EXPECT_EQ(s.empty, 1u);
    SImage img;
    img.Create(8, 8, 0xFF00FF00);
    EXPECT_EQ(s.Render(img, {}), 0);
    EXPECT_EQ(PixelAt(img, 3, 3), 0xFF00FF00u);
}

// The cases fit a margin of three pixels per rounded unit of blur. Blur 3 and 2.5 both round to 3
// and widen 9..51 by 9 to 0..60, while 0.4 rounds to 0 and adds nothing.
TEST_F(KxShapeTest, BlurWidensTheShapeBox) {
    struct Case {
        float blur;
        CRect want;
    } cases[] = {{0, {9, 9, 51, 51}}, {3, {0, 0, 60, 60}}, {2.5f, {0, 0, 60, 60}}, {0.4f, {9, 9, 51, 51}}};
    for (const Case& c : cases) {
        KxShape s;
        MakeSquareShape(s, 10, 10, 40);
        s.blur = c.blur;
        const Mat4 id = MatIdentity();
        s.Update(id, id, id);
        EXPECT_EQ(s.rshape, c.want) << c.blur;
    }
}

// Blur 3 keeps the centre fully red, makes the edge pixel at 20 partly transparent and spreads
// some alpha two pixels outside the outline.
TEST_F(KxShapeTest, BlurredMaskSoftensTheEdge) {
    KxShape s;
    MakeSquareShape(s, 20, 20, 40);
    s.blur = 3;
    SImage img;
    img.Create(80, 80);
    UpdateAndRender(s, img);
    EXPECT_EQ(PixelAt(img, 40, 40), kRed);
    const uint32_t edge = PixelAt(img, 20, 40);
    EXPECT_GT(edge >> 24, 0u);
    EXPECT_LT(edge >> 24, 255u);
    EXPECT_GT(PixelAt(img, 18, 40) >> 24, 0u) << "the blur reaches outside the outline";
}

TEST_F(KxShapeTest, BlurredShapeRendersTheSameInBands) {
    // A shape cut by the view must not show transparent seams where the view
    // ends: two bands together equal one render of the whole.
    KxShape s;
    MakeSquareShape(s, 10, 10, 80);
    s.blur = 4;
    SImage whole;
    whole.Create(100, 100);
    UpdateAndRender(s, whole);
    // For each cut row the cache is cleared so both bands are drawn fresh: the top band at offset
    // 0 and the bottom band moved up by cut.
    for (int cut : {30, 50, 88}) {
        SImage top, bottom;
        top.Create(100, cut);
        bottom.Create(100, 100 - cut);
        s.ClearCache();
        UpdateAndRender(s, top);
        UpdateAndRender(s, bottom, {0, -cut});
        int wrong = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                // Rows above cut come from the top band; the rest come from the bottom band,
                // shifted back by cut.
                const uint32_t band = y < cut ? PixelAt(top, x, y) : PixelAt(bottom, x, y - cut);
                if (band != PixelAt(whole, x, y) && ++wrong < 4)
                    ADD_FAILURE() << "cut " << cut << " pixel " << x << "," << y;
            }
        EXPECT_EQ(wrong, 0) << "cut " << cut;
    }
}

TEST_F(KxShapeTest, EmboldenMovesCornersAlongTheirMeanNormal) {
    KxOutline ol;
    MakeOutline(ol, {Square(0, 0, 640)});
    EmboldenOutline(ol, 300); // 300 / sqrt(2) = 212.1 on each axis
    EXPECT_EQ(ContoursOf(ol), (Contours{{{-212, -212}, {-212, 852}, {852, 852}, {852, -212}}}));
    // Emboldening by -300 after +300 brings every point back to the exact original square.
    EmboldenOutline(ol, -300);
    EXPECT_EQ(ContoursOf(ol), (Contours{Square(0, 0, 640)}));
}

// The middle point of the straight left edge has one normal, pointing left, so embolden 64 moves
// it 64 units left and not up or down.
TEST_F(KxShapeTest, EmboldenKeepsPointsOnAStraightSegmentOnTheirLine) {
    KxOutline ol;
    MakeOutline(ol, {{{0, 0}, {0, 320}, {0, 640}, {640, 640}, {640, 0}}});
    EmboldenOutline(ol, 64);
    EXPECT_EQ(ol.points[1].x, -64) << "the middle point of the left edge moves straight out";
    EXPECT_EQ(ol.points[1].y, 320);
}

TEST_F(KxShapeTest, EmboldenGrowsAndThinsTheShape) {
    // The unit box scaled to 200 pixels: embolden 0.5 moves points by
    // 200 x 1.5 = 300 units, about 4.7 pixels along each corner's normal.
    struct Case {
        float embolden;
        int32_t left;
    } cases[] = {{0, 9}, {0.5f, 6}, {-0.5f, 12}};
    for (const Case& c : cases) {
        KxShape s;
        MakeSquareShape(s, 10, 10, 200);
        s.embolden = c.embolden;
        const Mat4 id = MatIdentity();
        s.Update(id, id, id);
        EXPECT_EQ(s.rshape.left, c.left) << c.embolden;
        // The box stays symmetric: the square covers 10..210 with box 9..211, so right is 220
        // minus left.
        EXPECT_EQ(s.rshape.right, 220 - c.left) << c.embolden;
    }
}

// The 20-pixel square at 100,100 lies wholly outside the 40 x 40 target. Only blend 2 clears the
// target there; the other modes leave the green. In every mode the shape still counts as cached,
// with an empty visible rectangle.
TEST_F(KxShapeTest, OutOfViewClippingMaskClearsTheTarget) {
    for (uint32_t blend : {0u, 1u, 2u, 3u, 4u}) {
        KxShape s;
        MakeSquareShape(s, 100, 100, 20);
        s.blend = blend;
        SImage img;
        img.Create(40, 40, 0xFF00FF00);
        UpdateAndRender(s, img);
        EXPECT_EQ(PixelAt(img, 20, 20), blend == 2 ? 0u : 0xFF00FF00u) << blend;
        EXPECT_EQ(s.cached, 1u);
        EXPECT_TRUE(s.grect.IsRectEmpty());
    }
}

TEST_F(KxShapeTest, ClippingMaskWithReflectionKeepsBoth) {
    KxShape s;
    MakeSquareShape(s, 10, 10, 20); // rows 10..29, its box 9..31
    s.reflect.enable = 1;           // 11 rows under the box
    // Blend 2 keeps the target only where the object or its reflection covers it.
    s.blend = 2;
    SImage img;
    img.Create(60, 60, 0xFF0000FF);
    UpdateAndRender(s, img);
    EXPECT_EQ(PixelAt(img, 20, 20), 0xFF0000FFu) << "the target under the object";
    const uint32_t mirrored = PixelAt(img, 20, 32);
    EXPECT_GT(mirrored >> 24, 0u) << "the target under the reflection";
    EXPECT_LT(mirrored >> 24, 255u);
    // Only the low byte of the kept target survives, scaled by the reflection's alpha.
    EXPECT_EQ(mirrored & 0x00FFFF00u, 0u);
    EXPECT_EQ(PixelAt(img, 50, 50), 0u) << "everything else is cut";
    EXPECT_EQ(PixelAt(img, 20, 5), 0u);
}

// Below the square's rows 10..29, the reflection's alpha falls from row 32 to row 38 and is gone
// by row 45. Its low two bytes stay zero.
TEST_F(KxShapeTest, ReflectionFadesUnderTheShape) {
    KxShape s;
    MakeSquareShape(s, 10, 10, 20);
    s.reflect.enable = 1;
    SImage img;
    img.Create(60, 60);
    UpdateAndRender(s, img);
    const uint32_t first = PixelAt(img, 20, 32), later = PixelAt(img, 20, 38);
    EXPECT_GT(first >> 24, later >> 24);
    EXPECT_GT(later >> 24, 0u);
    EXPECT_EQ(first & 0xFFFFu, 0u) << "a red reflection";
    EXPECT_EQ(PixelAt(img, 20, 45), 0u);
}

// Gloss with grad 0 whitens the top of the fill, leaves the fill below its curve as it was, and
// paints nothing above the shape.
TEST_F(KxShapeTest, GlossLightensOnlyTheDrawnPixels) {
    KxShape s;
    MakeSquareShape(s, 10, 10, 40);
    s.glitter.enable = 1;
    s.glitter.grad = 0;
    SImage img;
    img.Create(64, 64);
    UpdateAndRender(s, img);
    const uint32_t top = PixelAt(img, 30, 12);
    EXPECT_EQ(top >> 24, 255u);
    EXPECT_GT(top & 0xFFu, 0u) << "whiter than the fill";
    EXPECT_EQ(PixelAt(img, 30, 47), kRed) << "under the curve the fill stays";
    EXPECT_EQ(PixelAt(img, 30, 8), 0u) << "the gloss paints nothing outside the shape";
}

TEST_F(KxShapeTest, OpacityScalesTheFill) {
    KxShape s;
    MakeSquareShape(s, 10, 10, 40);
    s.opacity = 0.5f;
    SImage img;
    img.Create(64, 64);
    UpdateAndRender(s, img);
    // Half opacity on opaque red gives premultiplied alpha and red of 0x7F each: 255 x 0.5 =
    // 127.5, kept as 127.
    EXPECT_EQ(PixelAt(img, 30, 30), 0x7F7F0000u);
}

// A shape with every stored field away from its default.
void Dress(KxShape& s) {
    MakeSquareShape(s, 3, 4, 50);
    s.name = "box";
    s.opacity = 0.75f;
    s.blur = 1.5f;
    s.embolden = -0.25f;
    s.gradient.fill = 2;
    s.gradient.angle = 0.5f;
    s.reflect.enable = 1;
    s.emboss.enable = 1;
    s.emboss.contour = 5;
    s.outshad.distance = 7;
    s.inshad.spread = 20;
    s.stroke.fill = 1;
    s.stroke.style = 2;
    s.outglow.spread = 30;
    s.inglow.style = 1;
}

// Write returns 1. ReadBlock reports through left how many bytes of the block stayed unread, so 0
// means the record was taken whole.
TEST_F(KxShapeTest, RecordRoundTrip) {
    KxShape src;
    Dress(src);
    const auto bytes = ArchiveBytes([&](CArchive& ar) { EXPECT_EQ(src.Write(ar), 1); });
    KxShape back;
    uint64_t left = 1;
    ASSERT_EQ(ReadBlock(back, bytes, &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(back.IsEqual(&src), 1);

    KxShape none; // without an outline
    const auto noneBytes = ArchiveBytes([&](CArchive& ar) { none.Write(ar); });
    KxShape noneBack;
    ASSERT_EQ(ReadBlock(noneBack, noneBytes), 1);
    // A shape written without an outline reads back with no outline buffer.
    EXPECT_EQ(noneBack.shape.buf, nullptr);
}

// One 32-bit word is overwritten after the base object's part. Offset 0 is the shape's version; 4,
// 8 and 12 are the opacity, blur and embolden floats; 16 is the outline's version. A wrong version
// or a non-finite float makes the read fail. Finite values out of range are clamped: opacity to
// 0..1, blur to 0..100 and embolden to at most 1.
TEST_F(KxShapeTest, RecordValuesAreChecked) {
    KxShape src;
    Dress(src);
    const auto bytes = ArchiveBytes([&](CArchive& ar) { src.Write(ar); });
    const auto head = ArchiveBytes([&](CArchive& ar) { src.KxObj::Write(ar); });
    const size_t at = head.size(); // the shape's own version
    // Gives the bit pattern of a float, to be written into the record.
    auto floatWord = [](float f) {
        uint32_t w;
        std::memcpy(&w, &f, 4);
        return w;
    };
    struct Case {
        const char* what;
        size_t offset;
        uint32_t word;
        int want;
        float KxShape::*field;
        float read;
    } cases[] = {
        {"version 2", 0, 2, 0, nullptr, 0},
        {"opacity NaN", 4, 0x7FC00000, 0, nullptr, 0},
        {"blur infinite", 8, 0x7F800000, 0, nullptr, 0},
        {"embolden -infinite", 12, 0xFF800000, 0, nullptr, 0},
        {"opacity above 1", 4, floatWord(1.5f), 1, &KxShape::opacity, 1.0f},
        {"opacity below 0", 4, floatWord(-0.5f), 1, &KxShape::opacity, 0.0f},
        {"blur below 0", 8, floatWord(-2), 1, &KxShape::blur, 0.0f},
        {"blur beyond 100", 8, floatWord(1e30f), 1, &KxShape::blur, 100.0f},
        {"embolden beyond 1", 12, floatWord(7), 1, &KxShape::embolden, 1.0f},
        {"outline version 2", 16, 2, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        auto bad = bytes;
        std::memcpy(bad.data() + at + c.offset, &c.word, 4);
        KxShape back;
        EXPECT_EQ(ReadBlock(back, bad), c.want) << c.what;
        if (c.field) {
            EXPECT_EQ(back.*c.field, c.read) << c.what;
        }
    }
}

TEST_F(KxShapeTest, RecordWithABadFillFails) {
    KxShape src;
    const auto bytes = ArchiveBytes([&](CArchive& ar) { src.Write(ar); });
    // Rebuilds the record's leading part by hand in Write's order: base object, version 1, the
    // three floats, then the outline. Its length is where the fill record begins, so this test has
    // to follow any change to that order.
    const auto before = ArchiveBytes([&](CArchive& ar) {
        src.KxObj::Write(ar);
        ar << uint32_t(1) << src.opacity << src.blur << src.embolden;
        src.shape.Write(ar);
    });
    auto bad = bytes;
    // Setting the fill record's version byte to 2 makes the whole read fail.
    bad[before.size()] = 2; // the fill record's version
    KxShape back;
    EXPECT_EQ(ReadBlock(back, bad), 0);
}

// IsEqual ignores the cache fields cached, bounds and rclip. It does tell apart a one-bit change
// in the packed outline, a missing outline, each general value and the fill type.
TEST_F(KxShapeTest, CompareCoversOutlineAndGeneralValuesButNotTheCache) {
    KxShape base;
    Dress(base);
    struct Case {
        const char* what;
        void (*change)(KxShape&);
        int want;
    } cases[] = {
        {"cache",
         [](KxShape& s) {
             s.cached = 1, s.bounds = {1, 1, 9, 9}, s.rclip = {2, 2, 3, 3};
         },
         1},
        {"outline", [](KxShape& s) { MakeSquareShape(s, 3, 4, 50), s.shape.buf[0] ^= 1; }, 0},
        {"no outline", [](KxShape& s) { s.shape.Pack(FT_Outline{}); }, 0},
        {"opacity", [](KxShape& s) { s.opacity = 0.7f; }, 0},
        {"blur", [](KxShape& s) { s.blur = 0; }, 0},
        {"embolden", [](KxShape& s) { s.embolden = 0; }, 0},
        {"fill", [](KxShape& s) { s.gradient.fill = 0; }, 0},
    };
    for (const Case& c : cases) {
        KxShape other;
        Dress(other);
        c.change(other);
        EXPECT_EQ(base.IsEqual(&other), c.want) << c.what;
    }
}

TEST_F(KxShapeTest, CopyToIsDeepAndResetsTheDestination) {
    KxShape src, dst;
    Dress(src);
    const Mat4 id = MatIdentity();
    dst.blend = 4;
    MakeSquareShape(dst, 0, 0, 10);
    dst.Update(id, id, id);
    dst.cached = 1;
    // CopyTo gives the destination its own outline buffer and drops its cache, its box and its
    // unpacked outline.
    src.CopyTo(&dst);
    EXPECT_EQ(dst.IsEqual(&src), 1);
    EXPECT_NE(dst.shape.buf, src.shape.buf);
    EXPECT_EQ(dst.cached, 0u);
    EXPECT_TRUE(dst.rshape.IsRectEmpty());
    EXPECT_TRUE(dst.ol.IsEmpty());

    KxShape bare; // no outline: the destination keeps its own
    bare.CopyTo(&dst);
    EXPECT_NE(dst.shape.buf, nullptr);
    // The general values are still copied from the bare shape, so opacity goes back to its default
    // of 1.
    EXPECT_EQ(dst.opacity, 1.0f);
}

// Unselected, CopyStyles takes nothing. Selected, it takes the fill and the blocks such as the
// reflection, but opacity, blur and embolden keep their defaults of 1, 0 and 0 instead of Dress's
// values.
TEST_F(KxShapeTest, CopyStylesTakesTheBlocksButNotTheGeneralValues) {
    KxShape src, dst;
    Dress(src);
    dst.CopyStyles(&src);
    EXPECT_EQ(dst.gradient.fill, 0u) << "unselected: nothing";
    dst.selected = 1;
    dst.CopyStyles(&src);
    EXPECT_EQ(dst.gradient.IsEqual(src.gradient), 1);
    EXPECT_EQ(dst.reflect.enable, 1u);
    EXPECT_EQ(dst.opacity, 1.0f);
    EXPECT_EQ(dst.blur, 0.0f);
    EXPECT_EQ(dst.embolden, 0.0f);
}

// A group source fails the type check, which is reported. Only the gloss and the reflection are
// taken, the fill stays, and the cache is cleared all the same.
TEST_F(KxShapeTest, CopyStylesFromAGroupTakesOnlyReflectionAndGloss) {
    ReportRecorder rec;
    KxGroup g;
    g.glitter.enable = 1;
    KxShape dst;
    dst.selected = 1;
    dst.gradient.fill = 1;
    dst.cached = 1;
    dst.CopyStyles(&g);
    EXPECT_EQ(rec.expressions(), std::vector<std::string>{"(_src->type==0)||(_src->type==1)"});
    EXPECT_EQ(dst.glitter.enable, 1u);
    EXPECT_EQ(dst.gradient.fill, 1u);
    EXPECT_EQ(dst.cached, 0u);
}

// CollectColors with argument 1 gives nothing for this shape. With 0 it lists pointers to the
// shape's own colour fields, eleven of them in the order below, starting with the gloss.
TEST_F(KxShapeTest, CollectColorsStartsWithTheGlossThenTheFill) {
    KxShape s;
    ColorList list;
    s.CollectColors(list, 1);
    EXPECT_TRUE(list.empty());
    s.CollectColors(list, 0);
    const HlsColor* want[] = {&s.glitter.color,
                              &s.gradient.gd.colors[0].colour,
                              &s.gradient.gd.colors[1].colour,
                              &s.stroke.gd.colors[0].colour,
                              &s.stroke.gd.colors[1].colour,
                              &s.gradient.color,
                              &s.stroke.color,
                              &s.outshad.color,
                              &s.inshad.color,
                              &s.inglow.color,
                              &s.outglow.color};
    ASSERT_EQ(list.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i)
        EXPECT_EQ(list[i], want[i]) << i;
}

// SetOutline packs the outline and clears the cache; LoadShape unpacks it again into the same
// contours.
TEST_F(KxShapeTest, LoadShapeUnpacksTheStoredOutline) {
    KxShape s;
    s.cached = 1;
    KxOutline src;
    MakeOutline(src, {Square(0, 0, 640)});
    s.SetOutline(src);
    EXPECT_EQ(s.cached, 0u);
    KxOutline back;
    s.LoadShape(&back);
    EXPECT_EQ(ContoursOf(back), ContoursOf(src));
}

// Sets up the static shape library with one category tagged shp, holding one outline of two
// contours. It is reset at the end so later tests start with an empty library.
TEST_F(KxShapeTest, LibraryShapeReplacesTheOutlineAndTheName) {
    auto lib = std::make_unique<KxOutline>();
    MakeOutline(*lib, {Square(0, 0, 320), Square(640, 0, 320)});
    FtLib::prlibd.ncats = 1;
    FtLib::prlibd.nols[0] = 1;
    FtLib::prlibd.ollib[0].push_back(std::move(lib));
    FtLib::cattags[0] = "shp";

    KxShape s;
    MakeSquareShape(s, 0, 0, 10);
    s.cached = 1;
    s.SetLibShape(0, 0);
    EXPECT_EQ(s.name, "") << "only a selected shape takes it";
    EXPECT_EQ(s.cached, 1u);

    s.selected = 1;
    s.SetLibShape(0, 0);
    // The name is the category's tag joined to the item index.
    EXPECT_EQ(s.name, "shp-0");
    EXPECT_EQ(s.shape.n_contours, 2);
    EXPECT_EQ(s.cached, 0u);
    {
        ReportRecorder rec;
        s.SetLibShape(0, 1); // no such item: reported, the outline stays
        EXPECT_EQ(rec.reports().size(), 1u);
    }
    EXPECT_EQ(s.shape.n_contours, 2);
    EXPECT_EQ(s.name, "shp-0");

    // The library is static, so it is put back to its empty state for the tests that follow.
    FtLib::prlibd = ShapeLibDesc{};
    FtLib::cattags[0].clear();
}

} // namespace
