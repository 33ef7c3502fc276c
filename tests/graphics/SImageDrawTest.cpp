/*
 * Tests SImage drawing routines on small filled images, comparing every pixel after each call. The
 * routines covered are dashed frames with a carried phase, checkerboards, whole-image Darken and
 * Tint, and clipped set, blend and brighten lines. Faded lines, blended and shadow frames, and
 * single and double bevels are covered too. ReportRecorder shows which out-of-image rectangles are
 * reported and which are clipped silently.
 */
#include "graphics/SImage.h"

#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// B and W are opaque black and white; L and D are the light and dark squares Checkerboard is
// expected to paint.
constexpr uint32_t B = 0xFF000000, W = 0xFFFFFFFF, L = 0xFFE6E6E6, D = 0xFF808080;

std::vector<uint32_t> Pixels(const SImage& img) {
    // The width is widened to size_t before multiplying by h.
    return std::vector<uint32_t>(img.buf, img.buf + size_t(img.w) * img.h);
}

// DashRect's return value is the phase after its walk. Phase 0 on a 3 x 3 frame makes 12 visits
// and returns 12 mod 10 = 2. Phase 5 returns 17 mod 10 = 7, and phases 25 and -10 wrap to the same
// results as 5 and 0.
TEST(DashRect, MarchesFourBlackAndSixWhite) {
    constexpr uint32_t o = 0x11111111;
    struct Case {
        int32_t phase, x, y, width, height;
        int32_t ret;
        // Cases are phase, rectangle, expected phase, and the 16 expected pixels of a 4 x 4 image
        // filled with o.
        std::vector<uint32_t> want; // 4 x 4 image
    } cases[] = {
        // 12 visits: B B B B W W W W W W B B; corners are visited twice.
        {0, 0, 0, 3, 3, 2, {B, B, B, o, B, o, W, o, W, W, W, o, o, o, o, o}},
        {5, 0, 0, 3, 3, 7, {W, W, W, o, W, o, W, o, W, B, B, o, o, o, o, o}},
        // Phases outside 0..9 wrap.
        {25, 0, 0, 3, 3, 7, {W, W, W, o, W, o, W, o, W, B, B, o, o, o, o, o}},
        {-10, 0, 0, 3, 3, 2, {B, B, B, o, B, o, W, o, W, W, W, o, o, o, o, o}},
        // Clipped to the image: the frame runs along the image's edge.
        {0, 2, 2, 5, 5, 8, {o, o, o, o, o, o, o, o, o, o, W, B, o, o, W, W}},
        // Frames one pixel thin or outside draw nothing and keep the phase.
        {13, 0, 0, 1, 3, 13, std::vector<uint32_t>(16, o)},
        {13, 0, 0, 3, 1, 13, std::vector<uint32_t>(16, o)},
        {13, 5, 0, 3, 3, 13, std::vector<uint32_t>(16, o)},
    };
    // The thin and outside cases return their phase of 13 unwrapped, because no visit happens.
    for (const Case& c : cases) {
        SImage img;
        img.Create(4, 4, o);
        EXPECT_EQ(img.DashRect(c.phase, c.x, c.y, c.width, c.height), c.ret) << c.phase;
        EXPECT_EQ(Pixels(img), c.want) << c.phase << " at " << c.x << "," << c.y;
    }
}

// Squares of n pixels are counted from the rectangle's top-left corner, not from the image's. With
// the rectangle at (-1, -1) and n = 2, the first image row reads L D D L L. The rectangle is
// clipped without any report. An n of zero or below, or a rectangle with left past right, paints
// nothing.
TEST(Checkerboard, AlternatesSquaresCutAtTheEdges) {
    struct Case {
        CRect r;
        int32_t n;
        std::vector<uint32_t> want; // 5 x 3 image
    } cases[] = {
        {CRect(0, 0, 5, 3), 2, {L, L, D, D, L, L, L, D, D, L, D, D, L, L, D}},
        {CRect(1, 1, 4, 3), 9, {0, 0, 0, 0, 0, 0, L, L, L, 0, 0, L, L, L, 0}},
        {CRect(-1, -1, 7, 2), 2, {L, D, D, L, L, D, L, L, D, D, 0, 0, 0, 0, 0}},
        {CRect(0, 0, 5, 3), 0, std::vector<uint32_t>(15, 0)},
        {CRect(0, 0, 5, 3), -4, std::vector<uint32_t>(15, 0)},
        {CRect(3, 0, 1, 3), 1, std::vector<uint32_t>(15, 0)},
    };
    for (const Case& c : cases) {
        ReportRecorder rec;
        SImage img;
        img.Create(5, 3);
        img.Checkerboard(c.r, c.n);
        EXPECT_EQ(Pixels(img), c.want) << c.n;
        // No case may raise a report, including the rectangle that reaches outside the image.
        EXPECT_TRUE(rec.reports().empty());
    }
}

