/*
 * Tests UiText captions and UiShape outlines by rendering them into blank images and then counting
 * or comparing pixels. Blank makes the images, CountCovered counts pixels that are not 0 as ink,
 * and SamePixels compares two images pixel by pixel. The alignment test compares Render given a
 * rectangle with UpdateAndRender of an identical caption drawn at the expected anchor. The other
 * tests check fill colour and opacity, the shadow colour chosen by call order, extent and fitting,
 * font fallback, caret quads, and contours built by MoveTo, LineTo and CloseContour.
 */
#include "scene/UiText.h"

#include "DejaVuSansTest.h"
#include "scene/FtLib.h"
#include "scene/UiShape.h"
#include "support/ReportRecorder.h"

#include <string>
#include <vector>

namespace {

// DejaVu Sans is the fallback for every caption font.
class UiTextTest : public DejaVuSansTest {};

// The tests treat every pixel that is not 0 as ink, so they depend on these images starting with
// all pixels 0.
SImage Blank(int w, int h) {
    SImage img;
    img.Create(w, h, 0, 1);
    return img;
}

int CountCovered(const SImage& img) {
    int n = 0;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            n += PixelAt(img, x, y) != 0;
    return n;
}

// Walks only a's size, so b must be at least as large; every caller passes images of equal size.
bool SamePixels(const SImage& a, const SImage& b) {
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            if (PixelAt(a, x, y) != PixelAt(b, x, y)) return false;
    return true;
}

TEST_F(UiTextTest, AlignmentPicksTheAnchorInTheRectangle) {
    // Anchors come from this rectangle: centre x = (20 + 121) / 2 = 70 and centre y = (30 + 51) /
    // 2 = 40 after integer division, right edge 121 and bottom edge 51.
    const CRect rect(20, 30, 121, 51);
    struct Case {
        uint32_t align;
        CPoint anchor;
    } cases[] = {
        {KXT_CENTER, {70, 40}},
        {KXT_LEFT, {20, 40}},
        {KXT_RIGHT, {121, 40}},
        {KXT_LEFT | KXT_TOP, {20, 30}},
        {KXT_CENTER | KXT_BOTTOM, {70, 51}},
        {KXT_LEFT | KXT_RIGHT, {121, 40}},     // right wins
        {KXT_TOP | KXT_BOTTOM, {70, 51}},      // bottom wins
    };
    for (const Case& c : cases) {
        SImage got = Blank(160, 90);
        UiText caption("Hi", 0);
        EXPECT_EQ(caption.Render(got, rect, c.align), 0);
        // Requiring ink first keeps two blank images from passing the comparison below.
        EXPECT_GT(CountCovered(got), 20) << c.align;

        // The same caption laid out with the alignment as placement, drawn
        // with its origin at the anchor.
        SImage want = Blank(160, 90);
        UiText ref("Hi", 0);
        ref.flags = c.align;
        UpdateAndRender(ref, want, c.anchor);
        EXPECT_TRUE(SamePixels(got, want)) << c.align;
    }
}

TEST_F(UiTextTest, CentredCaptionAndHangingCaption) {
    // Centred in (0, 0, 101, 21): the ink is balanced around x = 50.
    SImage img = Blank(101, 21);
    UiText centred("I", 0);
    centred.Render(img, CRect(0, 0, 101, 21), KXT_CENTER);
    int left = 0, right = 0;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (PixelAt(img, x, y) != 0) (x < 50 ? left : right) += 1;
    EXPECT_GT(left + right, 10);
    EXPECT_LE(std::abs(left - right), img.h); // at most one column apart

    // Left + top: the font's box hangs below the corner, so the ink lies
    // inside and does not touch the top row (the font box is taller than 'I').
    SImage hang = Blank(60, 40);
    UiText top("I", 0);
    top.Render(hang, CRect(10, 10, 50, 30), KXT_LEFT | KXT_TOP);
    int above = 0, inside = 0;
    for (int y = 0; y < hang.h; ++y)
        for (int x = 0; x < hang.w; ++x)
            if (PixelAt(hang, x, y) != 0) (y <= 10 || x < 10 ? above : inside) += 1;
    EXPECT_EQ(above, 0);
    EXPECT_GT(inside, 10);
}

TEST_F(UiTextTest, ColourAndOpacityOfTheFill) {
    struct Case {
        uint32_t rgb;
        float opacity;
        uint32_t want; // the stem's middle, premultiplied
    } cases[] = {
        {0x000000, 1, 0xFF000000},
        {0x0000FF, 1, 0xFF0000FF},
        {0xFF0000, 1, 0xFFFF0000},
    };
    for (const Case& c : cases) {
        SImage img = Blank(41, 41);
        UiText t("I", 24); // 40 pixels high
        t.SetColor(c.rgb, c.opacity);
        t.Render(img, CRect(0, 0, 41, 41), KXT_CENTER);
        EXPECT_EQ(PixelAt(img, 20, 20), c.want) << std::hex << c.rgb;
    }
    SImage img = Blank(41, 41);
    UiText half("I", 24);
    half.SetColor(0xFFFFFF, 0.5f);
    half.Render(img, CRect(0, 0, 41, 41), KXT_CENTER);
    // Only alpha is checked: half of 255 is 127.5, so 127 or 128 both pass within 1.
    EXPECT_NEAR(static_cast<int>(PixelAt(img, 20, 20) >> 24), 127, 1);
}

TEST_F(UiTextTest, ShadowTakesTheFillColourOfItsMoment) {
    // Black shadow set before the fill turns white: dark pixels beside the
    // white stem; without the shadow there are none.
    for (int withShadow = 0; withShadow < 2; ++withShadow) {
        SImage img = Blank(41, 41);
        UiText t("I", 24);
        // The default fill colour is kept before any change, as the shadow is expected to take
        // this colour.
        const HlsColor black = t.gradient.color;
        // SetShadow comes before SetColor, so the shadow takes the fill colour of that moment
        // (black) and not the white set afterwards.
        if (withShadow) t.SetShadow(1);
        t.SetColor(0xFFFFFF, 1);
        EXPECT_NE(t.gradient.color, black);
        t.Render(img, CRect(0, 0, 41, 41), KXT_CENTER);
        int dark = 0;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) {
                const uint32_t p = PixelAt(img, x, y);
                // Dark means mostly opaque with a low byte, the blue channel as in 0xFF0000FF,
                // below 0x40; the white stem has 0xFF there, so it never counts.
                if ((p >> 24) > 0x80 && (p & 0xFF) < 0x40) ++dark;
            }
        EXPECT_EQ(PixelAt(img, 20, 20), 0xFFFFFFFFu) << withShadow;
        EXPECT_EQ(dark > 0, withShadow == 1) << dark;
        EXPECT_EQ(t.outshad.enable, uint32_t(withShadow));
        if (withShadow) {
            EXPECT_EQ(t.outshad.color, black);
            EXPECT_FLOAT_EQ(t.outshad.distance, 1);
            EXPECT_FLOAT_EQ(t.outshad.size, 1);
        }
    }
}

