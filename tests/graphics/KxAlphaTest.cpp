/*
 * Exercises KxAlpha, a w by h mask of 8-bit coverage stored row by row in data. Init sizes and
 * clears it, Swap and Blit move masks, PaintColor blends a colour into an SImage through the mask
 * in four modes with an optional coverage table, Emboss shades image pixels from height
 * differences read through the mask, and Blur smooths it with a box filter. Where the class takes
 * faster paths over whole rows, each result is compared with the same pixel painted alone or with
 * a plain per-pixel reference written here.
 */
#include "graphics/KxAlpha.h"

#include "graphics/IRound.h"
#include "graphics/SImage.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// Bytes must hold exactly w * h values in row order; they overwrite the zeroed mask that Init
// returns.
void FillMask(KxAlpha& m, int32_t w, int32_t h, std::vector<uint8_t> bytes) {
    ASSERT_NE(m.Init(w, h), nullptr);
    ASSERT_EQ(bytes.size(), size_t(w) * h);
    std::memcpy(m.data, bytes.data(), bytes.size());
}

// Init accepts a zero width and rejects negative sizes and sizes whose product is too large
// (INT32_MAX * 2, 65536 * 65536). On refusal it returns nullptr and leaves data null and both
// sizes 0.
TEST(KxAlpha, InitMakesZeroMaskOrRefusesBadSizes) {
    struct Case {
        int32_t w, h;
        bool ok;
    } cases[] = {
        {3, 2, true},   {0, 5, true},          {-1, 4, false},
        {4, -1, false}, {INT32_MAX, 2, false}, {65536, 65536, false},
    };
    for (const Case& c : cases) {
        KxAlpha m;
        // Each case starts from a live 2 x 2 mask with a non-zero byte, so success must clear the
        // old contents and failure must drop the old buffer.
        ASSERT_NE(m.Init(2, 2), nullptr);
        m.data[0] = 9;
        uint8_t* p = m.Init(c.w, c.h);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        if (c.ok) {
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p, m.data);
            EXPECT_EQ(m.w, c.w);
            EXPECT_EQ(m.h, c.h);
            for (int64_t i = 0; i < int64_t(c.w) * c.h; ++i)
                EXPECT_EQ(m.data[i], 0);
        } else {
            EXPECT_EQ(p, nullptr);
            EXPECT_EQ(m.data, nullptr);
            EXPECT_EQ(m.w, 0);
            EXPECT_EQ(m.h, 0);
        }
    }
}

// After Swap, b is the 2 x 2 mask {1, 2, 3, 4}. Blit copies it onto the 3 x 3 destination at (x,
// y) and clips to it: at (-1, -1) only the byte 4 lands, on (0, 0); at (3, 0) nothing lands and
// every 5 is kept.
TEST(KxAlpha, SwapAndBlitClipToTheDestination) {
    KxAlpha a, b;
    FillMask(a, 2, 2, {1, 2, 3, 4});
    FillMask(b, 3, 1, {7, 8, 9});
    a.Swap(b);
    EXPECT_EQ(a.w, 3);
    EXPECT_EQ(a.data[2], 9);
    EXPECT_EQ(b.h, 2);
    EXPECT_EQ(b.data[3], 4);

    struct Case {
        int32_t x, y;
        std::vector<uint8_t> want; // 3 x 3 destination filled with 5
    } cases[] = {
        {-1, -1, {4, 5, 5, 5, 5, 5, 5, 5, 5}},
        {2, 2, {5, 5, 5, 5, 5, 5, 5, 5, 1}},
        {1, 0, {5, 1, 2, 5, 3, 4, 5, 5, 5}},
        {3, 0, {5, 5, 5, 5, 5, 5, 5, 5, 5}},
    };
    for (const Case& c : cases) {
        KxAlpha d;
        FillMask(d, 3, 3, std::vector<uint8_t>(9, 5));
        b.Blit(d, c.x, c.y);
        EXPECT_EQ(std::vector<uint8_t>(d.data, d.data + 9), c.want) << c.x << "," << c.y;
    }
}

