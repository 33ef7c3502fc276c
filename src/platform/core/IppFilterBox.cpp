#include "platform/core/ImagePrims.h"
#include "platform/core/PixelMath.h"

#include <cstring>
#include <emmintrin.h>
#include <new>
#include <vector>

namespace {

inline __m128i Load(const void* p) {
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

// Four window sums, each div(sum) by the narrow multiplier m and shift s, in
// the low byte of its lane.
inline __m128i Divide4(__m128i sums, __m128i m, __m128i s) {
    const __m128i even = _mm_srl_epi64(_mm_mul_epu32(sums, m), s);
    const __m128i odd = _mm_srl_epi64(_mm_mul_epu32(_mm_srli_epi64(sums, 32), m), s);
    return _mm_or_si128(even, _mm_slli_epi64(odd, 32));
}

// The rows of the boxes: out[x] = div(half + c[x] + ... + c[x + mw - 1]) for
// x < width. Each sum is the one before it plus c[x + mw - 1] - c[x - 1]; the
// vector blocks take these differences a register at a time and add them up
// within the lanes, the last sum so far (carry) in every lane. Sums and
// differences wrap in the lanes, which leaves the sums exact because every
// sum fits its lane.

// Sixteen outputs from 32-bit column sums; m and s are the divider's narrow
// multiplier and shift.
struct WideBlock {
    __m128i m, s;
    static __m128i Carry(uint32_t sum) { return _mm_set1_epi32(static_cast<int>(sum)); }
    static uint32_t Sum(__m128i carry) { return static_cast<uint32_t>(_mm_cvtsi128_si32(carry)); }
    __m128i operator()(const uint32_t* c, int mw, __m128i& carry) const {
        __m128i q[4];
        for (int k = 0; k < 4; ++k) {
            const uint32_t* p = c + 4 * k;
            __m128i v = _mm_sub_epi32(Load(p + mw - 1), Load(p - 1));
            v = _mm_add_epi32(v, _mm_slli_si128(v, 4));
            v = _mm_add_epi32(v, _mm_slli_si128(v, 8));
            v = _mm_add_epi32(v, carry);
            carry = _mm_shuffle_epi32(v, 0xFF);
            q[k] = Divide4(v, m, s);
        }
        return _mm_packus_epi16(_mm_packs_epi32(q[0], q[1]), _mm_packs_epi32(q[2], q[3]));
    }
};

// Sixteen outputs from 16-bit column sums, divided by a NarrowDivider's
// multiplier m and shift s.
struct NarrowBlock {
    __m128i m, s;
    static __m128i Carry(uint32_t sum) { return _mm_set1_epi16(static_cast<short>(sum)); }
    static uint32_t Sum(__m128i carry) { return static_cast<uint16_t>(_mm_cvtsi128_si32(carry)); }
    __m128i operator()(const uint16_t* c, int mw, __m128i& carry) const {
        const __m128i d[2] = {_mm_sub_epi16(Load(c + mw - 1), Load(c - 1)),
                              _mm_sub_epi16(Load(c + 8 + mw - 1), Load(c + 7))};
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_or_si128(d[0], d[1]), _mm_setzero_si128())) == 0xFFFF) {
            // Flat: all 16 sums are the last one.
            const __m128i q = _mm_srl_epi16(_mm_mulhi_epu16(carry, m), s);
            return _mm_packus_epi16(q, q);
        }
        __m128i q[2];
        for (int k = 0; k < 2; ++k) {
            __m128i v = d[k];
            v = _mm_add_epi16(v, _mm_slli_si128(v, 2));
            v = _mm_add_epi16(v, _mm_slli_si128(v, 4));
            v = _mm_add_epi16(v, _mm_slli_si128(v, 8));
            v = _mm_add_epi16(v, carry);
            const __m128i top = _mm_shufflehi_epi16(v, 0xFF);
            carry = _mm_unpackhi_epi64(top, top);
            q[k] = _mm_srl_epi16(_mm_mulhi_epu16(v, m), s);
        }
        return _mm_packus_epi16(q[0], q[1]);
    }
};

// One row of boxes; without a block every output is scalar.
template <class Sum, class Div, class Block>
void BoxRow(const Sum* c, int mw, int width, uint32_t half, const Div& div, const Block* block,
            uint8_t* out) {
    uint32_t s = half;
    for (int i = 0; i < mw; ++i)
        s += c[i];
    out[0] = static_cast<uint8_t>(div(s));
    int x = 1;
    if (block) {
        __m128i carry = Block::Carry(s);
        for (; x + 16 <= width; x += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), (*block)(c + x, mw, carry));
        s = Block::Sum(carry);
    }
    for (; x < width; ++x) {
        s = static_cast<Sum>(s + c[x + mw - 1] - c[x - 1]);
        out[x] = static_cast<uint8_t>(div(s));
    }
}

// Moves the column sums c down a row: row in comes in, row out goes out.
// Sixteen columns whose bytes in and out are the same keep their sums.
template <class Sum> void Slide(Sum* c, const uint8_t* in, const uint8_t* out, size_t n) {
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(Load(in + i), Load(out + i))) == 0xFFFF) continue;
        for (size_t k = i; k < i + 16; ++k)
            c[k] = static_cast<Sum>(c[k] + in[k] - out[k]);
    }
    for (; i < n; ++i)
        c[i] = static_cast<Sum>(c[i] + in[i] - out[i]);
}

