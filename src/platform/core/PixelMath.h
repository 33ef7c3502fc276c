#pragma once

#include <cstdint>

// x * y / 255 rounded to nearest, exact for x, y in 0..255.
inline uint32_t MulDiv255(uint32_t x, uint32_t y) {
    uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// floor(n / d) for 0 <= n <= limit by one multiply and shift; falls back to
// division when the limit is too large for the 64-bit product.
class ExactDivider {
public:
    ExactDivider(uint64_t d, uint64_t limit) : d_(d ? d : 1) {
        // With 2^s > limit * d and m = floor(2^s / d) + 1 the error of n * m / 2^s
        // stays below 1 / d, so the floor is exact; n * m must fit 64 bits.
        s_ = 0;
        while (s_ < 63 && (uint64_t{1} << s_) <= limit * d_) ++s_;
        m_ = (uint64_t{1} << s_) / d_ + 1;
        fast_ = limit < (uint64_t{1} << 31) && d_ < (uint64_t{1} << 31) && s_ < 63 &&
                (limit == 0 || m_ <= UINT64_MAX / limit);
    }
    uint64_t operator()(uint64_t n) const { return fast_ ? (n * m_) >> s_ : n / d_; }

private:
    uint64_t d_;
    uint64_t m_;
    int s_;
    bool fast_;
};
