/*
 * Carries out the premultiplied composition and premultiplication declared with the image
 * primitives. ippiAlphaComp_8u_AC4R checks its arguments and picks an operator struct by
 * composition type; Compose walks the rows, and Row takes eight pixels, then four, with SSE2, and
 * finishes the last zero to three scalar. Each operator gives a vector form and a per-pixel form
 * that round alike. Over into its own second operand takes a path that can skip reading the
 * destination.
 */
#include "platform/core/ImagePrims.h"
#include "platform/core/PixelMath.h"

#include <algorithm>
#include <emmintrin.h>
#include <type_traits>

namespace {

// Four premultiplied pixels at a time; products in 16-bit lanes, two pixels
// a half. t / 255 rounded is ((t + 128) * 257) >> 16, which is the
// (t + 128 + ((t + 128) >> 8)) >> 8 of the scalar form.
inline __m128i Lo(__m128i x) { return _mm_unpacklo_epi8(x, _mm_setzero_si128()); }
inline __m128i Hi(__m128i x) { return _mm_unpackhi_epi8(x, _mm_setzero_si128()); }
// Adds 128 with saturation, then keeps the high half of the product with 257. For t = 32640 (255 x
// 128): 32768 x 257 >> 16 = 128, as the scalar form gives.
inline __m128i Div255(__m128i t) {
    return _mm_mulhi_epu16(_mm_adds_epu16(t, _mm_set1_epi16(0x80)), _mm_set1_epi16(0x0101));
}
// Copies lane 3 of each group of four 16-bit lanes over the group, so every channel lane of a
// pixel holds that pixel's alpha.
inline __m128i AlphaOf(__m128i px16) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, 0xFF), 0xFF); }
// For lanes in 0..255, xor with 0xFF is 255 minus the lane.
inline __m128i Inverse(__m128i a16) { return _mm_xor_si128(a16, _mm_set1_epi16(0xFF)); }
// A product of two bytes is at most 65025, so the low 16 bits hold it whole.
inline __m128i Mul(__m128i x16, __m128i f16) { return Div255(_mm_mullo_epi16(x16, f16)); }
inline int AlphaMask(__m128i x, int32_t value) { // bit i set when pixel i has this alpha
    // Pixels are B, G, R, A in memory, so a 32-bit lane shifted right by 24 leaves the alpha; the
    // movemask answers 0xF when all four pixels match.
    const __m128i a = _mm_srli_epi32(x, 24);
    return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, _mm_set1_epi32(value))));
}
inline bool AllZero(__m128i x) { return _mm_movemask_epi8(_mm_cmpeq_epi32(x, _mm_setzero_si128())) == 0xFFFF; }

inline uint32_t Load(const uint8_t* p) {
    uint32_t v;
    __builtin_memcpy(&v, p, 4);
    return v;
}
inline void Store(uint8_t* p, uint32_t v) { __builtin_memcpy(p, &v, 4); }

// The clamp matters for ATop's sum saturated at 65535, which the unclamped form would turn into
// 257.
inline uint32_t Div255(uint32_t t) { return std::min<uint32_t>((t + 128 + ((t + 128) >> 8)) >> 8, 255); }
inline uint32_t ScalePx(uint32_t x, uint32_t f) {
    uint32_t r = 0;
    // All four bytes are scaled, alpha included.
    for (int s = 0; s < 32; s += 8) r |= MulDiv255((x >> s) & 0xFF, f) << s;
    return r;
}
inline uint32_t AddSat(uint32_t a, uint32_t b) {
    uint32_t r = 0;
    for (int s = 0; s < 32; s += 8) r |= std::min<uint32_t>(((a >> s) & 0xFF) + ((b >> s) & 0xFF), 255) << s;
    return r;
}

// One row of the composition; Op supplies the vector and the scalar forms.
template <class Op> void Row(const uint8_t* a, const uint8_t* b, uint8_t* d, int n) {
    int i = 0;
    // Each step loads both four-pixel halves of a and b before storing, so d may be the same
    // memory as a or b. For n = 13, one eight-step, one four-step and one scalar pixel run.
    for (; i + 8 <= n; i += 8) {
        const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 4 * i));
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 4 * i));
        const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 4 * i + 16));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 4 * i + 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), Op::Vec(a0, b0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i + 16), Op::Vec(a1, b1));
    }
    for (; i + 4 <= n; i += 4) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 4 * i));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 4 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), Op::Vec(va, vb));
    }
    for (; i < n; ++i) Store(d + 4 * i, Op::Px(Load(a + 4 * i), Load(b + 4 * i)));
}