TEST_F(UiTextTest, ExtentAndFit) {
    UiText t("Caption", 4);
    CSize sz;
    EXPECT_EQ(t.GetExtent(sz), 0);
    EXPECT_GT(sz.cx, sz.cy);
    EXPECT_GT(sz.cy, 10);

    // Twice as wide, equally high: the height limits, the scale stays.
    t.FitTo(CSize(sz.cx * 2, sz.cy));
    // m[0] and m[5] hold the x and y scale; the height ratio is 1 and the width ratio 2, so the
    // smaller ratio of 1 keeps the scale at 20.
    EXPECT_FLOAT_EQ(t.mat.m[0], 20.0f);
    EXPECT_FLOAT_EQ(t.mat.m[5], 20.0f);

    // Half as wide: the caption shrinks to about half.
    t.FitTo(CSize(sz.cx / 2, sz.cy * 4));
    // The width ratio of one half is now smaller than the height ratio of 4; with integer
    // division, a width of 101 would give a scale of 20 * 50 / 101 ≈ 9.90.
    EXPECT_NEAR(t.mat.m[0], 20.0f * static_cast<float>(sz.cx / 2) / static_cast<float>(sz.cx), 1e-4);
    CSize half;
    t.GetExtent(half);
    EXPECT_NEAR(half.cx, sz.cx / 2, 2);

    // An empty caption has no extent and keeps its scale.
    UiText none("", 0);
    none.GetExtent(sz);
    EXPECT_EQ(sz, CSize(0, 0));
    none.FitTo(CSize(100, 20));
    // With no extent there is nothing to scale against, so the caption keeps the scale of 16 it
    // was made with.
    EXPECT_FLOAT_EQ(none.mat.m[0], 16.0f);
    SImage img = Blank(20, 20);
    EXPECT_EQ(none.Render(img, CRect(0, 0, 20, 20), KXT_CENTER), 0);
    EXPECT_EQ(CountCovered(img), 0);
}