// One pixel painted through one mask byte.
struct PaintCase {
    const char* name;
    int mode;
    uint32_t pixel;
    uint8_t m;
    uint32_t colour;
    bool useTable;
    uint32_t want;
};

// Replace at coverage 128 drops the old pixel and stores the colour scaled by 128/255: 0xFF804020
// becomes 0x80402010. Over uses the raw coverage as alpha (200 gives 0xC8), but behind reads it
// through the table (200 gives 128, so alpha 0x80). Atop keeps the destination's alpha, so a
// transparent pixel stays transparent. Mode 4 leaves the pixel untouched.
TEST(KxAlpha, PaintColorModesOnTransparentAndOpaquePixels) {
    // Table: coverage 200 maps to 128, every other coverage to 255.
    uint8_t table[256];
    std::memset(table, 255, sizeof table);
    table[200] = 128;
    const PaintCase cases[] = {
        {"replace full coverage stores the colour", 0, 0x80404040, 255, 0xFF102030, false, 0xFF102030},
        {"replace without coverage keeps the pixel", 0, 0x80404040, 0, 0xFF102030, false, 0x80404040},
        {"replace half coverage", 0, 0xFF00FF00, 128, 0xFF804020, false, 0x80402010},
        {"replace ignores the table", 0, 0xFF00FF00, 128, 0xFF804020, true, 0x80402010},
        {"over half coverage on opaque", 1, 0xFF0000FF, 128, 0xFFFF0000, false, 0xFF7F007F},
        {"over translucent colour on transparent", 1, 0x00000000, 255, 0x80FF0000, false, 0x807F0000},
        {"over ignores the table", 1, 0x00000000, 200, 0xFFFF0000, true, 0xC8C70000},
        {"behind leaves opaque pixels", 2, 0xFF123456, 255, 0xFFFF0000, false, 0xFF123456},
        {"behind on transparent", 2, 0x00000000, 255, 0xFFFF0000, false, 0xFFFE0000},
        {"behind on half transparent", 2, 0x80400000, 255, 0xFF0000FF, false, 0xFF40007F},
        {"behind takes alpha from the table", 2, 0x00000000, 200, 0xFF00FF00, true, 0x80007F00},
        {"atop leaves transparent pixels", 3, 0x00000000, 255, 0xFFFFFFFF, false, 0x00000000},
        {"atop on opaque keeps alpha", 3, 0xFF000000, 255, 0xFFFFFFFF, false, 0xFFFEFEFE},
        {"atop on half transparent", 3, 0x80000000, 255, 0xFFFF0000, false, 0x807F0000},
        {"unknown mode changes nothing", 4, 0x80404040, 255, 0xFFFFFFFF, false, 0x80404040},
    };
    for (const PaintCase& c : cases) {
        SImage img;
        img.Create(1, 1, c.pixel);
        KxAlpha m;
        FillMask(m, 1, 1, {c.m});
        m.PaintColor(CPoint(0, 0), img, c.colour, c.useTable ? table : nullptr, c.mode);
        EXPECT_EQ(img.buf[0], c.want) << c.name << std::hex << " got 0x" << img.buf[0];
    }
}

