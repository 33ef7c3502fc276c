#include "platform/core/MulDiv.h"

#include <gtest/gtest.h>

#include <climits>

TEST(MulDiv, RoundsHalvesAwayFromZeroAndFailsOutsideRange) {
    struct Case {
        int a, b, c, want;
    } cases[] = {
        {4000, 3000, 10000000, 1}, // 1.2
        {3000, 3000, 10000000, 1}, // 0.9
        {2000, 2000, 10000000, 0}, // 0.4
        {1000, 1000, 2000000, 1},  // exactly one half
        {999, 1000, 2000000, 0},   // just below one half
        {-1000, 1000, 2000000, -1},
        {1000, 1000, -2000000, -1},
        {-1000, -1000, -2000000, -1},
        {7, 1, 2, 4},
        {-7, 1, 2, -4},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, // the 64-bit product keeps it exact
        {INT_MAX, 2, 1, -1},                  // overflow
        {5, 5, 0, -1},                        // division by zero
    };
    for (const auto& t : cases)
        EXPECT_EQ(MulDiv(t.a, t.b, t.c), t.want) << t.a << " * " << t.b << " / " << t.c;
}
