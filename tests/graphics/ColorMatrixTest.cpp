/*
 * Checks SaturationMatrix and HueMatrix, both by reading matrix elements directly and by applying
 * each matrix's top-left 3x3 block to sample colours through Apply. ExpectIdentityTail confirms
 * that the fourth row and column match the identity, so only the 3x3 block changes a colour.
 */
#include "graphics/ColorMatrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// New (r, g, b): rows 0..2 applied to the colour.
void Apply(const Mat4& m, const float in[3], float out[3]) {
    // Row i of the colour block sits at m[i*4] to m[i*4+2]. The fourth entry of each row is
    // skipped here.
    for (int i = 0; i < 3; ++i)
        out[i] = m.m[i * 4] * in[0] + m.m[i * 4 + 1] * in[1] + m.m[i * 4 + 2] * in[2];
}

// m[3], m[7] and m[11] and m[12] to m[14] must all be 0, and m[15] must be 1.
void ExpectIdentityTail(const Mat4& m) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m.m[i * 4 + 3], 0) << i;
        EXPECT_EQ(m.m[12 + i], 0) << i;
    }
    EXPECT_EQ(m.m[15], 1);
}

TEST(ColorMatrix, SaturationElements) {
    Mat4 m = SaturationMatrix(0.5f);
    // A diagonal entry is 1 + (1 - w) * s and an off-diagonal entry is -w * s, where w is the
    // weight of the column's channel. For example, m[0] = 1 + 0.787329 * 0.5. The entries are
    // compared exactly.
    const float want[3][3] = {{1 + 0.787329f * 0.5f, -0.715160f * 0.5f, -0.072169f * 0.5f},
                              {-0.212671f * 0.5f, 1 + 0.284840f * 0.5f, -0.072169f * 0.5f},
                              {-0.212671f * 0.5f, -0.715160f * 0.5f, 1 + 0.927831f * 0.5f}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(m.m[i * 4 + j], want[i][j]) << i << "," << j;
    ExpectIdentityTail(m);
}

TEST(ColorMatrix, SaturationZeroKeepsAndMinusOneGivesLuminance) {
    const float colours[][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.2f, 0.5f, 0.9f}};
    for (const auto& c : colours) {
        float out[3];
        Apply(SaturationMatrix(0), c, out);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(out[i], c[i]);
        Apply(SaturationMatrix(-1), c, out);
        // At s = -1, every channel becomes this weighted sum. For (0.2, 0.5, 0.9) it comes to
        // about 0.4651.
        float lum = 0.212671f * c[0] + 0.715160f * c[1] + 0.072169f * c[2];
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out[i], lum, 1e-6f);
    }
    // A grey is unchanged by any saturation.
    const float grey[3] = {0.4f, 0.4f, 0.4f};
    float out[3];
    // In each row the off-diagonal terms cancel the diagonal's extra part, since 0.787329 -
    // 0.715160 - 0.072169 = 0. Each row therefore sums to 1 for any s.
    Apply(SaturationMatrix(2.5f), grey, out);
    for (float v : out)
        EXPECT_NEAR(v, 0.4f, 1e-6f);
}

TEST(ColorMatrix, HueRotation) {
    struct Case {
        float angle;
        float in[3], want[3];
    } cases[] = {
        {0, {0.2f, 0.5f, 0.9f}, {0.2f, 0.5f, 0.9f}},
        // Half a turn of pure red.
        {3.14159265f, {1, 0, 0}, {0.213f - 0.787f, 0.213f + 0.213f, 0.213f + 0.213f}},
        // A quarter turn of pure blue: c = 0, s = 1.
        {1.5707964f, {0, 0, 1}, {0.072f + 0.928f, 0.072f - 0.283f, 0.072f + 0.072f}},
    };
    for (const Case& k : cases) {
        Mat4 m = HueMatrix(k.angle);
        ExpectIdentityTail(m);
        float out[3];
        Apply(m, k.in, out);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out[i], k.want[i], 2e-6f) << k.angle << " channel " << i;
    }
    // Greys stay grey at every angle.
    for (float a = -3; a <= 3; a += 0.75f) {
        const float grey[3] = {0.6f, 0.6f, 0.6f};
        float out[3];
        Apply(HueMatrix(a), grey, out);
        for (float v : out)
            EXPECT_NEAR(v, 0.6f, 1e-3f) << a;
    }
}

} // namespace