TEST(KxAlpha, WideRowsPaintLikeSinglePixels) {
    // Rows are painted several pixels at a time, passing over runs that keep
    // their pixels; each pixel must come out as it does alone. Rows 0 to 3
    // mix coverage and alpha in every group of four; rows 4 to 7 hold runs of
    // 16 mask bytes of 0 and of 255 and groups of four transparent or opaque
    // pixels. The second table has no coverage at either end.
    std::mt19937 rng(3);
    uint8_t table[256], ends[256];
    for (int i = 0; i < 256; ++i) {
        // This table falls from 255 at coverage 0 to 128 at 255; ends maps 0 and 255 to 0 and
        // every other coverage to itself.
        table[i] = uint8_t(255 - i / 2);
        ends[i] = i == 0 || i == 255 ? 0 : uint8_t(i);
    }
    const int32_t w = 37, h = 8;
    std::vector<uint32_t> pixels(size_t(w) * h);
    std::vector<uint8_t> bytes(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        const int32_t x = int32_t(i % w), y = int32_t(i / w);
        uint32_t a = rng() % 256;
        if (y < 4) {
            // In rows 0 to 3 every seventh pixel is transparent and the next one opaque. The
            // coverage kind changes every four pixels, so each run of four is all 0, all 255 or
            // noise.
            a = i % 7 == 0 ? 0 : i % 7 == 1 ? 255 : a;
            const uint32_t kind = (i / 4) % 4;
            bytes[i] = kind == 0 ? 0 : kind == 1 ? 255 : uint8_t(rng());
        } else {
            const int32_t group = (x / 4 + y) % 3;
            a = group == 0 ? 0 : group == 1 ? 255 : a;
            const int32_t run = (x / 16 + y) % 3;
            bytes[i] = run == 0 ? 0 : run == 1 ? 255 : uint8_t(rng());
        }
        // Each channel is drawn no larger than alpha, so every pixel is valid premultiplied
        // colour.
        pixels[i] = a << 24 | (rng() % (a + 1)) << 16 | (rng() % (a + 1)) << 8 | (rng() % (a + 1));
    }
    // The colours are opaque, translucent and alpha 1; every mode is crossed with no table and
    // with both tables.
    for (uint32_t colour : {0xFF336699u, 0xC0FF8000u, 0x01FFFFFFu})
        for (int mode = 0; mode < 4; ++mode)
            for (const uint8_t* t : {static_cast<const uint8_t*>(nullptr), static_cast<const uint8_t*>(table),
                                     static_cast<const uint8_t*>(ends)}) {
                SImage img;
                img.Create(w, h);
                std::memcpy(img.buf, pixels.data(), pixels.size() * 4);
                KxAlpha m;
                FillMask(m, w, h, bytes);
                // Atop with a table also tints outside the mask: keep the mask over the whole image.
                m.PaintColor(CPoint(0, 0), img, colour, t, mode);
                // Each pixel is painted again alone through a 1 x 1 mask and must come out bit for
                // bit the same as in the wide pass.
                for (size_t i = 0; i < pixels.size(); ++i) {
                    SImage one;
                    one.Create(1, 1, pixels[i]);
                    KxAlpha m1;
                    FillMask(m1, 1, 1, {bytes[i]});
                    m1.PaintColor(CPoint(0, 0), one, colour, t, mode);
                    ASSERT_EQ(img.buf[i], one.buf[0]) << "mode " << mode << " pixel " << i << std::hex
                                                      << " colour 0x" << colour << " table "
                                                      << (t == table  ? "falling"
                                                          : t == ends ? "ends"
                                                                      : "none");
                }
            }
}

// With a table, atop reaches past the mask: pixels it does not cover are treated as coverage 0 and
// read table[0] = 128, so opaque black turns to 0xFF7F7F7F, even in row 1 below the one-row mask.
// Without a table those pixels stay black.
TEST(KxAlpha, AtopWithTableTintsEverythingOutsideTheMask) {
    uint8_t table[256];
    std::memset(table, 255, sizeof table);
    table[0] = 128;
    for (bool withTable : {true, false}) {
        SImage img;
        img.Create(4, 2, 0xFF000000);
        KxAlpha m;
        FillMask(m, 2, 1, {255, 255});
        m.PaintColor(CPoint(1, 0), img, 0xFFFFFFFF, withTable ? table : nullptr, 3);
        const uint32_t out = withTable ? 0xFF7F7F7F : 0xFF000000;
        const std::vector<uint32_t> want = {out, 0xFFFEFEFE, 0xFFFEFEFE, out, out, out, out, out};
        EXPECT_EQ(std::vector<uint32_t>(img.buf, img.buf + 8), want) << withTable;
    }
}