// Running box sums: column sums over the mask's rows are kept for every
// column the row of boxes touches and moved down by one row in and one row
// out; each output row is then a running sum along those columns. Both passes
// walk rows in memory order, and the cost per pixel is the same for every
// mask.
template <class Sum, class Row>
IppStatus Sums(const uint8_t* src, intptr_t sstep, uint8_t* dst, intptr_t dstep, IppiSize roi, IppiSize mask,
               IppiPoint anchor, bool inPlace, const Row& row) {
    const size_t span = static_cast<size_t>(roi.width) + mask.width - 1; // columns read for one row
    std::vector<Sum> cols;
    std::vector<uint8_t> saved; // in place: original rows already overwritten
    try {
        cols.assign(span, 0);
        if (inPlace) saved.resize(span * static_cast<size_t>(mask.height));
    } catch (const std::bad_alloc&) {
        return ippStsMemAllocErr;
    }
    // Row k of the source (relative to the region), first column read.
    auto srcRow = [&](int k) -> const uint8_t* { return src + k * sstep - anchor.x; };
    int written = -1; // last region row already overwritten (in place)
    auto original = [&](int k) -> const uint8_t* {
        if (inPlace && k >= 0 && k <= written) return saved.data() + static_cast<size_t>(k % mask.height) * span;
        return srcRow(k);
    };
    Sum* c = cols.data();
    for (int k = -anchor.y; k < mask.height - anchor.y; ++k) {
        const uint8_t* r = srcRow(k);
        for (size_t i = 0; i < span; ++i)
            c[i] = static_cast<Sum>(c[i] + r[i]);
    }
    for (int y = 0; y < roi.height; ++y) {
        if (inPlace) {
            std::memcpy(saved.data() + static_cast<size_t>(y % mask.height) * span, srcRow(y), span);
            written = y;
        }
        row(c, dst + y * dstep);
        if (y + 1 == roi.height) break;
        Slide(c, srcRow(y + 1 - anchor.y + mask.height - 1), original(y - anchor.y), span);
    }
    return ippStsNoErr;
}

IppStatus Box(const uint8_t* src, intptr_t sstep, uint8_t* dst, intptr_t dstep, IppiSize roi, IppiSize mask,
              IppiPoint anchor, bool inPlace) {
    if (roi.width <= 0 || roi.height <= 0) return ippStsSizeErr;
    if (mask.width <= 0 || mask.height <= 0) return ippStsMaskSizeErr;
    if (anchor.x < 0 || anchor.y < 0 || anchor.x >= mask.width || anchor.y >= mask.height)
        return ippStsAnchorErr;
    const uint64_t area = static_cast<uint64_t>(mask.width) * static_cast<uint64_t>(mask.height);
    if (area > (uint64_t{1} << 24)) return ippStsMaskSizeErr; // window sums stay within 32 bits
    const uint64_t limit = 255 * area + area / 2;
    const uint32_t half = static_cast<uint32_t>(area / 2);
    if (limit <= 0xFFFF) {
        const NarrowDivider div(static_cast<uint32_t>(area), static_cast<uint32_t>(limit));
        if (div.Ok()) {
            const NarrowBlock block{_mm_set1_epi16(static_cast<short>(div.Multiplier())),
                                    _mm_cvtsi32_si128(div.Shift())};
            return Sums<uint16_t>(src, sstep, dst, dstep, roi, mask, anchor, inPlace,
                                  [&](const uint16_t* c, uint8_t* out) {
                                      BoxRow(c, mask.width, roi.width, half, div, &block, out);
                                  });
        }
    }
    const ExactDivider div(area, limit);
    uint32_t m = 0;
    int shift = 0;
    const bool narrow = div.Narrow(m, shift);
    const WideBlock block{_mm_set1_epi32(static_cast<int>(m)), _mm_cvtsi32_si128(shift)};
    return Sums<uint32_t>(src, sstep, dst, dstep, roi, mask, anchor, inPlace,
                          [&](const uint32_t* c, uint8_t* out) {
                              BoxRow(c, mask.width, roi.width, half, div, narrow ? &block : nullptr, out);
                          });
}

} // namespace

IppStatus ippiFilterBox_8u_C1R(const Ipp8u* pSrc, int srcStep, Ipp8u* pDst, int dstStep, IppiSize roi,
                               IppiSize mask, IppiPoint anchor) {
    if (!pSrc || !pDst) return ippStsNullPtrErr;
    if (srcStep < roi.width || dstStep < roi.width) return ippStsStepErr;
    return Box(pSrc, srcStep, pDst, dstStep, roi, mask, anchor, false);
}

IppStatus ippiFilterBox_8u_C1IR(Ipp8u* p, int step, IppiSize roi, IppiSize mask, IppiPoint anchor) {
    if (!p) return ippStsNullPtrErr;
    if (step < roi.width) return ippStsStepErr;
    return Box(p, step, p, step, roi, mask, anchor, true);
}
