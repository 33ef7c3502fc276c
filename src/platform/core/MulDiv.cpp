/*
 * Divides magnitudes with half the divisor added, then restores the sign, which rounds halves away
 * from zero.
 */
#include "platform/core/MulDiv.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    int64_t p = static_cast<int64_t>(a) * b;
    int64_t d = c;
    bool negative = (p < 0) != (d < 0);
    // |p| <= 2^62 and |d| <= 2^31: the sum below cannot overflow.
    int64_t q = (std::llabs(p) + std::llabs(d) / 2) / std::llabs(d);
    if (negative) q = -q;
    // The lower bound also rejects INT_MIN.
    if (q > std::numeric_limits<int>::max() || q < -std::numeric_limits<int>::max()) return -1;
    return static_cast<int>(q);
}