// A full mask painted in replace mode may hang off any side or lie wholly outside. Only pixels
// under the mask turn white; the rest keep the zero the image starts with.
TEST(KxAlpha, PaintColorClipsAMaskHangingOffTheImage) {
    for (CPoint pos : {CPoint(-2, -1), CPoint(2, 1), CPoint(-5, 0), CPoint(3, 3)}) {
        SImage img;
        img.Create(3, 2);
        KxAlpha m;
        FillMask(m, 3, 2, std::vector<uint8_t>(6, 255));
        m.PaintColor(pos, img, 0xFFFFFFFF, nullptr, 0);
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 3; ++x) {
                const bool inside = x >= pos.x && x < pos.x + 3 && y >= pos.y && y < pos.y + 2;
                EXPECT_EQ(img.buf[y * 3 + x], inside ? 0xFFFFFFFFu : 0u) << pos.x << "," << pos.y;
            }
    }
}

TEST(KxAlpha, EmbossShadesFromTheSlopeBetweenTwoSamples) {
    int32_t heights[256];
    for (int i = 0; i < 256; ++i)
        heights[i] = i;
    KxAlpha m;
    FillMask(m, 3, 1, {0, 100, 200});
    struct Case {
        float depth, angle;
        std::vector<uint32_t> want;
    } cases[] = {
        // Samples one pixel right (A) and left (B): lit where the mask rises to the right.
        {1.0f, 0.0f, {0x80595959, 0x80727272, 0x80272727}},
        // The other way round the light falls from the left.
        {1.0f, 3.1415927f, {0x80272727, 0x80000000 | 0x0E0E0E, 0x80595959}},
        {0.0f, 0.7f, {0x80404040, 0x80404040, 0x80404040}},
        {0.4f, 1.0f, {0x80404040, 0x80404040, 0x80404040}},
        // Samples beyond the mask on both sides read the same height.
        {1e30f, 0.5f, {0x80404040, 0x80404040, 0x80404040}},
        {1.0f, std::numeric_limits<float>::quiet_NaN(), {0x80404040, 0x80404040, 0x80404040}},
    };
    for (const Case& c : cases) {
        SImage img;
        img.Create(3, 1, 0x80404040);
        m.Emboss(img, CPoint(0, 0), heights, c.depth, c.angle);
        EXPECT_EQ(std::vector<uint32_t>(img.buf, img.buf + 3), c.want) << c.depth << " " << c.angle;
    }
}

// Pixel 0 reads heights[255] to its right and heights[0] to its left, so s equals high. Above 255
// it folds to 510 - s (300 gives 210, 600 gives -90), and anything still beyond ±255 is clamped.
// At -255 every channel becomes (c * 1) >> 8 = 0.
TEST(KxAlpha, EmbossFoldsAndClampsLargeHeightDifferences) {
    struct Case {
        int32_t high; // height of coverage 255; coverage 0 is 0
        uint32_t want;
    } cases[] = {
        {200, 0x80000000 | (((64 * 56 + 128 * 200) >> 8) * 0x010101)},
        {255, 0x80000000 | (((64 * 1 + 128 * 255) >> 8) * 0x010101)},
        {300, 0x80000000 | (((64 * 46 + 128 * 210) >> 8) * 0x010101)},  // folds to 210
        {600, 0x80000000 | (((64 * 166) >> 8) * 0x010101)},             // folds to -90
        {2000, 0x80000000},                                             // folds to -1490, clamped to -255
        {-2000, 0x80000000 | (((64 * 1 + 128 * 255) >> 8) * 0x010101)}, // folds to 1490, clamped to 255
        {INT32_MAX, 0x80000000},
    };
    for (const Case& c : cases) {
        int32_t heights[256] = {};
        heights[255] = c.high;
        KxAlpha m;
        FillMask(m, 2, 1, {0, 255});
        SImage img;
        img.Create(2, 1, 0x80404040);
        m.Emboss(img, CPoint(0, 0), heights, 1.0f, 0.0f);
        EXPECT_EQ(img.buf[0], c.want) << c.high;
    }
}

