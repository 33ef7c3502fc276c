#pragma once

#include "graphics/FtLib.h"
#include "graphics/KxAlpha.h"
#include "graphics/KxOutline.h"
#include "graphics/SImage.h"
#include "platform/core/CRect.h"

#include <gtest/gtest.h>

#include <cstdint>

// A shape as the effect blocks meet it: a square outline in image space
// (26.6 pixels, fill orientation set as the shape's transform sets it), its
// pixel box rshape, the mask ai over rclip and a cache image gimg that shows
// image space from (0, 0) on. The steps follow the shape's render: the fill's
// clip, the blocks' clips (by the test), the mask, the fill, the blocks'
// renders (by the test).
struct EffectScene {
    KxOutline ol;
    CRect rshape;
    CRect rclip;
    KxAlpha ai;
    SImage gimg;
    CRect view;

    // A square from (x0, y0) to (x1, y1) in whole pixels, in a w x h view.
    EffectScene(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t w = 100, int32_t h = 100)
        : view(0, 0, w, h) {
        const long a = x0 * 64, b = y0 * 64, c = x1 * 64, d = y1 * 64;
        EXPECT_EQ(FT_Outline_New(FtLib::library, 4, 1, &ol), 0);
        const FT_Vector pts[4] = {{a, b}, {c, b}, {c, d}, {a, d}};
        for (int i = 0; i < 4; ++i) {
            ol.points[i] = pts[i];
            ol.tags[i] = FT_CURVE_TAG_ON;
        }
        ol.contours[0] = 3;
        ol.Transform(MatIdentity());
        ol.GetPixelBounds(0, rshape);
        rclip.IntersectRect(view, rshape);
        gimg.Create(w, h);
    }

    // The mask over rclip (after the blocks' clips) and an opaque fill of
    // colour through it.
    void Fill(uint32_t colour) {
        ASSERT_NE(ai.Init(rclip.Width(), rclip.Height()), nullptr);
        ASSERT_EQ(ol.Render(ai, rclip.TopLeft()), 0);
        ai.PaintColor(rclip.TopLeft(), gimg, colour, nullptr, 0);
    }

    uint32_t At(int32_t x, int32_t y) const { return *gimg.PixelPtr(x, y); }
};

// Every effect test runs with the font engine's handle.
class EffectTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(FtLib::InitLibrary(), 0); }
};

// Every channel of p within tol of want's.
inline testing::AssertionResult PixelNear(uint32_t p, uint32_t want, int tol = 1) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int(p >> shift & 255), b = int(want >> shift & 255);
        if (a - b > tol || b - a > tol)
            return testing::AssertionFailure() << std::hex << "0x" << p << " is not near 0x" << want;
    }
    return testing::AssertionSuccess();
}

inline uint32_t AlphaOf(uint32_t p) {
    return p >> 24;
}
inline uint32_t RedOf(uint32_t p) {
    return (p >> 16) & 255;
}
inline uint32_t GreenOf(uint32_t p) {
    return (p >> 8) & 255;
}
inline uint32_t BlueOf(uint32_t p) {
    return p & 255;
}