TEST_F(UiTextTest, FontNamesFallBackToTheFirstFont) {
    SImage a = Blank(100, 30), b = Blank(100, 30);
    UiText named("Ab", 0), other("Ab", 0);
    named.SetFont("DejaVu Sans Book");
    other.SetFont("Headache Normal"); // not loaded
    named.Render(a, CRect(0, 0, 100, 30), KXT_CENTER);
    other.Render(b, CRect(0, 0, 100, 30), KXT_CENTER);
    EXPECT_EQ(named.font, "DejaVu Sans Book");
    EXPECT_GT(CountCovered(a), 20);
    // A font name that is not loaded renders exactly like the named DejaVu face, so identical
    // pixels show the fallback.
    EXPECT_TRUE(SamePixels(a, b));
}

TEST_F(UiTextTest, CaretQuadCoversItsPixels) {
    struct Case {
        Vec3 a, b;
        float width;
        CRect want;
    } cases[] = {
        {{10, 20, 0}, {10, 2, 0}, 2, {9, 2, 11, 20}},  // vertical, top to bottom
        {{3, 5, 0}, {13, 5, 0}, 4, {3, 3, 13, 7}},     // horizontal
    };
    for (const Case& c : cases) {
        UiShape q;
        q.SetQuad(c.a, c.b, c.width);
        // SetQuad does not add path points, so a MoveTo made after it is not reported as a second
        // move.
        EXPECT_TRUE(q.points.empty());
        SImage img = Blank(30, 30);
        EXPECT_EQ(q.Render(img, {}), 0);
        int wrong = 0;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) {
                // Corners on whole pixels leave no partly covered edge pixels: each pixel is
                // either opaque black or 0; for (10, 20) to (10, 2) with width 2, x spans 9 and 10
                // and y spans 2 to 19.
                const uint32_t want = c.want.PtInRect({x, y}) ? 0xFF000000u : 0u;
                wrong += PixelAt(img, x, y) != want;
            }
        EXPECT_EQ(wrong, 0) << c.want.left << "," << c.want.top;
    }
}

TEST_F(UiTextTest, ContoursAddUpAndASecondMoveIsReported) {
    UiShape s;
    s.MoveTo({1, 1, 0});
    s.LineTo({4, 1, 0});
    s.LineTo({4, 4, 0});
    s.LineTo({1, 4, 0});
    s.CloseContour();
    s.MoveTo({6, 1, 0});
    s.LineTo({9, 1, 0});
    s.LineTo({9, 4, 0});
    s.LineTo({6, 4, 0});
    s.CloseContour();
    EXPECT_EQ(s.ol.n_contours, 2);
    EXPECT_EQ(s.ol.n_points, 8);
    SImage img = Blank(12, 6);
    s.Render(img, {});
    // Each square covers x 1 to 3 and y 1 to 3, 9 pixels, and 9 + 9 = 18; column 5 lies in the gap
    // between them.
    EXPECT_EQ(CountCovered(img), 18);
    EXPECT_EQ(PixelAt(img, 2, 2), 0xFF000000u);
    EXPECT_EQ(PixelAt(img, 7, 2), 0xFF000000u);
    EXPECT_EQ(PixelAt(img, 5, 2), 0u);

    ReportRecorder reports;
    UiShape twice;
    twice.MoveTo({0, 0, 0});
    twice.MoveTo({1, 1, 0});
    // A second MoveTo with no LineTo between them reports this failed check but still appends its
    // point, leaving two points.
    EXPECT_EQ(reports.expressions(), std::vector<std::string>{"points.size()==0"});
    EXPECT_EQ(twice.points.size(), 2u);
}

} // namespace
