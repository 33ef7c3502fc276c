/*
 * Unit tests for the Mat4 helpers and the IROUND macro. Each test builds matrices, often from
 * literal element lists through Make, then runs a builder, a product or a transform. It compares
 * the result element by element or against expected vectors. The expected values fix a row-vector
 * convention: translation sits in elements 12 to 14, and A * B applies A to a point before B.
 * Exact checks rely on kOdd having no round entries, while the polar and scale tests allow small
 * tolerances.
 */
#include "graphics/Mat4.h"
#include "graphics/IRound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

namespace {

const float kPi = 3.14159265f;

// Values are written in order from index 0, and unlisted elements stay zero from the
// value-initialised Mat4, so callers pass exactly 16 values.
Mat4 Make(std::initializer_list<float> v) {
    Mat4 m{};
    int i = 0;
    for (float f : v)
        m.m[i++] = f;
    return m;
}

// A matrix with no round numbers in it, so that exact comparisons mean something.
const Mat4 kOdd = Make({0.1f, -2.3f, 3.7f, 0.0f, 1.9f, 0.31f, -0.77f, 0.0f, 5.5f, 0.013f, 1.0f / 3, 0.0f,
                        12.25f, -7.125f, 0.6f, 1.0f});

// Each case lists all 16 elements, so a builder that changes an element it should leave alone
// fails; for example MatScale(3) must keep m[10] and m[15] at 1.
TEST(Mat4, BuildersSetOnlyTheirElements) {
    const float c = std::cos(0.5f), s = std::sin(0.5f);
    struct Case {
        std::string name;
        Mat4 got;
        Mat4 want;
    } cases[] = {
        {"identity", MatIdentity(), Make({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
        {"scale keeps z", MatScale(3), Make({3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
        {"scaleXY", MatScaleXY(2, -4), Make({2, 0, 0, 0, 0, -4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
        {"translate", MatTranslate({1, 2, 3}), Make({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1})},
        {"translateXY", MatTranslateXY(-5, 6), Make({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -5, 6, 0, 1})},
        {"rotateZ", MatRotateZ(0.5f), Make({c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
        {"rotateX", MatRotateX(0.5f), Make({1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1})},
        {"rotateY", MatRotateY(0.5f), Make({c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1})},
        {"shear", MatShear(0.25f, -0.75f), Make({1, -0.75f, 0, 0, 0.25f, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
    };
    // Exact equality holds because builders place values, or the same cos and sin results computed
    // above, without further arithmetic.
    for (const Case& k : cases)
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(k.got.m[i], k.want.m[i]) << k.name << " element " << i;
}

// Identity contributes only exact 0 and 1 factors, so with kOdd any extra or reordered term would
// show up as a differing bit.
TEST(Mat4, MultiplyByIdentityIsExact) {
    EXPECT_EQ(MatIdentity() * kOdd, kOdd);
    EXPECT_EQ(kOdd * MatIdentity(), kOdd);
}

// Worked case: "translate then scale" maps x = 1 to (1 + 2) * 3 = 9, and "scale then translate"
// maps it to 1 * 3 + 2 = 5.
TEST(Mat4, MultiplyAppliesLeftOperandFirst) {
    struct Case {
        const char* name;
        Mat4 m;
        Vec3 p, want;
    } cases[] = {
        {"translate then scale", MatTranslateXY(2, 0) * MatScale(3), {1, 0, 0}, {9, 0, 0}},
        {"scale then translate", MatScale(3) * MatTranslateXY(2, 0), {1, 0, 0}, {5, 0, 0}},
        {"shear then translate", MatShear(0.5f, 0) * MatTranslateXY(1, 1), {0, 1, 0}, {1.5f, 2, 0}},
        {"translate then shear", MatTranslateXY(1, 1) * MatShear(0.5f, 0), {0, 1, 0}, {2, 2, 0}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(MatTransformPoint(k.m, k.p), k.want) << k.name;
}

TEST(Mat4, MultiplyAccumulatesInSinglePrecisionInOrder) {
    // Row (1, 1, 1, 0) times column (1, 1e8, -1e8, 0): 1 + 1e8 is 1e8 in single
    // precision, so the sum is 0. Double precision or another order gives 1.
    Mat4 a = Make({1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    // Column 0 of b, read down elements 0, 4, 8 and 12, becomes (1, 1e8, -1e8, 0); the rest of b
    // stays identity.
    Mat4 b = MatIdentity();
    b.m[0] = 1;
    b.m[4] = 1e8f;
    b.m[8] = -1e8f;
    Mat4 r;
    MatMultiply(r, a, b);
    EXPECT_EQ(r.m[0], 0.0f);
    // Pinned product of two general matrices, element by element as computed in float.
    Mat4 p = kOdd * MatRotateZ(0.3f);
    // The reference sums k from 0 to 3 into a float that starts at 0, which is the order the
    // product must follow for a bitwise match.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += kOdd.m[i * 4 + k] * MatRotateZ(0.3f).m[k * 4 + j];
            EXPECT_EQ(p.m[i * 4 + j], sum);
        }
}

// The result must not change when the destination is also the left or the right operand, so no
// input may be overwritten while it is still being read.
TEST(Mat4, MultiplyIntoAnOperand) {
    Mat4 want = kOdd * MatTranslateXY(3, 4);
    Mat4 a = kOdd;
    MatMultiply(a, a, MatTranslateXY(3, 4));
    EXPECT_EQ(a, want);
    Mat4 b = MatTranslateXY(3, 4);
    MatMultiply(b, kOdd, b);
    EXPECT_EQ(b, want);
}

// m[3] adds x into w'; for (1, 4, 6), w' = 2 and the expected result is halved to (0.5, 2, 3).
TEST(Mat4, TransformPointDividesByW) {
    Mat4 persp = MatIdentity();
    persp.m[3] = 1; // w' = x + 1
    Mat4 flat = MatIdentity();
    flat.m[15] = 0; // w' = 0 for every point with x, y, z on the axes' zero
    struct Case {
        const char* name;
        Mat4 m;
        Vec3 p, want;
    } cases[] = {
        {"w' = 1 unchanged",
         kOdd,
         {1, 2, 3},
         {1 * 0.1f + 2 * 1.9f + 3 * 5.5f + 12.25f, 1 * -2.3f + 2 * 0.31f + 3 * 0.013f + -7.125f,
          1 * 3.7f + 2 * -0.77f + 3 * (1.0f / 3) + 0.6f}},
        {"translation", MatTranslate({1, -2, 3}), {1, 1, 1}, {2, -1, 4}},
        {"w' = 2 halves", persp, {1, 4, 6}, {0.5f, 2, 3}},
        {"w' = 0 left undivided", flat, {1, 2, 3}, {1, 2, 3}},
    };
    // A tolerance of a few ulps is used because the expected sums above are evaluated in a
    // different order from the product.
    for (const Case& k : cases) {
        Vec3 got = MatTransformPoint(k.m, k.p);
        EXPECT_FLOAT_EQ(got.x, k.want.x) << k.name;
        EXPECT_FLOAT_EQ(got.y, k.want.y) << k.name;
        EXPECT_FLOAT_EQ(got.z, k.want.z) << k.name;
    }
}

// The translation row (10, 20, 30) has no effect on a vector, so (1, 1, 1) only picks up the scale
// and becomes (2, 3, 1).
TEST(Mat4, TransformVectorIgnoresTranslation) {
    Mat4 m = MatScaleXY(2, 3) * MatTranslate({10, 20, 30});
    EXPECT_EQ(MatTransformVector(m, {1, 1, 1}), (Vec3{2, 3, 1}));
}

// Angles are in radians, and the expected values keep them within [0, 2π). In "z counts in the
// length", (1, 0, 0) maps to (3, 0, 4), which gives length 5 and angle acos(3 / 5). Rotating x by
// π negates y, so 0.5 becomes 2π - 0.5.
TEST(Mat4, TransformPolar) {
    struct Case {
        const char* name;
        Mat4 m;
        float angle, length;
        float want_angle, want_length;
    } cases[] = {
        {"zero length untouched", MatScale(5), 1.25f, 0, 1.25f, 0},
        {"scale by 2 doubles the length", MatScale(2), 0.7f, 3, 0.7f, 6},
        {"upper half keeps acos", MatIdentity(), 2.0f, 1, 2.0f, 1},
        {"lower half measured from 2 pi", MatIdentity(), 4.0f, 1, 4.0f, 1},
        {"mirror in y", MatRotateX(kPi), 0.5f, 2, 6.2831855f - 0.5f, 2},
        {"rotation turns the other way", MatRotateZ(0.25f), 1.0f, 1, 0.75f, 1},
        {"z counts in the length", Make({3, 0, 4, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), 0, 1,
         std::acos(0.6f), 5},
        // A matrix that collapses the direction: no division by zero.
        {"collapsed", MatScale(0), 1.0f, 4, 1.0f, 0},
        {"collapsed by projection", MatScaleXY(0, 1), 0, 4, 0, 0},
    };
    for (const Case& k : cases) {
        float a = k.angle, l = k.length;
        MatTransformPolar(k.m, a, l);
        EXPECT_NEAR(a, k.want_angle, 2e-6f) << k.name;
        EXPECT_NEAR(l, k.want_length, 2e-6f) << k.name;
        EXPECT_FALSE(std::isnan(a) || std::isnan(l)) << k.name;
    }
}

TEST(Mat4, TransformPolarOfTinyVectorsGivesNumbers) {
    // Squares in the subnormal range lose precision, so |v| may come out below
    // |v.x|; the angle must still be a number.
    for (float scale : {1e-19f, 3e-20f, 1e-20f, 7e-21f, 1e-21f, 1e-22f, 1e-30f})
        for (float angle : {0.0f, kPi, 0.001f}) {
            // Each run starts at unit length, so the ideal length equals scale, and the bound of 2
            // * scale allows for the lost precision.
            float a = angle, l = 1;
            MatTransformPolar(MatScale(scale), a, l);
            EXPECT_FALSE(std::isnan(a)) << scale << " " << angle;
            EXPECT_GE(l, 0.0f);
            EXPECT_LE(l, 2 * scale);
        }
}

// Expected values equal v times the mean length of the x, y parts of rows 0 and 1. For example,
// MatScaleXY(2, 4) with v = 10 gives (2 + 4) / 2 * 10 = 30, and withZ with v = 2 gives (3 + 4) / 2
// * 2 = 7.
TEST(Mat4, ScaleValUsesXYPartsOfTheFirstTwoRows) {
    Mat4 withZ = MatScaleXY(3, 4);
    withZ.m[2] = 100; // z part of the first row, ignored
    withZ.m[6] = 100;
    struct Case {
        const char* name;
        Mat4 m;
        float v, want;
    } cases[] = {
        {"identity", MatIdentity(), 7, 7},
        {"uneven scale is averaged", MatScaleXY(2, 4), 10, 30},
        {"rotation keeps lengths", MatScale(2) * MatRotateZ(0.8f), 5, 10},
        {"translation ignored", MatTranslateXY(100, 100), 2, 2},
        {"z ignored", withZ, 2, 7},
        {"mirror counts as length", MatScaleXY(-2, 2), 1, 2},
    };
    for (const Case& k : cases)
        EXPECT_NEAR(k.m.ScaleVal(k.v), k.want, 1e-5f) << k.name;
}

// Halves round away from zero on both signs, and 1e9 checks that a large value still converts
// exactly to int.
TEST(IRound, HalvesAwayFromZero) {
    struct Case {
        double v;
        int want;
    } cases[] = {{2.5, 3},
                 {-2.5, -3},
                 {-2.4, -2},
                 {2.4, 2},
                 {0, 0},
                 {-0.5, -1},
                 {0.5, 1},
                 // v + 0.5 is done in double: in float this would round up to 1.
                 {0.49999997f, 0},
                 {-0.49999997f, 0},
                 {1e9, 1000000000}};
    // Each case stores v as a double, so the float literals widen exactly before IROUND sees them.
    for (const Case& k : cases)
        EXPECT_EQ(IROUND(k.v), k.want) << k.v;
}

} // namespace
