/*
 * Checks the Ipp-named image primitives against plain reference arithmetic. The primitives are
 * premultiplied alpha compositing with five operators, premultiplying, a colour matrix, box
 * filtering, area-averaging reduction and cubic affine warping. Inputs come from seeded noise so
 * runs repeat. Sizes and patterns are chosen to reach vector and scalar paths, in-place and
 * separate outputs, and sums near their bit limits. Error statuses are checked for bad sizes,
 * anchors, masks, arguments and matrices. For box filtering and warping the tests also check that
 * a refused call leaves the output as it was.
 */
#include "platform/core/ImagePrims.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// A fixed seed makes every run draw the same bytes, so a failure repeats.
std::vector<uint8_t> Noise(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(rng());
    return v;
}

// Premultiplied random pixels, with fully transparent and opaque ones mixed in.
std::vector<uint8_t> PremulNoise(size_t pixels, uint32_t seed) {
    // A quarter of the pixels are transparent, a quarter opaque, and the rest have random alpha.
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(pixels * 4);
    for (size_t i = 0; i < pixels; ++i) {
        const uint32_t k = rng() % 4;
        const uint8_t a = k == 0 ? 0 : k == 1 ? 255 : static_cast<uint8_t>(rng());
        // Colours drawn in 0..a keep each pixel validly premultiplied; a transparent pixel is all
        // zero.
        for (int c = 0; c < 3; ++c) v[4 * i + c] = a ? static_cast<uint8_t>(rng() % (a + 1)) : 0;
        v[4 * i + 3] = a;
    }
    return v;
}

// x * y / 255 rounded (no product of bytes lies exactly halfway).
int Mul(int x, int y) { return (2 * x * y + 255) / 510; }

} // namespace

TEST(AlphaComp, EveryTypeMatchesItsFormula) {
    struct Case {
        IppiAlphaType type;
        int (*f)(int a, int aA, int b, int bA);
    };
    // Each formula is applied to all four channels, alpha included, so Over's alpha is aA +
    // Mul(bA, 255 - aA). Mul rounds: Mul(128, 128) = 33023 / 510 = 64, since 16384 / 255 = 64.25.
    const Case cases[] = {
        {ippAlphaOverPremul, [](int a, int aA, int b, int) { return std::min(a + Mul(b, 255 - aA), 255); }},
        {ippAlphaInPremul, [](int a, int, int, int bA) { return Mul(a, bA); }},
        {ippAlphaOutPremul, [](int a, int, int, int bA) { return Mul(a, 255 - bA); }},
        {ippAlphaATopPremul,
         [](int a, int aA, int b, int bA) { return std::min((2 * (a * bA + b * (255 - aA)) + 255) / 510, 255); }},
        {ippAlphaPlusPremul, [](int a, int, int b, int) { return std::min(a + b, 255); }},
    };
    // Odd width: vector body and scalar tail. The first operand has groups of
    // four opaque and four transparent pixels among mixed ones; the result
    // goes apart and into the second operand itself.
    const int w = 23, h = 3;
    auto A = PremulNoise(w * h, 1);
    const auto B = PremulNoise(w * h, 2);
    for (int i = 0; i < w * h; ++i) {
        // Pixels fall in runs of four along a row, shifted by one group per row, cycling opaque,
        // transparent and mixed. Forcing alpha to 255 still leaves every colour at most its alpha.
        const int group = (i % w / 4 + i / w) % 3;
        if (group == 0) A[4 * i + 3] = 255;
        if (group == 1) std::memset(&A[4 * i], 0, 4);
    }
    for (const Case& c : cases)
        for (bool inPlace : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.type << (inPlace ? " in place" : " apart"));
            // In place, the destination starts as a copy of B and is also the second operand.
            // Apart, it is filled with 0xCD so any byte left unwritten shows.
            std::vector<uint8_t> d = inPlace ? B : std::vector<uint8_t>(w * h * 4, 0xCD);
            const uint8_t* b = inPlace ? d.data() : B.data();
            ASSERT_EQ(ippiAlphaComp_8u_AC4R(A.data(), w * 4, b, w * 4, d.data(), w * 4, {w, h}, c.type),
                      ippStsNoErr);
            for (int i = 0; i < w * h; ++i)
                for (int ch = 0; ch < 4; ++ch)
                    ASSERT_EQ(d[4 * i + ch], c.f(A[4 * i + ch], A[4 * i + 3], B[4 * i + ch], B[4 * i + 3]))
                        << "pixel " << i << " channel " << ch;
            // For the alpha channel a = aA, and the ATop formula gives (2 * 255 * bA + 255) / 510
            // = bA exactly.
            if (c.type == ippAlphaATopPremul) {
                for (int i = 0; i < w * h; ++i)
                    EXPECT_EQ(d[4 * i + 3], B[4 * i + 3]); // atop keeps b's alpha
            }
        }
    std::vector<uint8_t> d(4);
    // A type value outside the listed ones gives a bad-argument status, and a null source gives a
    // null-pointer status.
    EXPECT_EQ(ippiAlphaComp_8u_AC4R(A.data(), 4, B.data(), 4, d.data(), 4, {1, 1}, IppiAlphaType(10)),
              ippStsBadArgErr);
    EXPECT_EQ(ippiAlphaComp_8u_AC4R(nullptr, 4, B.data(), 4, d.data(), 4, {1, 1}, ippAlphaOverPremul),
              ippStsNullPtrErr);
}

