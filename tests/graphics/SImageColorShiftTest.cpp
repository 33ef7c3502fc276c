/*
 * Tests SImage::ColorShift on one-row images of premultiplied ARGB pixels. A neutral shift at full
 * opacity must leave the buffer and its pixels alone. A table of cases pins exact outputs for
 * opacity, lightness, saturation and hue. A sweep over many shifts and opacities checks that alpha
 * is scaled by opacity and that colour never rises above alpha. An empty image stays unallocated.
 * Row builds each input image, Pixels reads it back and Premultiplied checks the
 * colour-within-alpha rule.
 */
#include "graphics/SImage.h"

#include "graphics/HlsColor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The shift the tests treat as no change: with opacity 1 the first test expects ColorShift to
// leave every pixel and the buffer pointer as they were.
const HlsColor kNeutral = {119.5f, 120, 120};

// Builds a px.size() x 1 image and overwrites every pixel with px, so whatever Create puts in the
// buffer does not matter.
SImage Row(const std::vector<uint32_t>& px) {
    SImage img;
    img.Create(static_cast<int32_t>(px.size()), 1, 0, 0);
    for (size_t i = 0; i < px.size(); ++i)
        img.buf[i] = px[i];
    return img;
}

std::vector<uint32_t> Pixels(const SImage& img) {
    // Copies all w * h pixels in row order; the product is taken in int, which is enough for these
    // small images.
    return std::vector<uint32_t>(img.buf, img.buf + img.w * img.h);
}

// True when R, G and B are each at most the alpha byte. For example 0x80402010 passes and
// 0x80FF0000 fails.
bool Premultiplied(uint32_t p) {
    uint32_t a = p >> 24;
    return ((p >> 16) & 0xFF) <= a && ((p >> 8) & 0xFF) <= a && (p & 0xFF) <= a;
}

TEST(SImageColorShift, NeutralAtFullOpacityKeepsTheSameBuffer) {
    SImage img = Row({0xFF804020, 0x80402010, 0});
    const uint32_t* before = img.buf;
    // ColorShift reports success with 1 in every case these tests cover, including the empty
    // image.
    EXPECT_EQ(img.ColorShift(kNeutral, 1), 1);
    // Comparing pointers checks that the neutral shift neither reallocates nor swaps the pixel
    // buffer.
    EXPECT_EQ(img.buf, before);
    EXPECT_EQ(Pixels(img), (std::vector<uint32_t>{0xFF804020, 0x80402010, 0}));
}

