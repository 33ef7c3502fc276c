/*
 * Checks the colour conversions against worked values. HLS triples run on a 0..240 scale for hue,
 * saturation and lightness, and turn into RGB channels in 0..1. RGB triples in 0..255 turn back
 * into HLS, and channels pack into 32-bit words in two byte orders. Each table test converts every
 * case and names the input on a mismatch; one test chains every step over a grid of bytes to show
 * nothing drifts by one.
 */
#include "graphics/HlsColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(HlsColor, HlsToRgb) {
    struct Case {
        HlsColor hls;
        RgbColor want;
    } cases[] = {
        {{0, 0, 120}, {0.5f, 0.5f, 0.5f}},
        {{200, 0, 120}, {0.5f, 0.5f, 0.5f}},
        {{0, 240, 120}, {1, 0, 0}},
        {{40, 240, 120}, {1, 1, 0}},
        {{80, 240, 120}, {0, 1, 0}},
        {{120, 240, 120}, {0, 1, 1}},
        {{160, 240, 120}, {0, 0, 1}},
        {{200, 240, 120}, {1, 0, 1}},
        {{0, 240, 240}, {1, 1, 1}},
        {{0, 240, 0}, {0, 0, 0}},
        {{0, 240, 60}, {0.5f, 0, 0}},     // below the middle: m2 = l (1 + s)
        {{0, 240, 180}, {1, 0.5f, 0.5f}}, // above: m2 = l + s - l s
        {{20, 240, 120}, {1, 0.5f, 0}},   // halfway up the first ramp
        {{0, 120, 120}, {0.75f, 0.25f, 0.25f}},
        // Clamps: saturation and lightness to 0..240, hue below 0 to 0.
        {{0, 500, 120}, {1, 0, 0}},
        {{0, -20, 120}, {0.5f, 0.5f, 0.5f}},
        {{0, 240, 300}, {1, 1, 1}},
        {{-30, 240, 120}, {1, 0, 0}},
        // A saturation at the threshold counts as grey.
        {{0, 0.024f, 120}, {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& k : cases) {
        RgbColor got = HlsToRgb(k.hls);
        // A tolerance of 1e-6 allows float rounding and nothing more.
        EXPECT_NEAR(got.r, k.want.r, 1e-6f) << k.hls.h << "," << k.hls.s << "," << k.hls.l;
        EXPECT_NEAR(got.g, k.want.g, 1e-6f) << k.hls.h << "," << k.hls.s << "," << k.hls.l;
        EXPECT_NEAR(got.b, k.want.b, 1e-6f) << k.hls.h << "," << k.hls.s << "," << k.hls.l;
    }
}

TEST(HlsColor, HueFrom240UpIsClampedTo240WhichIsRed) {
    for (float h : {240.0f, 250.0f, 1000.0f})
        EXPECT_EQ(HlsToRgb({h, 200, 100}), HlsToRgb({240, 200, 100}));
    EXPECT_EQ(HlsToRgb({240, 240, 120}), (RgbColor{1, 0, 0}));
    // 239 is not red yet: a little blue is left.
    RgbColor c = HlsToRgb({239, 240, 120});
    EXPECT_EQ(c.r, 1);
    EXPECT_EQ(c.g, 0);
    EXPECT_NEAR(c.b, 0.025f, 1e-6f);
}

// HueToComponent takes degrees, not the 0..240 scale: it rises from m1 to m2 over 0..60, is m2 at
// 90, falls over 180..240 and is m1 past it. A hue outside 0..360 moves by one turn, so 390 and
// -330 both read as 30.
TEST(HlsColor, HueToComponentWrapsOnce) {
    struct Case {
        float hue, want;
    } cases[] = {{30, 0.5f}, {90, 1}, {210, 0.5f}, {260, 0}, {360, 0}, {390, 0.5f}, {-330, 0.5f}, {-60, 0}};
    for (const Case& k : cases)
        EXPECT_FLOAT_EQ(HueToComponent(0, 1, k.hue), k.want) << k.hue;
}

// Grey gives hue 160 and saturation 0; lightness is (max + min) · 240 / 510. For 100, 50, 0 the
// lightness is 100 · 240 / 510 ≈ 47.06. Saturation is difference over sum, 100 / 100, giving 240,
// and hue is 40 · (50 − 0) / 100 = 20.
TEST(HlsColor, RgbToHls) {
    struct Case {
        RgbColor rgb;
        HlsColor want;
    } cases[] = {
        {{255, 0, 0}, {0, 240, 120}},
        {{0, 0, 255}, {160, 240, 120}},
        {{0, 255, 0}, {80, 240, 120}},
        {{255, 255, 0}, {40, 240, 120}},
        {{0, 255, 255}, {120, 240, 120}},
        {{128, 128, 128}, {160, 0, 128 * 2 * 240 / 510.0f}},
        {{0, 0, 0}, {160, 0, 0}},
        {{255, 255, 255}, {160, 0, 240}},
        {{128, 128.05f, 128}, {160, 0, (128 + 128.05f) * 240 / 510}}, // difference below 0.1: grey
        // Magenta: the red test comes first, -40 wraps round the circle.
        {{255, 0, 255}, {200, 240, 120}},
        // A red with a little more blue than green lands just below 240.
        {{255, 0, 1}, {240 - 40.0f / 255, 240, 120}},
        {{255, 128, 128}, {0, 240, 180.235294f}}, // light: saturation over 510 - sum
        {{100, 50, 0}, {20, 240, 47.058823f}},
    };
    for (const Case& k : cases) {
        RgbColor in = k.rgb;
        HlsColor got = RgbToHls(in);
        EXPECT_NEAR(got.h, k.want.h, 1e-4f) << k.rgb.r << "," << k.rgb.g << "," << k.rgb.b;
        EXPECT_NEAR(got.s, k.want.s, 1e-4f) << k.rgb.r << "," << k.rgb.g << "," << k.rgb.b;
        EXPECT_NEAR(got.l, k.want.l, 1e-4f) << k.rgb.r << "," << k.rgb.g << "," << k.rgb.b;
    }
}

// RgbToHls clamps its argument to 0..255 in place through the reference and keeps fractions inside
// the range, so 12.5 stays.
TEST(HlsColor, RgbToHlsClampsTheCallersTriple) {
    struct Case {
        RgbColor in, clamped;
    } cases[] = {
        {{300, -5, 0}, {255, 0, 0}},
        {{-1, 256, 255.5f}, {0, 255, 255}},
        {{12.5f, 0, 255}, {12.5f, 0, 255}},
    };
    for (const Case& k : cases) {
        RgbColor c = k.in;
        HlsColor got = RgbToHls(c);
        EXPECT_EQ(c, k.clamped);
        RgbColor again = k.clamped;
        // The result must match that of the already clamped triple.
        EXPECT_EQ(got, RgbToHls(again));
    }
}

// Bytes made into HLS, as typed numbers are, come back as the same bytes
// when packed, on a grid through the whole cube and on every red leaning to
// blue, where the hue wraps.
TEST(HlsColor, BytesThroughHlsPackBackToTheSameBytes) {
    // Every third byte, plus bytes where rounding could tip a channel by one.
    std::vector<int> steps;
    for (int v = 0; v < 256; v += 3)
        steps.push_back(v);
    for (int v : {1, 11, 12, 19, 20, 48, 225, 231, 232, 235, 236, 254})
        steps.push_back(v);
    int unlike = 0;
    const auto check = [&](int r, int g, int b) {
        RgbColor in{float(r), float(g), float(b)};
        const uint32_t want = RGB_MAKE(uint32_t(r), uint32_t(g), uint32_t(b));
        const RgbColor back = HlsToRgb(RgbToHls(in));
        const uint32_t got = PackRgb(back), ref = PackColorRef(back);
        // PackColorRef must hold the same bytes with red and blue swapped. Only the first five
        // mismatches are printed, while unlike counts them all.
        if ((got != want || ref != RGB_MAKE(uint32_t(b), uint32_t(g), uint32_t(r))) && ++unlike <= 5)
            ADD_FAILURE() << r << "," << g << "," << b << " came back as " << std::hex << got;
    };
    for (int r : steps)
        for (int g : steps)
            for (int b : steps)
                check(r, g, b);
    // Both calls make reds with more blue than green, whose hue wraps to just below 240; max(0, …)
    // keeps the lower channel a byte.
    for (int v = 0; v < 256; ++v)
        for (int lean = 1; lean < 256; ++lean) {
            check(255, std::max(0, v - lean), v);
            check(v, 0, std::max(0, v - lean));
        }
    EXPECT_EQ(unlike, 0);
}

// ChannelByte scales to 0..255 and takes a value a hair under a whole number as that number.
// Otherwise it truncates, so 0.5 gives 127 and 235.99 / 255 gives 235; input outside 0..1 clamps.
TEST(HlsColor, ChannelByteTakesAHairBelowAWholeNumberAsThatNumber) {
    struct Case {
        float v;
        uint32_t want;
    } cases[] = {
        {236 / 255.0f - 1e-6f, 236}, {236 / 255.0f, 236},      {236 / 255.0f + 1e-6f, 236},
        {235.99f / 255, 235},        {0.5f, 127},              {1, 255},
        {1.5f, 255},                 {-0.1f, 0},               {-1e-7f, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ChannelByte(k.v), k.want) << k.v;
    // ChannelTo255 snaps the same way but keeps any fraction it does not snap.
    EXPECT_EQ(ChannelTo255(236 / 255.0f - 1e-6f), 236.0f);
    EXPECT_EQ(ChannelTo255(0.5f), 127.5f);
}

TEST(HlsColor, PackRgbAndColorRef) {
    // A NaN channel packs as 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        RgbColor rgb;
        uint32_t rgb_layout, colorref_layout;
    } cases[] = {
        {{1.0f, 0.5f, 0.0f}, 0x00FF7F00u, 0x00007FFFu}, // 127.5 truncates to 127
        {{0, 0, 0}, 0, 0},
        {{1, 1, 1}, 0x00FFFFFFu, 0x00FFFFFFu},
        {{2, -1, 0.999f}, 0x00FF00FEu, 0x00FE00FFu},
        {{0.2f, 0.4f, 0.6f}, 0x00336699u, 0x00996633u},
        {{nan, 0.5f, 1}, 0x00007FFFu, 0x00FF7F00u},
    };
    for (const Case& k : cases) {
        // PackRgb puts red in bits 16..23 and PackColorRef puts it in bits 0..7; 0.999 · 255 =
        // 254.7 truncates to 0xFE.
        EXPECT_EQ(PackRgb(k.rgb), k.rgb_layout) << std::hex << k.rgb_layout;
        EXPECT_EQ(PackColorRef(k.rgb), k.colorref_layout) << std::hex << k.colorref_layout;
    }
}

TEST(HlsColor, RgbMake) {
    // RGB_MAKE must work in a constant expression.
    static_assert(RGB_MAKE(255, 255, 255) == 0x00FFFFFFu);
    EXPECT_EQ(RGB_MAKE(1, 2, 3), 0x00010203u);
    EXPECT_EQ(RGB_MAKE(134, 180, 202), 0x0086B4CAu);
    EXPECT_EQ(RGB_MAKE(0, 0, 0), 0u);
}

} // namespace