TEST(SImageDraw, WholeImageLooks) {
    SImage img;
    img.Create(2, 1);
    img.buf[0] = 0xFF804020;
    img.buf[1] = 0x80402010;
    img.Darken();
    // All four channels, alpha included, are scaled by about the same factor. 0xFF becomes 0x95,
    // and 0x80 becomes 0x4B.
    EXPECT_EQ(img.buf[0], 0x954B2512u);
    EXPECT_EQ(img.buf[1], 0x4B251209u);
    img.buf[0] = 0xFF804020;
    img.buf[1] = 0x80402010;
    // Tint multiplies each colour channel by the tint's channel, as c * t >> 8, and keeps alpha.
    // So 0x80 * 0xFF >> 8 = 0x7F, 0x40 * 0x80 >> 8 = 0x20 and 0x20 * 0 >> 8 = 0.
    img.Tint(0x00FF8000);
    EXPECT_EQ(img.buf[0], 0xFF7F2000u);
    EXPECT_EQ(img.buf[1], 0x803F1000u);
}

TEST(SImageDraw, LinesAreClippedToTheImage) {
    struct Case {
        const char* name;
        void (*draw)(SImage&);
        // Each case draws once on a fresh 3 x 2 image. Horizontal lines take (x from, x to
        // exclusive, y) and vertical lines take (y from, y to exclusive, x); both are clipped to
        // the image.
        std::vector<uint32_t> want; // 3 x 2 image of 0xFF204060
    } cases[] = {
        {"set row",
         [](SImage& s) { s.SetHLine(-5, 2, 1, 0x12345678); },
         {0xFF204060, 0xFF204060, 0xFF204060, 0x12345678, 0x12345678, 0xFF204060}},
        {"set row below", [](SImage& s) { s.SetHLine(0, 3, 2, 0x12345678); },
         std::vector<uint32_t>(6, 0xFF204060)},
        {"set column",
         [](SImage& s) { s.SetVLine(1, 9, 2, 0x12345678); },
         {0xFF204060, 0xFF204060, 0xFF204060, 0xFF204060, 0xFF204060, 0x12345678}},
        {"set column left of the image", [](SImage& s) { s.SetVLine(0, 2, -1, 0x12345678); },
         std::vector<uint32_t>(6, 0xFF204060)},
        {"blend row",
         [](SImage& s) { s.BlendHLine(2, 7, 0, 0x80FFFFFF); },
         {0xFF204060, 0xFF204060, 0xFF8F9FAF, 0xFF204060, 0xFF204060, 0xFF204060}},
        {"blend column",
         [](SImage& s) { s.BlendVLine(-3, 1, 0, 0xFF000000); },
         {0xFF000000, 0xFF204060, 0xFF204060, 0xFF204060, 0xFF204060, 0xFF204060}},
        {"brighten row to white",
         [](SImage& s) { s.BrightenHLine(0, 3, 0, 255); },
         {W, W, W, 0xFF204060, 0xFF204060, 0xFF204060}},
        {"darken column to black",
         [](SImage& s) { s.BrightenVLine(0, 2, 1, -255); },
         {0xFF204060, B, 0xFF204060, 0xFF204060, B, 0xFF204060}},
        {"brighten adds to each channel",
         [](SImage& s) { s.BrightenHLine(1, 2, 1, 0x30); },
         {0xFF204060, 0xFF204060, 0xFF204060, 0xFF204060, 0xFF507090, 0xFF204060}},
        {"brighten with a huge delta",
         [](SImage& s) { s.BrightenHLine(0, 1, 0, 2000000000); },
         {W, 0xFF204060, 0xFF204060, 0xFF204060, 0xFF204060, 0xFF204060}},
    };
    // In the blend case the line colour acts as white at alpha 128: 0x20 + (0xFF - 0x20) * 128 /
    // 256 = 0x8F, and likewise 0x9F and 0xAF. Brightening adds the delta to each channel and
    // clamps to 0..255, even for a delta near INT32_MAX.
    for (const Case& c : cases) {
        SImage img;
        img.Create(3, 2, 0xFF204060);
        c.draw(img);
        EXPECT_EQ(Pixels(img), c.want) << c.name;
    }
    // Brightening makes a transparent pixel opaque.
    SImage t;
    t.Create(1, 1);
    t.BrightenHLine(0, 1, 0, 255);
    EXPECT_EQ(t.buf[0], W);
}