TEST(SImageColorShift, PixelsByShiftAndOpacity) {
    // Opaque orange-brown, the same at half alpha (premultiplied), opaque red,
    // opaque blue, transparent.
    const std::vector<uint32_t> in = {0xFF804020, 0x80402010, 0xFFFF0000, 0xFF0000FF, 0x00000000};
    // Each case names the shift, the opacity and the five expected output pixels. At opacity 0.5
    // every channel, alpha included, becomes c * 128 >> 8: 0xFF becomes 0x7F and 0x80 becomes
    // 0x40, as in the first case.
    struct Case {
        const char* name;
        HlsColor shift;
        float opacity;
        std::vector<uint32_t> want;
    } cases[] = {
        {"half opacity scales every channel",
         kNeutral,
         0.5f,
         {0x7F402010, 0x40201008, 0x7F7F0000, 0x7F00007F, 0}},
        // Lightness 240 adds alpha * 255 >> 8 (254 at alpha 255): colour stops at the alpha.
        {"white stays within alpha",
         {119.5f, 120, 240},
         1,
         {0xFFFFFFFF, 0x80808080, 0xFFFFFEFE, 0xFFFEFEFF, 0}},
        // Lightness 0 subtracts with an arithmetic shift: everything black.
        {"black", {119.5f, 120, 0}, 1, {0xFF000000, 0x80000000, 0xFF000000, 0xFF000000, 0}},
        // Offset 127.5 scaled by opacity 0.5 truncates to 63: 63 * a >> 8 added.
        {"lightness offset scales with opacity",
         {119.5f, 120, 180},
         0.5f,
         {0x7F7E5E4E, 0x403F2F27, 0x7F7F3E3E, 0x7F3E3E7F, 0}},
        // Saturation 0: luminance weights, red 0.212671 * 255 = 54.2, blue 18.4.
        {"grey", {119.5f, 0, 120}, 1, {0xFF4B4B4B, 0x80262626, 0xFF363636, 0xFF121212, 0}},
        // Hue 0 turns by -pi: rows (-0.574, 1.43, 0.144), (0.426, 0.43, 0.144),
        // (0.426, 1.43, -0.856) on (R, G, B), rounded, negatives to 0.
        {"half turn of hue", {0, 120, 120}, 1, {0xFF175777, 0x800B2B3B, 0xFF006D6D, 0xFF252500, 0}},
        // Opacity outside 0..1 is clamped: above 1 keeps alpha, below 0 clears.
        {"opacity above 1", kNeutral, 2, {0xFF804020, 0x80402010, 0xFFFF0000, 0xFF0000FF, 0}},
        {"opacity below 0", kNeutral, -1, {0, 0, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        // A fresh copy of the input is taken for each case, because ColorShift rewrites img in
        // place.
        SImage img = Row(in);
        EXPECT_EQ(img.ColorShift(k.shift, k.opacity), 1) << k.name;
        std::vector<uint32_t> got = Pixels(img);
        ASSERT_EQ(got.size(), k.want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i], k.want[i]) << k.name << " pixel " << i << std::hex << " got " << got[i];
            // Besides the exact value, every output pixel must still be premultiplied.
            EXPECT_TRUE(Premultiplied(got[i])) << k.name << " pixel " << i;
        }
    }
}

TEST(SImageColorShift, EveryShiftKeepsColourWithinAlpha) {
    std::vector<uint32_t> in;
    // The input grid is five alphas by five colour levels. R and G are scaled by a / 255 so each
    // input is premultiplied. For example a = 200 and c = 37 give r = 29, g = 170 and b = 100.
    for (uint32_t a : {0u, 1u, 64u, 200u, 255u})
        for (uint32_t c : {0u, 1u, 37u, 128u, 255u}) {
            uint32_t r = c * a / 255, g = (255 - c) * a / 255, b = a / 2;
            in.push_back((a << 24) | (r << 16) | (g << 8) | b);
        }
    for (float h : {0.0f, 60.0f, 119.5f, 239.0f})
        for (float s : {0.0f, 120.0f, 240.0f})
            for (float l : {0.0f, 90.0f, 200.0f, 240.0f})
                for (float opacity : {0.3f, 1.0f}) {
                    SImage img = Row(in);
                    img.ColorShift({h, s, l}, opacity);
                    for (size_t i = 0; i < in.size(); ++i) {
                        // Expected alpha is alpha * trunc(256 * opacity) >> 8. At opacity 0.3 the
                        // factor is 76, so alpha 255 becomes 75; at opacity 1 the factor is 256,
                        // so alpha is kept.
                        uint32_t want_alpha = ((in[i] >> 24) * static_cast<uint32_t>(256 * opacity)) >> 8;
                        EXPECT_EQ(img.buf[i] >> 24, want_alpha);
                        EXPECT_TRUE(Premultiplied(img.buf[i]))
                            << h << "," << s << "," << l << " " << opacity << std::hex << " " << img.buf[i];
                    }
                }
}

TEST(SImageColorShift, EmptyImageDoesNothing) {
    // An image that was never created has a null buffer; ColorShift must return 1 and must not
    // allocate one.
    SImage img;
    EXPECT_EQ(img.ColorShift({0, 0, 0}, 0.5f), 1);
    EXPECT_EQ(img.buf, nullptr);
}

} // namespace