TEST(AlphaPremul, MultipliesColoursByAlpha) {
    uint8_t px[] = {255, 128, 0, 255, 255, 128, 1, 128, 200, 100, 50, 0};
    ASSERT_EQ(ippiAlphaPremul_8u_AC4IR(px, 4, {3, 1}), ippStsNoErr);
    // 128 * 128 / 255 = 64.25 gives 64, and 1 * 128 / 255 = 0.502 gives 1. Alpha 0 clears the
    // colours, and every alpha is kept.
    const uint8_t want[] = {255, 128, 0, 255, 128, 64, 1, 128, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(px, want, sizeof px));
}

TEST(ColorTwist, AppliesTheMatrixAndCopiesAlpha) {
    // Each row gives one output channel as a weighted sum of the source channels plus the last
    // column: out0 = c2, out1 = c1 + 10.5, out2 = 2 * c0 - 300.
    const Ipp32f swap[3][4] = {{0, 0, 1, 0}, {0, 1, 0, 10.5f}, {2, 0, 0, -300}};
    const uint8_t src[] = {10, 20, 30, 40, 200, 250, 100, 7};
    uint8_t dst[8];
    // First pixel: 30, 20 + 10.5 = 30.5 giving 31, and 20 - 300 clamped to 0. Second pixel: 100,
    // 260.5 clamped to 255, and 400 - 300 = 100. Alphas 40 and 7 are copied.
    ASSERT_EQ(ippiColorTwist32f_8u_AC4R(src, 8, dst, 8, {2, 1}, swap), ippStsNoErr);
    const uint8_t want[] = {30, 31, 0, 40, 100, 255, 100, 7}; // 20 + 10.5 rounds up; saturation both ways
    EXPECT_EQ(0, std::memcmp(dst, want, sizeof dst));
}

namespace {

// The rounded mean over the full (2r + 1) square, for pixels whose window fits. Border pixels are
// copied unchanged, matching what the filter leaves outside its region.
std::vector<uint8_t> NaiveBox(const std::vector<uint8_t>& img, int w, int h, int r) {
    std::vector<uint8_t> out = img;
    const int n = (2 * r + 1) * (2 * r + 1);
    for (int y = r; y < h - r; ++y)
        for (int x = r; x < w - r; ++x) {
            int s = 0;
            for (int j = -r; j <= r; ++j)
                for (int i = -r; i <= r; ++i) s += img[(y + j) * w + x + i];
            out[y * w + x] = static_cast<uint8_t>((s + n / 2) / n);
        }
    return out;
}

} // namespace