TEST(SImageDraw, FadedLinesRunOutAndBack) {
    SImage img;
    img.Create(10, 1);
    // A fade of length 9 on row 0 writes pixels 0..7, ramping four steps from black to white and
    // four back. Pixel 8 and beyond stay 0.
    img.FadeHLine(9, 0, 0xFF000000, 0xFFFFFFFF, 1.0f);
    // Four ramp steps out and four back; the ninth pixel is left.
    EXPECT_EQ(img.buf[0], 0xFF000000u);
    EXPECT_EQ(img.buf[3], 0xFFFFFFFFu);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(img.buf[i], img.buf[7 - i]) << i;
    EXPECT_EQ(img.buf[8], 0u);
    EXPECT_EQ(img.buf[9], 0u);
    // A length-1 fade writes nothing, so pixel 0 stays black rather than turning red.
    img.FadeHLine(1, 0, 0xFFFF0000, 0xFFFFFFFF, 1.0f);
    EXPECT_EQ(img.buf[0], 0xFF000000u);
    // A row outside the image must be ignored.
    img.FadeHLine(40, 3, 0xFFFF0000, 0xFFFFFFFF, 1.0f); // row outside

    SImage col;
    col.Create(2, 45);
    // On 45 rows, rows 0..39 are written as 20 rising and 20 falling, symmetric about the middle
    // and all opaque. Rows 40..44 and the other column keep 0.
    col.FadeVLine(1, 0xFF000000, 0xFFFFFFFF, 1.0f);
    for (int y = 0; y < 20; ++y) {
        EXPECT_EQ(col.buf[y * 2 + 1], col.buf[(39 - y) * 2 + 1]) << y;
        EXPECT_EQ(col.buf[y * 2 + 1] >> 24, 255u) << y;
        EXPECT_EQ(col.buf[y * 2], 0u);
    }
    EXPECT_EQ(col.buf[1], 0xFF000000u);
    EXPECT_EQ(col.buf[19 * 2 + 1], 0xFFFFFFFFu);
    for (int y = 40; y < 45; ++y)
        EXPECT_EQ(col.buf[y * 2 + 1], 0u) << y;
    SImage low;
    low.Create(1, 10);
    // On 10 rows the fade reaches the last row, which is opaque.
    low.FadeVLine(0, 0xFF000000, 0xFFFFFFFF, 1.0f);
    EXPECT_EQ(low.buf[9] >> 24, 255u);
}

TEST(SImageDraw, BlendFrameReportsAndClipsRectanglesOutsideTheImage) {
    {
        ReportRecorder rec;
        SImage img;
        img.Create(4, 3, 0xFF000000);
        // A rectangle equal to the image gives a one-pixel white border around the two inner black
        // pixels, with no report.
        img.BlendFrame(0xFFFFFFFF, CRect(0, 0, 4, 3));
        EXPECT_EQ(Pixels(img), (std::vector<uint32_t>{W, W, W, W, W, B, B, W, W, W, W, W}));
        EXPECT_TRUE(rec.reports().empty());
    }
    {
        ReportRecorder rec;
        SImage img;
        img.Create(4, 3, 0xFF000000);
        // The rectangle (1, -1, 6, 2) reaches outside, so its bounds check is reported. Its
        // drawing is still clipped: the left edge at x = 1 and the bottom edge at y = 1 are drawn,
        // while the top and right edges fall outside.
        img.BlendFrame(0xFFFFFFFF, CRect(1, -1, 6, 2));
        EXPECT_EQ(Pixels(img), (std::vector<uint32_t>{B, W, B, B, B, W, W, W, B, B, B, B}));
        EXPECT_EQ(rec.expressions(),
                  std::vector<std::string>{"r.left>=0&&r.top>=0&&r.right<=w&&r.bottom<=h"});
    }
}

