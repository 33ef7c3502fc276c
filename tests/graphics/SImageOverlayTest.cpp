/*
 * Tests SImage::Overlay for each composition code against a per-channel reference. A seeded random
 * premultiplied image is placed partly outside the target. Placements with no overlap, and empty
 * source or target images, must change nothing. Two exact cases pin atop and saturating addition.
 */
#include "graphics/SImage.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// Shift 24 yields the alpha byte, so Expected runs the same formula on alpha as on colour.
uint32_t Chan(uint32_t p, int s) { return p >> s & 0xFF; }
// Rounded x * y / 255. Mul(128, 255) = 65535 / 510 = 128, and Mul(1, 128) = 511 / 510 = 1.
uint32_t Mul(uint32_t x, uint32_t y) { return (2 * x * y + 255) / 510; } // rounded x * y / 255

// Reference composition per channel, as the composition menu describes it.
uint32_t Expected(int code, uint32_t me, uint32_t img) {
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        const uint32_t t = Chan(me, s), tA = me >> 24, i = Chan(img, s), iA = img >> 24;
        uint32_t v;
        switch (code) {
        case 0: v = i + Mul(t, 255 - iA); break;          // img over this
        case 1: v = Mul(t, 255 - iA); break;              // this out img
        case 2: v = Mul(t, iA); break;                    // this in img
        // The result's alpha is (iA * tA + tA * (255 - iA)) / 255 = tA, so atop keeps this image's
        // alpha.
        case 3: v = (2 * (i * tA + t * (255 - iA)) + 255) / 510; break; // img atop this
        case 4: v = std::min(t + i, 255u); break;         // sum
        // Codes 5, -1, 99 and any other value outside 0..4 all use this formula.
        default: v = t + Mul(i, 255 - tA); break;         // img behind this
        }
        // Each channel is clamped to 255 before it is packed.
        out |= std::min(v, 255u) << s;
    }
    return out;
}

void Random(SImage& im, int w, int h, uint32_t seed) {
    im.Create(w, h, 0, 0);
    std::mt19937 rng(seed);
    for (int i = 0; i < w * h; ++i) {
        // About a quarter of the pixels are transparent, a quarter opaque and half take a random
        // alpha. Each colour is drawn from 0..alpha, so every pixel is premultiplied.
        const uint32_t k = rng() % 4, a = k == 0 ? 0 : k == 1 ? 255 : rng() % 256;
        uint32_t p = a << 24;
        for (int s = 0; s < 24; s += 8) p |= (a ? rng() % (a + 1) : 0) << s;
        im.buf[i] = p;
    }
}

} // namespace

TEST(SImageOverlay, EveryCodeOverThePartialOverlap) {
    SImage img;
    Random(img, 9, 6, 2);
    const CPoint pos(5, -2); // covers columns 5..12 and rows 0..3 of the 12 x 10 target
    for (int code : {0, 1, 2, 3, 4, 5, -1, 99}) {
        SCOPED_TRACE(code);
        SImage me, before;
        // The target is rebuilt from the same seed for each code, because Overlay changes it in
        // place; before keeps the original for comparison.
        Random(me, 12, 10, 1);
        me.Copy(before);
        EXPECT_EQ(me.Overlay(img, pos, code), 1);
        for (int y = 0; y < me.h; ++y)
            for (int x = 0; x < me.w; ++x) {
                // Inside marks target pixels covered by img at pos. Only those pixels get the
                // composed value, except that code 2 also clears the rest.
                const bool inside = x >= pos.x && y >= pos.y && x < pos.x + img.w && y < pos.y + img.h;
                const uint32_t old = *before.PixelPtr(x, y);
                uint32_t want = old;
                if (inside) want = Expected(code, old, *img.PixelPtr(x - pos.x, y - pos.y));
                else if (code == 2) want = 0; // the clipping mask clears everything outside img
                ASSERT_EQ(*me.PixelPtr(x, y), want) << x << "," << y;
            }
    }
}

TEST(SImageOverlay, EmptyIntersectionChangesNothingForAnyCode) {
    SImage img;
    Random(img, 4, 4, 3);
    // Each position puts img just past an edge of the 10 x 8 target or far away, so nothing
    // overlaps. Even code 2 then leaves the target unchanged, unlike its clearing in the partial
    // overlap.
    const CPoint outside[] = {{10, 0}, {-4, 0}, {0, 8}, {0, -4}, {100, 100}};
    for (int code : {0, 1, 2, 3, 4, 7}) {
        for (CPoint pos : outside) {
            SImage me, before;
            Random(me, 10, 8, 4);
            me.Copy(before);
            EXPECT_EQ(me.Overlay(img, pos, code), 1);
            EXPECT_TRUE(std::equal(me.buf, me.buf + 80, before.buf)) << "code " << code;
        }
        // An empty source leaves the target alone. An empty target stays unallocated. Both calls
        // return 1.
        SImage empty, me;
        Random(me, 3, 3, 5);
        const uint32_t first = me.buf[0];
        EXPECT_EQ(me.Overlay(empty, {0, 0}, code), 1);
        EXPECT_EQ(me.buf[0], first);
        EXPECT_EQ(empty.Overlay(me, {0, 0}, code), 1);
        EXPECT_EQ(empty.buf, nullptr);
    }
}

TEST(SImageOverlay, IntersectionKeepsTargetAlphaAndAdditionSaturates) {
    SImage me, img;
    me.Create(2, 1, 0x80402010);
    img.Create(2, 1, 0xFFFF0000);
    // Code 3 with opaque red over 0x80402010 gives R = (2 * 255 * 128 + 255) / 510 = 128, and
    // alpha stays 0x80.
    me.Overlay(img, {0, 0}, 3);
    EXPECT_EQ(me.buf[0], 0x80800000u); // img's opaque red inside this image's alpha
    me.Create(2, 1, 0xF0F0F0F0);
    img.Create(2, 1, 0x20304050);
    // Placed at x = 1, the first pixel is untouched, and 0xF0 + 0x20 and so on saturate to 0xFF in
    // every channel.
    me.Overlay(img, {1, 0}, 4);
    EXPECT_EQ(me.buf[0], 0xF0F0F0F0u);
    EXPECT_EQ(me.buf[1], 0xFFFFFFFFu);
}
