#include "platform/core/PixelMath.h"

#include <gtest/gtest.h>

#include <random>

TEST(PixelMath, MulDiv255IsTheRoundedQuotientForEveryPairOfBytes) {
    for (uint32_t x = 0; x < 256; ++x)
        for (uint32_t y = 0; y < 256; ++y) ASSERT_EQ(MulDiv255(x, y), (2 * x * y + 255) / 510) << x << "*" << y;
}

TEST(PixelMath, ExactDividerMatchesDivisionUpToItsLimit) {
    std::mt19937_64 rng(7);
    // Box areas (odd squares up to the largest the box filter takes), area
    // products of resampling, and divisors big enough for the division fallback.
    const uint64_t divisors[] = {1, 2, 3, 9, 25, 255, 40401, 16769025, 1u << 24, 99991 * 7919ull, 1ull << 40};
    for (uint64_t d : divisors) {
        const uint64_t limit = 255 * d + d / 2;
        const ExactDivider div(d, limit);
        auto check = [&](uint64_t n) { ASSERT_EQ(div(n), n / d) << n << " / " << d; };
        for (uint64_t k = 0; k <= 255 && k * d <= limit; ++k) {
            if (k * d > 0) check(k * d - 1);
            check(k * d);
            if (k * d + d / 2 <= limit) check(k * d + d / 2);
        }
        check(limit);
        for (int i = 0; i < 2000; ++i) check(rng() % (limit + 1));
    }
}

TEST(PixelMath, NarrowDividerIsExactForEveryBoxThatFitsSixteenBits) {
    // Every divisor whose limit 255 d + d / 2 fits 16 bits, among them the box
    // areas of radii 1 to 7 (9 ... 225), which must take the narrow form.
    for (uint32_t d = 2; 255 * d + d / 2 <= 0xFFFF; ++d) {
        const uint32_t limit = 255 * d + d / 2;
        const NarrowDivider div(d, limit);
        if (!div.Ok()) {
            for (uint32_t r = 1; r <= 7; ++r)
                ASSERT_NE(d, (2 * r + 1) * (2 * r + 1)) << "box area " << d;
            continue;
        }
        for (uint32_t n = 0; n <= limit; ++n)
            ASSERT_EQ(div(n), n / d) << n << " / " << d;
    }
    EXPECT_FALSE(NarrowDivider(1, 255).Ok());
    EXPECT_FALSE(NarrowDivider(300, 255 * 300).Ok());
}