TEST(SImageDraw, ShadowFrameFadesInward) {
    SImage img;
    img.Create(12, 12, 0xFFFFFFFF);
    // On white, the outermost ring becomes 0xFF86B4CA. Each ring inward is lighter, the fifth ring
    // leaves the pixel white, and the interior is unchanged.
    img.ShadowFrame(1.0f, CRect(0, 0, 12, 12));
    EXPECT_EQ(img.buf[0], 0xFF86B4CAu);
    EXPECT_EQ(img.buf[11 * 12 + 5], 0xFF86B4CAu);
    EXPECT_EQ(img.buf[4 * 12 + 4], 0xFFFFFFFFu); // fifth frame fully transparent
    EXPECT_EQ(img.buf[6 * 12 + 6], 0xFFFFFFFFu); // inside
    const uint32_t r1 = (img.buf[12 + 1] >> 16) & 255, r2 = (img.buf[2 * 12 + 2] >> 16) & 255;
    EXPECT_LT(0x86u, r1);
    EXPECT_LT(r1, r2);
    EXPECT_LT(r2, 0xFFu);
}

// Grey 100 pixels of a 6 x 5 image, bevelled at (1, 1, 5, 4) by 10.
std::vector<int> BevelDeltas(void (*draw)(SImage&)) {
    SImage img;
    img.Create(6, 5, 0xFF646464);
    draw(img);
    std::vector<int> out;
    // Only the blue byte is read; its difference from 100 is positive where the bevel lightened
    // and negative where it darkened.
    for (uint32_t p : Pixels(img))
        out.push_back(int(p & 255) - 100);
    return out;
}

// DrawBevel takes (rectangle, amount, style, edge bits). With style 0 on all edges, the top and
// left edges get +10, the right and bottom get -10, and each pixel is touched once. Style 1
// reverses the signs. Styles 2 and 3 darken or lighten only the chosen edges along their full
// length, so the shared corner gets 20. DrawBevel2 draws a style-2 outer ring and a style-3 inner
// ring.
TEST(SImageDraw, BevelsTouchEachEdgePixelOnce) {
    struct Case {
        const char* name;
        void (*draw)(SImage&);
        std::vector<int> want;
    } cases[] = {
        {"raised, all edges",
         [](SImage& s) { s.DrawBevel(CRect(1, 1, 5, 4), 10, 0, 15); },
         {0, 0,   0, 0, 0,  0,   0,   10,  10, 10, -10, 0, 0, 10, 0,
          0, -10, 0, 0, 10, -10, -10, -10, 0,  0,  0,   0, 0, 0,  0}},
        {"sunken, all edges",
         [](SImage& s) { s.DrawBevel(CRect(1, 1, 5, 4), 10, 1, 15); },
         {0, 0,  0, 0, 0,   0,  0,  -10, -10, -10, 10, 0, 0, -10, 0,
          0, 10, 0, 0, -10, 10, 10, 10,  0,   0,   0,  0, 0, 0,   0}},
        {"darker, left and bottom",
         [](SImage& s) { s.DrawBevel(CRect(1, 1, 5, 4), 10, 2, 4 | 2); },
         {0, 0, 0, 0, 0,   0,   0,   -10, 0, 0, 0, 0, 0, -10, 0,
          0, 0, 0, 0, -20, -10, -10, -10, 0, 0, 0, 0, 0, 0,   0}},
        {"lighter, top and right",
         [](SImage& s) { s.DrawBevel(CRect(1, 1, 5, 4), 10, 3, 1 | 8); },
         {0, 0, 0, 0, 0, 0, 0, 10, 10, 10, 20, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0}},
        {"one pixel touches nothing", [](SImage& s) { s.DrawBevel(CRect(2, 2, 3, 3), 10, 0, 15); },
         std::vector<int>(30, 0)},
        {"empty rectangle", [](SImage& s) { s.DrawBevel(CRect(4, 1, 1, 4), 10, 0, 15); },
         std::vector<int>(30, 0)},
        {"two lines, dark outside light",
         [](SImage& s) { s.DrawBevel2(CRect(0, 0, 6, 5), 10, 2, 3, 15); },
         {-10, -10, -10, -10, -10, -10, -10, 10, 10,  10,  10,  -10, -10, 10,  0,
          0,   10,  -10, -10, 10,  10,  10,  10, -10, -10, -10, -10, -10, -10, -10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BevelDeltas(c.draw), c.want) << c.name;
}

} // namespace
