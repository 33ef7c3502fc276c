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
    // The multiplier and shift of the fast form when the multiplier fits 32
    // bits (so n * m of a 32-bit n fits a 64-bit lane); false otherwise.
    bool Narrow(uint32_t& m, int& s) const {
        if (!fast_ || m_ > UINT32_MAX) return false;
        m = static_cast<uint32_t>(m_);
        s = s_;
        return true;
    }

private:
    uint64_t d_;
    uint64_t m_;
    int s_;
    bool fast_;
};

// floor(n / d) for 0 <= n <= limit < 2^16 as ((n * m) >> 16) >> k with m
// below 2^16: the high half of a 16-bit product, then a shift. m is
// ceil(2^(16 + k) / d) for the largest k that keeps it below 2^16; with
// e = m d - 2^(16 + k), n e < 2^(16 + k) bounds the error of n m / 2^(16 + k)
// below 1 / d, so the floor is exact. Ok() is false when no m serves.
class NarrowDivider {
  public:
    NarrowDivider(uint32_t d, uint32_t limit) {
        if (d < 2 || limit > 0xFFFF) return;
        for (int k = 15; k >= 0; --k) {
            const uint64_t p = uint64_t{1} << (16 + k);
            const uint64_t m = (p + d - 1) / d;
            if (m > 0xFFFF) continue;
            if (uint64_t{limit} * (m * d - p) >= p) return;
            m_ = static_cast<uint16_t>(m);
            k_ = k;
            ok_ = true;
            return;
        }
    }
    bool Ok() const { return ok_; }
    uint16_t Multiplier() const { return m_; }
    int Shift() const { return k_; }
    uint32_t operator()(uint32_t n) const { return ((n * m_) >> 16) >> k_; }

  private:
    uint16_t m_ = 0;
    int k_ = 0;
    bool ok_ = false;
};