// Pixel 2 is transparent and stays 0; pixels 0 and 5 lie outside the mask and are kept. Alpha is
// never changed; only pixel 1 must show a change.
TEST(KxAlpha, EmbossKeepsAlphaAndSkipsTransparentPixels) {
    int32_t heights[256];
    for (int i = 0; i < 256; ++i)
        heights[i] = i;
    KxAlpha m;
    FillMask(m, 4, 1, {0, 255, 0, 255});
    SImage img;
    img.Create(6, 1, 0x80404040);
    img.buf[2] = 0;
    // Placed at (1, 0): mask pixel i lies on image pixel i + 1.
    m.Emboss(img, CPoint(1, 0), heights, 1.0f, 0.0f);
    EXPECT_EQ(img.buf[0], 0x80404040u);
    EXPECT_EQ(img.buf[2], 0u);
    EXPECT_EQ(img.buf[5], 0x80404040u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(img.buf[i] >> 24, i == 2 ? 0u : 0x80u) << i;
    EXPECT_NE(img.buf[1], 0x80404040u);
}

// The shading of one pixel by the plain per-pixel form: both samples read
// with their bounds checked, heights[0] off the mask.
uint32_t EmbossedPixel(const KxAlpha& m, CPoint pos, const int32_t* heights, int32_t x, int32_t y, int32_t ax,
                       int32_t ay, int32_t bx, int32_t by, uint32_t p) {
    // Any sample off the mask reads heights[0], as if the coverage there were 0.
    auto sample = [&](int32_t i, int32_t j) {
        return i >= 0 && i < m.w && j >= 0 && j < m.h ? heights[m.data[j * m.w + i]] : heights[0];
    };
    const int32_t a = int32_t(p >> 24);
    if (a == 0) return p;
    // The difference is taken in 64 bits, so extreme heights such as INT32_MAX minus a negative
    // height cannot overflow.
    int64_t s = int64_t(sample(x - pos.x + ax, y - pos.y + ay)) - sample(x - pos.x + bx, y - pos.y + by);
    // The folds reflect the difference about ±255 once, and the clamp then limits whatever is
    // still out of range.
    if (s > 255) s = 510 - s;
    if (s < -255) s = -510 - s;
    s = std::clamp<int64_t>(s, -255, 255);
    uint32_t out = p & 0xFF000000u;
    for (int sh : {16, 8, 0}) {
        const int32_t c = int32_t(p >> sh) & 255;
        // A positive slope moves the channel toward alpha (lit), a negative one toward 0 (shaded).
        // Since c never exceeds a, the result stays valid premultiplied colour.
        const int64_t v = s >= 0 ? (c * (256 - s) + a * s) >> 8 : (c * (256 + s)) >> 8;
        out |= uint32_t(v) << sh;
    }
    return out;
}

TEST(KxAlpha, EmbossMatchesThePlainPerPixelForm) {
    // A 40 x 12 mask of flat runs (passed over where both samples agree) and
    // noise, placed inside, across and past the image's edges, lit from
    // angles whose samples fall on, beside and off the mask.
    std::mt19937 rng(11);
    KxAlpha m;
    ASSERT_NE(m.Init(40, 12), nullptr);
    for (int32_t i = 0; i < 40 * 12; ++i) {
        const int32_t x = i % 40, kind = (x / 10 + i / 40) % 3;
        m.data[i] = kind == 0 ? 0 : kind == 1 ? 255 : uint8_t(rng());
    }
    int32_t heights[256];
    // Heights run from -200 to 565, so differences fold at both ends and also reach the clamp.
    for (int i = 0; i < 256; ++i)
        heights[i] = i * 3 - 200;
    std::vector<uint32_t> pixels(48 * 16);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Every fifth pixel is transparent, so the skip for alpha 0 is covered inside the mask.
        const uint32_t a = i % 5 == 0 ? 0 : 255 - uint32_t(rng() % 128);
        pixels[i] = a << 24 | (rng() % (a + 1)) << 16 | (rng() % (a + 1)) << 8 | (rng() % (a + 1));
    }
    const float pi = 3.1415927f;
    for (CPoint pos : {CPoint(3, 2), CPoint(-9, -3), CPoint(20, 8)})
        for (float depth : {1.0f, 2.6f, 7.0f, 45.0f})
            for (float angle : {0.0f, pi / 2, 0.6f, 2.5f, -2.0f}) {
                SImage img;
                img.Create(48, 16);
                std::memcpy(img.buf, pixels.data(), pixels.size() * 4);
                m.Emboss(img, pos, heights, depth, angle);
                // Sample A lies depth pixels along the angle, and B the same distance in the
                // opposite direction, each offset rounded with IROUND.
                const int32_t ax = IROUND(std::cos(angle) * depth), ay = IROUND(std::sin(angle) * depth);
                const int32_t bx = IROUND(std::cos(angle + pi) * depth),
                              by = IROUND(std::sin(angle + pi) * depth);
                for (int32_t y = 0; y < 16; ++y)
                    for (int32_t x = 0; x < 48; ++x) {
                        const uint32_t p = pixels[y * 48 + x];
                        // Pixels not under the mask must keep their value.
                        const bool under = x >= pos.x && x < pos.x + 40 && y >= pos.y && y < pos.y + 12;
                        const uint32_t want =
                            under ? EmbossedPixel(m, pos, heights, x, y, ax, ay, bx, by, p) : p;
                        ASSERT_EQ(img.buf[y * 48 + x], want)
                            << "at " << x << "," << y << " pos " << pos.x << "," << pos.y << " depth "
                            << depth << " angle " << angle;
                    }
            }
}