TEST(FilterBox, MatchesTheNaiveMeanOutOfPlaceAndInPlace) {
    // Radii 1 to 7 keep their sums in 16 bits, larger ones take 32; rows of
    // 16 and more go through the vector forms, the rest of a row the scalar.
    // Noise, and flat blocks of 0, 255 and 77 among noisy ones: runs of
    // columns whose sums do not change, and rows that do not change them.
    const int w = 97, h = 53;
    const auto noise = Noise(w * h, 3);
    std::vector<uint8_t> blocks = noise;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Blocks of 29 by 17 cycle 0, 255, 77 and noise, shifting one step per block row.
            const int kind = (x / 29 + y / 17) % 4;
            if (kind < 3) blocks[y * w + x] = kind == 0 ? 0 : kind == 1 ? 255 : 77;
        }
    const std::vector<uint8_t>* images[] = {&noise, &blocks};
    for (const auto* img : images)
        for (int r : {0, 1, 2, 5, 7, 8, 20, 23}) {
            SCOPED_TRACE(testing::Message() << (img == &noise ? "noise" : "blocks") << " r " << r);
            const auto want = NaiveBox(*img, w, h, r);
            // The region is the interior where the window fits; both pointers start at (r, r), and
            // the anchor sits at the mask centre. For r = 23 the region is 51 by 7.
            const IppiSize roi = {w - 2 * r, h - 2 * r}, mask = {2 * r + 1, 2 * r + 1};
            std::vector<uint8_t> out = *img;
            ASSERT_EQ(ippiFilterBox_8u_C1R(img->data() + r * w + r, w, out.data() + r * w + r, w, roi, mask,
                                           {r, r}),
                      ippStsNoErr);
            EXPECT_EQ(out, want);
            std::vector<uint8_t> inplace = *img;
            // In place must give the same result, so pixels already written may not feed later
            // sums.
            ASSERT_EQ(ippiFilterBox_8u_C1IR(inplace.data() + r * w + r, w, roi, mask, {r, r}), ippStsNoErr);
            EXPECT_EQ(inplace, want);
        }
}

TEST(FilterBox, RadiusTooLargeForTheImageIsRefused) {
    // The caller's region w - 2r is then not positive: nothing is written.
    std::vector<uint8_t> img = Noise(10 * 10, 4), copy = img;
    const int r = 6;
    // 10 - 2 * 6 = -2 in each direction.
    EXPECT_EQ(ippiFilterBox_8u_C1IR(img.data(), 10, {10 - 2 * r, 10 - 2 * r}, {13, 13}, {r, r}), ippStsSizeErr);
    EXPECT_EQ(img, copy);
    // Anchor x 3 lies outside a mask 3 wide, whose columns are 0..2.
    EXPECT_EQ(ippiFilterBox_8u_C1IR(img.data(), 10, {2, 2}, {3, 3}, {3, 1}), ippStsAnchorErr);
    // A mask 0 wide.
    EXPECT_EQ(ippiFilterBox_8u_C1IR(img.data(), 10, {2, 2}, {0, 3}, {0, 1}), ippStsMaskSizeErr);
}

TEST(FilterBox, ConstantImageStaysConstantAtTheLargestValues) {
    // A square of 255 sums to (2r + 1)^2 * 255: 57375 for r = 7 still fits in 16 bits, 73695 for r
    // = 8 does not. The radii therefore sit on both sides of the switch, and an overflow would
    // show as a value below 255.
    for (int r : {1, 7, 8, 15}) {
        SCOPED_TRACE(r);
        // The 40 by 40 region has a margin of r pixels of 255 around it, so every window is full.
        const int w = 40 + 2 * r;
        std::vector<uint8_t> img(w * w, 255);
        ASSERT_EQ(ippiFilterBox_8u_C1IR(img.data() + r * w + r, w, {40, 40}, {2 * r + 1, 2 * r + 1}, {r, r}),
                  ippStsNoErr);
        for (uint8_t v : img)
            ASSERT_EQ(v, 255);
    }
}

