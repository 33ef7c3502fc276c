#include "graphics/HlsColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
        EXPECT_NEAR(got.r, k.want.r, 1e-6f) << k.hls.h << "," << k.hls.s << "," << k.hls.l;
        EXPECT_NEAR(got.g, k.want.g, 1e-6f) << k.hls.h << "," << k.hls.s << "," << k.hls.l;
        EXPECT_NEAR(got.b, k.want.b, 1e-6f) << k.hls.h << "," << k.hls.s << "," << k.hls.l;
    }
}

TEST(HlsColor, HueFrom239UpIsClampedTo239) {
    for (float h : {239.0f, 240.0f, 250.0f, 1000.0f})
        EXPECT_EQ(HlsToRgb({h, 200, 100}), HlsToRgb({239, 200, 100}));
    // 239 is not red: a little blue is left.
    RgbColor c = HlsToRgb({239, 240, 120});
    EXPECT_EQ(c.r, 1);
    EXPECT_EQ(c.g, 0);
    EXPECT_NEAR(c.b, 0.025f, 1e-6f);
}

TEST(HlsColor, HueToComponentWrapsOnce) {
    struct Case {
        float hue, want;
    } cases[] = {{30, 0.5f}, {90, 1}, {210, 0.5f}, {260, 0}, {360, 0}, {390, 0.5f}, {-330, 0.5f}, {-60, 0}};
    for (const Case& k : cases)
        EXPECT_FLOAT_EQ(HueToComponent(0, 1, k.hue), k.want) << k.hue;
}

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
        // Magenta: the red test comes first, -40 wraps by 239.
        {{255, 0, 255}, {199, 240, 120}},
        // A red with a little more blue than green lands just below 239.
        {{255, 0, 1}, {239 - 40.0f / 255, 240, 120}},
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
        EXPECT_EQ(got, RgbToHls(again));
    }
}

TEST(HlsColor, RoundTripOfSextantColoursAndGreys) {
    // Reds leaning to blue are left out: their negative hues wrap by 239, not 240.
    const RgbColor colours[] = {{255, 0, 0},   {255, 255, 0}, {0, 255, 0},     {0, 255, 255},
                                {0, 0, 255},   {0, 0, 0},     {255, 255, 255}, {64, 64, 64},
                                {255, 128, 0}, {30, 60, 90},  {150, 100, 200}};
    for (RgbColor c : colours) {
        RgbColor in = c;
        RgbColor back = HlsToRgb(RgbToHls(in));
        EXPECT_NEAR(back.r * 255, c.r, 0.51f) << c.r << "," << c.g << "," << c.b;
        EXPECT_NEAR(back.g * 255, c.g, 0.51f) << c.r << "," << c.g << "," << c.b;
        EXPECT_NEAR(back.b * 255, c.b, 0.51f) << c.r << "," << c.g << "," << c.b;
    }
}

TEST(HlsColor, PackRgbAndColorRef) {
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
        EXPECT_EQ(PackRgb(k.rgb), k.rgb_layout) << std::hex << k.rgb_layout;
        EXPECT_EQ(PackColorRef(k.rgb), k.colorref_layout) << std::hex << k.colorref_layout;
    }
}

TEST(HlsColor, RgbMake) {
    static_assert(RGB_MAKE(255, 255, 255) == 0x00FFFFFFu);
    EXPECT_EQ(RGB_MAKE(1, 2, 3), 0x00010203u);
    EXPECT_EQ(RGB_MAKE(134, 180, 202), 0x0086B4CAu);
    EXPECT_EQ(RGB_MAKE(0, 0, 0), 0u);
}

} // namespace