struct Over { // a + b (255 - alpha a) / 255
    static __m128i Vec(__m128i a, __m128i b) {
        // Four opaque pixels of a hide b entirely, and four all-zero pixels of a add nothing, so
        // both cases skip the products.
        if (AlphaMask(a, 255) == 0xF) return a;
        if (AllZero(a)) return b;
        const __m128i al = Lo(a), ah = Hi(a);
        const __m128i lo = Mul(Lo(b), Inverse(AlphaOf(al))), hi = Mul(Hi(b), Inverse(AlphaOf(ah)));
        return _mm_adds_epu8(a, _mm_packus_epi16(lo, hi));
    }
    static uint32_t Px(uint32_t a, uint32_t b) { return AddSat(a, ScalePx(b, 255 - (a >> 24))); }
};

struct In { // a alpha b / 255
    static __m128i Vec(__m128i a, __m128i b) {
        // A fully opaque b leaves a unchanged, and b with every alpha zero clears it.
        const int m = AlphaMask(b, 255);
        if (m == 0xF) return a;
        if (AlphaMask(b, 0) == 0xF) return _mm_setzero_si128();
        const __m128i bl = Lo(b), bh = Hi(b);
        return _mm_packus_epi16(Mul(Lo(a), AlphaOf(bl)), Mul(Hi(a), AlphaOf(bh)));
    }
    static uint32_t Px(uint32_t a, uint32_t b) { return ScalePx(a, b >> 24); }
};

struct Out { // a (255 - alpha b) / 255
    static __m128i Vec(__m128i a, __m128i b) {
        // The reverse of In: a transparent b keeps a, and an opaque b clears it.
        if (AlphaMask(b, 0) == 0xF) return a;
        if (AlphaMask(b, 255) == 0xF) return _mm_setzero_si128();
        const __m128i bl = Lo(b), bh = Hi(b);
        return _mm_packus_epi16(Mul(Lo(a), Inverse(AlphaOf(bl))), Mul(Hi(a), Inverse(AlphaOf(bh))));
    }
    static uint32_t Px(uint32_t a, uint32_t b) { return ScalePx(a, 255 - (b >> 24)); }
};

struct ATop { // (a alpha b + b (255 - alpha a)) / 255, rounded once
    static __m128i Vec(__m128i a, __m128i b) {
        // When either operand is all zero, the formula gives b: b x 255 / 255 in the first case,
        // and zero in the second.
        if (AllZero(a)) return b;
        if (AllZero(b)) return b;
        const __m128i al = Lo(a), ah = Hi(a), bl = Lo(b), bh = Hi(b);
        // Both products are summed in 16 bits and divided once. For the alpha lane this is aA x bA
        // + bA x (255 - aA) = 255 bA, so it comes out as bA exactly; for example, aA = 100 and bA
        // = 200 give 51000 / 255 = 200.
        const __m128i lo = _mm_adds_epu16(_mm_mullo_epi16(al, AlphaOf(bl)), _mm_mullo_epi16(bl, Inverse(AlphaOf(al))));
        const __m128i hi = _mm_adds_epu16(_mm_mullo_epi16(ah, AlphaOf(bh)), _mm_mullo_epi16(bh, Inverse(AlphaOf(ah))));
        return _mm_packus_epi16(Div255(lo), Div255(hi));
    }
    static uint32_t Px(uint32_t a, uint32_t b) {
        const uint32_t aA = a >> 24, bA = b >> 24;
        uint32_t r = 0;
        for (int s = 0; s < 32; s += 8)
            r |= Div255(std::min<uint32_t>(((a >> s) & 0xFF) * bA + ((b >> s) & 0xFF) * (255 - aA), 65535)) << s;
        return r;
    }
};

struct Plus {
    // Byte-wise saturating sum, alpha included.
    static __m128i Vec(__m128i a, __m128i b) { return _mm_adds_epu8(a, b); }
    static uint32_t Px(uint32_t a, uint32_t b) { return AddSat(a, b); }
};