TEST(SuperSampling, AveragesCoveredAreas) {
    struct Case {
        IppiSize src, dst;
    };
    // Exact halving, fractional factors, no change, the whole image to one pixel, and shrinking
    // one axis only.
    const Case cases[] = {{{8, 6}, {4, 3}}, {{7, 5}, {3, 2}}, {{9, 9}, {9, 9}}, {{10, 4}, {1, 1}}, {{5, 7}, {2, 7}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.src.width << "x" << c.src.height << " -> " << c.dst.width << "x"
                                        << c.dst.height);
        const auto src = Noise(c.src.width * c.src.height * 4, 5);
        int bsz = 0;
        // The scratch size in bytes for these sizes and 4 channels; tmp is allocated to it.
        ASSERT_EQ(ippiSuperSamplingGetBufSize(c.src, c.dst, 4, &bsz), ippStsNoErr);
        std::vector<uint8_t> tmp(bsz), dst(c.dst.width * c.dst.height * 4);
        ASSERT_EQ(ippiSuperSampling_8u_C4R(src.data(), c.src.width * 4, c.src, dst.data(), c.dst.width * 4, c.dst,
                                           tmp.data()),
                  ippStsNoErr);
        // Reference: weights are overlaps in units of 1 / (dst size), in doubles.
        const double sx = double(c.src.width) / c.dst.width, sy = double(c.src.height) / c.dst.height;
        for (int Y = 0; Y < c.dst.height; ++Y)
            for (int X = 0; X < c.dst.width; ++X)
                for (int ch = 0; ch < 4; ++ch) {
                    double sum = 0;
                    for (int y = 0; y < c.src.height; ++y)
                        for (int x = 0; x < c.src.width; ++x) {
                            // Destination column X covers the source span [X * sx, (X + 1) * sx),
                            // and ox is the part of pixel [x, x + 1) inside it. For 7 to 3, sx =
                            // 2.33, so X = 1 takes 0.67 of x = 2, all of x = 3 and 0.67 of x = 4.
                            const double ox = std::max(0.0, std::min(x + 1.0, (X + 1) * sx) - std::max(x + 0.0, X * sx));
                            const double oy = std::max(0.0, std::min(y + 1.0, (Y + 1) * sy) - std::max(y + 0.0, Y * sy));
                            sum += ox * oy * src[(y * c.src.width + x) * 4 + ch];
                        }
                    // The overlaps for one destination pixel add up to sx * sy, so this is the
                    // area mean; the tolerance allows rounding to the nearest byte.
                    const double mean = sum / (sx * sy);
                    EXPECT_NEAR(dst[(Y * c.dst.width + X) * 4 + ch], mean, 0.5 + 1e-9);
                }
    }
}

TEST(SuperSampling, HalvingIsTheRoundedMeanOfFour) {
    const uint8_t src[] = {0, 10, 255, 1, 1, 20, 255, 2, 3, 30, 255, 2, 0, 41, 255, 2}; // 2x2 pixels
    uint8_t dst[4];
    int bsz = 0;
    ASSERT_EQ(ippiSuperSamplingGetBufSize({2, 2}, {1, 1}, 4, &bsz), ippStsNoErr);
    std::vector<uint8_t> tmp(bsz);
    ASSERT_EQ(ippiSuperSampling_8u_C4R(src, 8, {2, 2}, dst, 4, {1, 1}, tmp.data()), ippStsNoErr);
    EXPECT_EQ(dst[0], 1);   // 4 / 4
    EXPECT_EQ(dst[1], 25);  // 101 / 4 = 25.25
    EXPECT_EQ(dst[2], 255);
    EXPECT_EQ(dst[3], 2);   // 7 / 4 = 1.75
}