std::vector<uint8_t> Bytes(const KxAlpha& m) {
    return std::vector<uint8_t>(m.data, m.data + size_t(m.w) * m.h);
}

// Radii that round below 1 (0.4, and -3) give an unchanged copy, and 0.5 rounds up to r = 1. In
// the r = 1 case a corner of the inner square sees 4 of 9 cells set, so 4 * 255 / 9 = 113, and an
// edge sees 6, giving 170. Blur returns 1 in every case.
TEST(KxAlpha, BlurRadiusRoundsAndClearsTheBorder) {
    KxAlpha src;
    FillMask(src, 5, 5, std::vector<uint8_t>(25, 255));
    struct Case {
        float radius;
        std::vector<uint8_t> want;
    } cases[] = {
        {0.4f, std::vector<uint8_t>(25, 255)},
        {-3.0f, std::vector<uint8_t>(25, 255)},
        // r = 1: one pass of the 3 x 3 box keeps the inner 3 x 3 at 255, the
        // second pass reads the cleared border: 4, 6 or 9 of 9 cells set.
        {0.5f, {0, 0, 0, 0, 0, 0, 113, 170, 113, 0, 0, 170, 255, 170, 0, 0, 113, 170, 113, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        KxAlpha dst;
        EXPECT_EQ(src.Blur(dst, c.radius), 1);
        EXPECT_EQ(dst.w, 5);
        EXPECT_EQ(dst.h, 5);
        EXPECT_EQ(Bytes(dst), c.want) << c.radius;
    }
}

// Source and destination may be the same mask; the result keeps the size, and its cleared border
// reads 0.
TEST(KxAlpha, BlurInPlaceKeepsTheMaskSize) {
    KxAlpha m;
    FillMask(m, 5, 5, std::vector<uint8_t>(25, 255));
    EXPECT_EQ(m.Blur(m, 1.0f), 1);
    EXPECT_EQ(m.w, 5);
    EXPECT_EQ(m.h, 5);
    EXPECT_EQ(m.data[12], 255);
    EXPECT_EQ(m.data[0], 0);
}

TEST(KxAlpha, BlurInPlaceGivesTheBytesOfABlurIntoAnotherMask) {
    // Noise up to the edges, so the border the blur clears is not zero
    // before; radii below one, small and large boxes, and a box too large
    // for the mask.
    std::mt19937 rng(8);
    struct Case {
        int32_t w, h;
        float radius;
    } cases[] = {{23, 17, 0.3f}, {23, 17, 1.0f}, {40, 31, 2.0f},
                 {40, 31, 5.0f}, {41, 40, 9.0f}, {6, 9, 3.0f}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(size_t(c.w) * c.h);
        for (auto& b : bytes)
            b = uint8_t(rng() % 4 == 0 ? 0 : rng());
        KxAlpha src, dst, m;
        FillMask(src, c.w, c.h, bytes);
        FillMask(m, c.w, c.h, bytes);
        // The recorder collects the report for the box too large for its mask, so that case passes
        // without failing the test.
        ReportRecorder rec; // the box too large is reported
        EXPECT_EQ(src.Blur(dst, c.radius), 1);
        EXPECT_EQ(m.Blur(m, c.radius), 1);
        EXPECT_EQ(m.w, c.w);
        EXPECT_EQ(m.h, c.h);
        EXPECT_EQ(Bytes(m), Bytes(dst)) << c.w << "x" << c.h << " radius " << c.radius;
    }
}

// When the box (2r + 1 wide) does not fit the mask in width or height, the result is all zero, and
// the first report names the box filter call. A radius of 1e30 is one such box.
TEST(KxAlpha, BlurOfAMaskSmallerThanTheBoxIsEmptyAndReported) {
    struct Case {
        int32_t w, h;
        float radius;
    } cases[] = {{2, 2, 1.0f}, {10, 4, 2.0f}, {4, 10, 2.0f}, {3, 3, 1e30f}};
    for (const Case& c : cases) {
        ReportRecorder rec;
        KxAlpha m;
        FillMask(m, c.w, c.h, std::vector<uint8_t>(size_t(c.w) * c.h, 200));
        KxAlpha dst;
        EXPECT_EQ(m.Blur(dst, c.radius), 1);
        EXPECT_EQ(Bytes(dst), std::vector<uint8_t>(size_t(c.w) * c.h, 0)) << c.w << "x" << c.h;
        ASSERT_FALSE(rec.expressions().empty());
        EXPECT_EQ(rec.expressions()[0], "ippiFilterBox_8u_C1R(b0+dlt,w,b1+dlt,w,roi,mask,anchor)");
    }
}

TEST(KxAlpha, BlurOfAnUnevenMaskAveragesTheBox) {
    // A single set pixel in the middle of 9 x 9, r = 1: the first pass spreads
    // it over 3 x 3 (255/9 rounds to 28), the second over 5 x 5.
    KxAlpha m;
    std::vector<uint8_t> bytes(81, 0);
    bytes[40] = 255;
    FillMask(m, 9, 9, bytes);
    KxAlpha dst;
    m.Blur(dst, 1.0f);
    EXPECT_EQ(dst.data[40], 28);                      // 9 cells of 28 / 9
    // Adding 4 before dividing by 9 rounds the average to the nearest level.
    EXPECT_EQ(dst.data[4 * 9 + 6], (28 * 3 + 4) / 9); // 3 of 9 cells set
    EXPECT_EQ(dst.data[2 * 9 + 2], (28 + 4) / 9);     // one corner cell
    EXPECT_EQ(dst.data[1 * 9 + 4], 0);                // out of reach
}

} // namespace