// Over into b itself: four opaque pixels of a are stored without reading b,
// four transparent ones leave b as it is.
void OverInPlace(const uint8_t* a, uint8_t* d, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 4 * i));
        __m128i* p = reinterpret_cast<__m128i*>(d + 4 * i);
        // An opaque block is stored without reading d; a block of all-zero pixels of a stores
        // nothing.
        if (AlphaMask(va, 255) == 0xF)
            _mm_storeu_si128(p, va);
        else if (!AllZero(va))
            _mm_storeu_si128(p, Over::Vec(va, _mm_loadu_si128(p)));
    }
    // Scalar leftovers read d before each store, which is safe because each pixel depends only on
    // itself.
    for (; i < n; ++i)
        Store(d + 4 * i, Over::Px(Load(a + 4 * i), Load(d + 4 * i)));
}

template <class Op>
void Compose(const uint8_t* a, int as, const uint8_t* b, int bs, uint8_t* d, int ds, IppiSize roi) {
    // Only Over uses the in-place path, and only when b and d are the same buffer with the same
    // step; every other case goes through Row.
    if constexpr (std::is_same_v<Op, Over>)
        if (b == d && bs == ds) {
            for (int y = 0; y < roi.height; ++y)
                OverInPlace(a + static_cast<intptr_t>(y) * as, d + static_cast<intptr_t>(y) * ds, roi.width);
            return;
        }
    for (int y = 0; y < roi.height; ++y)
        Row<Op>(a + static_cast<intptr_t>(y) * as, b + static_cast<intptr_t>(y) * bs,
                d + static_cast<intptr_t>(y) * ds, roi.width);
}

} // namespace

IppStatus ippiAlphaComp_8u_AC4R(const Ipp8u* pSrc1, int src1Step, const Ipp8u* pSrc2, int src2Step, Ipp8u* pDst,
                                int dstStep, IppiSize roi, IppiAlphaType alphaType) {
    if (!pSrc1 || !pSrc2 || !pDst) return ippStsNullPtrErr;
    if (roi.width <= 0 || roi.height <= 0) return ippStsSizeErr;
    // Every step must cover a row of width x 4 bytes, which also turns away negative steps.
    if (src1Step < roi.width * 4 || src2Step < roi.width * 4 || dstStep < roi.width * 4) return ippStsStepErr;
    switch (alphaType) {
    case ippAlphaOverPremul: Compose<Over>(pSrc1, src1Step, pSrc2, src2Step, pDst, dstStep, roi); break;
    case ippAlphaInPremul: Compose<In>(pSrc1, src1Step, pSrc2, src2Step, pDst, dstStep, roi); break;
    case ippAlphaOutPremul: Compose<Out>(pSrc1, src1Step, pSrc2, src2Step, pDst, dstStep, roi); break;
    case ippAlphaATopPremul: Compose<ATop>(pSrc1, src1Step, pSrc2, src2Step, pDst, dstStep, roi); break;
    case ippAlphaPlusPremul: Compose<Plus>(pSrc1, src1Step, pSrc2, src2Step, pDst, dstStep, roi); break;
    // An unknown type fails before any pixel is written.
    default: return ippStsBadArgErr;
    }
    return ippStsNoErr;
}

IppStatus ippiAlphaPremul_8u_AC4IR(Ipp8u* p, int step, IppiSize roi) {
    if (!p) return ippStsNullPtrErr;
    if (roi.width <= 0 || roi.height <= 0) return ippStsSizeErr;
    // With a single row the step is never used, so it is only checked from two rows up.
    if (roi.height > 1 && step < roi.width * 4) return ippStsStepErr;
    for (int y = 0; y < roi.height; ++y) {
        uint8_t* row = p + static_cast<intptr_t>(y) * step;
        for (int x = 0; x < roi.width; ++x) {
            uint8_t* px = row + 4 * x;
            // Alpha is read once and not written. Under the rounding rule, a channel of 200 with
            // alpha 128 becomes 100.
            const uint32_t a = px[3];
            px[0] = static_cast<uint8_t>(MulDiv255(px[0], a));
            px[1] = static_cast<uint8_t>(MulDiv255(px[1], a));
            px[2] = static_cast<uint8_t>(MulDiv255(px[2], a));
        }
    }
    return ippStsNoErr;
}