TEST(SuperSampling, RefusesEnlarging) {
    int bsz = 0;
    // Widening 4 to 5 is refused as a resize factor, a zero width as a size error, and three
    // channels as a bad argument.
    EXPECT_EQ(ippiSuperSamplingGetBufSize({4, 4}, {5, 4}, 4, &bsz), ippStsResizeFactorErr);
    EXPECT_EQ(ippiSuperSamplingGetBufSize({4, 4}, {0, 4}, 4, &bsz), ippStsSizeErr);
    EXPECT_EQ(ippiSuperSamplingGetBufSize({4, 4}, {2, 2}, 3, &bsz), ippStsBadArgErr);
}

namespace {

// A premultiplied noise source and a destination filled with 0x11, so a pixel the warp did not
// write reads 0x11111111.
struct Warp {
    int sw, sh, dw, dh;
    std::vector<uint8_t> src, dst;
    Warp(int sw_, int sh_, int dw_, int dh_)
        : sw(sw_), sh(sh_), dw(dw_), dh(dh_), src(PremulNoise(sw_ * sh_, 6)), dst(dw_ * dh_ * 4, 0x11) {}
    IppStatus Run(const double c[2][3]) {
        // Warps the whole source rectangle onto the whole destination with cubic interpolation.
        return ippiWarpAffine_8u_C4R(src.data(), {sw, sh}, sw * 4, {0, 0, sw, sh}, dst.data(), dw * 4,
                                     {0, 0, dw, dh}, c, IPPI_INTER_CUBIC);
    }
    // The pixel's four bytes taken as one 32-bit word in memory order.
    uint32_t D(int x, int y) const {
        uint32_t v;
        std::memcpy(&v, &dst[(y * dw + x) * 4], 4);
        return v;
    }
    uint32_t S(int x, int y) const {
        uint32_t v;
        std::memcpy(&v, &src[(y * sw + x) * 4], 4);
        return v;
    }
};

} // namespace

TEST(WarpAffine, IdentityAndWholeTranslationsCopyExactly) {
    for (auto [tx, ty] : {std::pair{0, 0}, {3, 2}, {-2, 4}}) {
        SCOPED_TRACE(testing::Message() << tx << "," << ty);
        Warp w(9, 7, 12, 12);
        // The matrix maps source to destination: pixel (x, y) must equal source (x - tx, y - ty),
        // and pixels with no source stay 0x11.
        const double c[2][3] = {{1, 0, double(tx)}, {0, 1, double(ty)}};
        ASSERT_EQ(w.Run(c), ippStsNoErr);
        for (int y = 0; y < w.dh; ++y)
            for (int x = 0; x < w.dw; ++x) {
                const int sx = x - tx, sy = y - ty;
                if (sx >= 0 && sy >= 0 && sx < w.sw && sy < w.sh)
                    ASSERT_EQ(w.D(x, y), w.S(sx, sy)) << x << "," << y;
                else
                    ASSERT_EQ(w.D(x, y), 0x11111111u) << "uncovered pixel changed at " << x << "," << y;
            }
    }
}

TEST(WarpAffine, SingularMatrixDrawsNothing) {
    Warp w(5, 5, 8, 8);
    const auto before = w.dst;
    // The rows are in proportion, so the determinant is 1 * 4 - 2 * 2 = 0.
    const double flat[2][3] = {{1, 2, 0}, {2, 4, 0}};
    EXPECT_EQ(w.Run(flat), ippStsCoeffErr);
    const double nan[2][3] = {{NAN, 0, 0}, {0, 1, 0}};
    EXPECT_EQ(w.Run(nan), ippStsCoeffErr);
    // Neither refused call touched the destination.
    EXPECT_EQ(w.dst, before);
}

