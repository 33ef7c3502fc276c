/*
 * Builds colour matrices in elements 0-2, 4-6 and 8-10 whose rows each sum to 1 for any argument,
 * so a grey (r = g = b) passes through unchanged.
 */
#include "graphics/ColorMatrix.h"

#include <cmath>

Mat4 SaturationMatrix(float v) {
    const float wr = 0.212671f, wg = 0.715160f, wb = 0.072169f;
    Mat4 m = MatIdentity();
    // Row i gives c_i + v (c_i - L), L being the weighted luminance; expanded, the diagonal
    // collects 1 + (1 - w_i) v.
    m.m[0] = 1 + (1 - wr) * v;
    m.m[1] = -wg * v;
    m.m[2] = -wb * v;
    m.m[4] = -wr * v;
    m.m[5] = 1 + (1 - wg) * v;
    m.m[6] = -wb * v;
    m.m[8] = -wr * v;
    m.m[9] = -wg * v;
    m.m[10] = 1 + (1 - wb) * v;
    return m;
}

Mat4 HueMatrix(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    Mat4 m = MatIdentity();
    // Angle 0 (c = 1, s = 0) reduces every entry to the identity.
    m.m[0] = 0.213f + 0.787f * c - 0.213f * s;
    m.m[1] = 0.715f - 0.715f * c - 0.715f * s;
    m.m[2] = 0.072f - 0.072f * c + 0.928f * s;
    m.m[4] = 0.213f - 0.213f * c + 0.143f * s;
    m.m[5] = 0.715f + 0.285f * c + 0.140f * s;
    m.m[6] = 0.072f - 0.072f * c - 0.283f * s;
    m.m[8] = 0.213f - 0.213f * c - 0.787f * s;
    m.m[9] = 0.715f - 0.715f * c + 0.715f * s;
    m.m[10] = 0.072f + 0.928f * c + 0.072f * s;
    return m;
}
