/*
 * Checks that TruncateTo drops a float's fraction toward zero, gives 0 for NaN, and clamps a value
 * beyond the target type's range to that type's minimum or maximum.
 */
#include "graphics/Truncate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

TEST(TruncateTo, TowardZeroSaturatingAndNaNZero) {
    struct Case {
        float v;
        int32_t i32;
        int64_t i64;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 3e9 and -3e9 fit in int64_t but not in int32_t, so each saturates in the 32-bit column only.
    const Case cases[] = {
        {1.9f, 1, 1},
        {-1.9f, -1, -1},
        {-0.5f, 0, 0},
        {nan, 0, 0},
        {3e9f, INT32_MAX, 3000000000},
        {-3e9f, INT32_MIN, -3000000000},
        {inf, INT32_MAX, INT64_MAX},
        {-1e30f, INT32_MIN, INT64_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TruncateTo<int32_t>(c.v), c.i32) << c.v;
        EXPECT_EQ(TruncateTo<int64_t>(c.v), c.i64) << c.v;
    }
}

} // namespace