TEST(WarpAffine, ScaledColoursStayWithinAlpha) {
    // Cubic overshoot on hard edges must not leave premultiplied colours above alpha.
    Warp w(16, 16, 40, 40);
    // Determinant 2.3 * 2.1 + 0.4 * 0.3 = 4.95, so the 256 source pixels spread over about 1267
    // destination pixels, well above the 768 required.
    const double c[2][3] = {{2.3, 0.4, 1.7}, {-0.3, 2.1, 5.2}};
    ASSERT_EQ(w.Run(c), ippStsNoErr);
    int changed = 0;
    for (int i = 0; i < w.dw * w.dh; ++i) {
        const uint8_t* p = &w.dst[4 * i];
        if (std::memcmp(p, "\x11\x11\x11\x11", 4) != 0) ++changed;
        // Every pixel must keep each colour at most its alpha; untouched 0x11 pixels pass as well.
        for (int ch = 0; ch < 3; ++ch) ASSERT_LE(p[ch], p[3]);
    }
    EXPECT_GT(changed, 16 * 16 * 3); // area grows by det ~ 4.95
    // A half-pixel shift of a constant image keeps the constant inside.
    Warp k(6, 6, 8, 8);
    // Every source pixel becomes 40, 50, 60 with alpha 200.
    for (size_t i = 0; i < k.src.size(); i += 4) k.src[i] = 40, k.src[i + 1] = 50, k.src[i + 2] = 60, k.src[i + 3] = 200;
    const double half[2][3] = {{1, 0, 0.5}, {0, 1, 0.5}};
    ASSERT_EQ(k.Run(half), ippStsNoErr);
    // (3, 3) samples (2.5, 2.5) with all taps inside, and the weights add up to one, so the bytes
    // 40, 50, 60, 200 come back; read low byte first they are 0xC83C3228.
    EXPECT_EQ(k.D(3, 3), 0xC83C3228u);
    EXPECT_EQ(k.D(0, 0), 0x11111111u); // maps to (-0.5, -0.5): outside the source
}

TEST(WarpAffine, HalfPixelShiftWeighsTheSixteenTaps) {
    // At phase one half the cubic weights are -1/16, 9/16, 9/16, -1/16 on
    // both axes (-128, 1152, 1152, -128 of 2048): every pixel whose taps lie
    // inside the source is their exact weighted sum, rounded.
    Warp w(12, 10, 12, 10);
    const double half[2][3] = {{1, 0, 0.5}, {0, 1, 0.5}};
    ASSERT_EQ(w.Run(half), ippStsNoErr);
    // The weights sum to 2048, and a tap's weight is the product of two of them, scaled by 2048^2
    // = 2^22.
    const int wt[4] = {-128, 1152, 1152, -128};
    // y from 2 to sh - 2 keeps taps y - 2 .. y + 1 inside rows 0 .. sh - 1, and likewise for x.
    for (int y = 2; y <= w.sh - 2; ++y)
        for (int x = 2; x <= w.sw - 2; ++x) {
            // (x, y) samples the source at (x - 0.5, y - 0.5): taps x-2 .. x+1.
            int32_t v[4];
            for (int ch = 0; ch < 4; ++ch) {
                int64_t acc = 0;
                for (int j = 0; j < 4; ++j)
                    for (int i = 0; i < 4; ++i)
                        acc += int64_t{wt[j]} * wt[i] * w.src[((y - 2 + j) * w.sw + x - 2 + i) * 4 + ch];
                // Adding 2^21 before the shift by 22 rounds to nearest; the result is then clamped
                // to a byte.
                v[ch] = static_cast<int32_t>(std::clamp<int64_t>((acc + (1 << 21)) >> 22, 0, 255));
            }
            // Colours are capped at alpha, the rule ScaledColoursStayWithinAlpha checks.
            for (int ch = 0; ch < 3; ++ch) v[ch] = std::min(v[ch], v[3]);
            // Built low byte first, the same order D reads.
            const uint32_t want = uint32_t(v[0]) | uint32_t(v[1]) << 8 | uint32_t(v[2]) << 16 | uint32_t(v[3]) << 24;
            ASSERT_EQ(w.D(x, y), want) << x << "," << y;
        }
}
