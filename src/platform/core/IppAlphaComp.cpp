#include "platform/core/ImagePrims.h"
#include "platform/core/PixelMath.h"

#include <algorithm>
#include <emmintrin.h>

namespace {

// Four premultiplied pixels at a time, as two halves of 16-bit channels.
inline __m128i Div255(__m128i t) {
    t = _mm_add_epi16(t, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}
inline __m128i AlphaOf(__m128i px16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, 0xFF), 0xFF);
}
inline __m128i Inverse(__m128i a16) { return _mm_xor_si128(a16, _mm_set1_epi16(0xFF)); }

// x * factor / 255 for each channel of four pixels; factor per pixel.
template <class Factor> inline __m128i Scale(__m128i x, Factor factor) {
    const __m128i z = _mm_setzero_si128();
    __m128i lo = _mm_unpacklo_epi8(x, z), hi = _mm_unpackhi_epi8(x, z);
    lo = Div255(_mm_mullo_epi16(lo, factor(0)));
    hi = Div255(_mm_mullo_epi16(hi, factor(1)));
    return _mm_packus_epi16(lo, hi);
}

struct Halves {
    __m128i lo, hi;
    explicit Halves(__m128i x)
        : lo(_mm_unpacklo_epi8(x, _mm_setzero_si128())), hi(_mm_unpackhi_epi8(x, _mm_setzero_si128())) {}
    __m128i operator()(int i) const { return i ? hi : lo; }
};

inline uint32_t Load(const uint8_t* p) {
    uint32_t v;
    __builtin_memcpy(&v, p, 4);
    return v;
}
inline void Store(uint8_t* p, uint32_t v) { __builtin_memcpy(p, &v, 4); }

inline uint32_t ScalePx(uint32_t x, uint32_t f) {
    uint32_t r = 0;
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
    for (; i + 4 <= n; i += 4) {
        __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 4 * i));
        __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 4 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), Op::Vec(va, vb));
    }
    for (; i < n; ++i) Store(d + 4 * i, Op::Px(Load(a + 4 * i), Load(b + 4 * i)));
}

struct Over {
    static __m128i Vec(__m128i a, __m128i b) {
        __m128i ah = _mm_and_si128(a, _mm_set1_epi32(static_cast<int>(0xFF000000)));
        int m = _mm_movemask_epi8(_mm_cmpeq_epi32(ah, _mm_set1_epi32(static_cast<int>(0xFF000000))));
        if (m == 0xFFFF) return a; // a opaque
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF) return b;
        Halves ha(a);
        return _mm_adds_epu8(a, Scale(b, [&](int i) { return Inverse(AlphaOf(ha(i))); }));
    }
    static uint32_t Px(uint32_t a, uint32_t b) { return AddSat(a, ScalePx(b, 255 - (a >> 24))); }
};

struct In {
    static __m128i Vec(__m128i a, __m128i b) {
        Halves hb(b);
        return Scale(a, [&](int i) { return AlphaOf(hb(i)); });
    }
    static uint32_t Px(uint32_t a, uint32_t b) { return ScalePx(a, b >> 24); }
};

struct Out {
    static __m128i Vec(__m128i a, __m128i b) {
        Halves hb(b);
        return Scale(a, [&](int i) { return Inverse(AlphaOf(hb(i))); });
    }
    static uint32_t Px(uint32_t a, uint32_t b) { return ScalePx(a, 255 - (b >> 24)); }
};

struct ATop {
    static __m128i Vec(__m128i a, __m128i b) {
        Halves ha(a), hb(b);
        return _mm_adds_epu8(Scale(a, [&](int i) { return AlphaOf(hb(i)); }),
                             Scale(b, [&](int i) { return Inverse(AlphaOf(ha(i))); }));
    }
    static uint32_t Px(uint32_t a, uint32_t b) {
        return AddSat(ScalePx(a, b >> 24), ScalePx(b, 255 - (a >> 24)));
    }
};

struct Plus {
    static __m128i Vec(__m128i a, __m128i b) { return _mm_adds_epu8(a, b); }
    static uint32_t Px(uint32_t a, uint32_t b) { return AddSat(a, b); }
};

template <class Op>
void Compose(const uint8_t* a, int as, const uint8_t* b, int bs, uint8_t* d, int ds, IppiSize roi) {
    for (int y = 0; y < roi.height; ++y)
        Row<Op>(a + static_cast<intptr_t>(y) * as, b + static_cast<intptr_t>(y) * bs,
                d + static_cast<intptr_t>(y) * ds, roi.width);
}

} // namespace

IppStatus ippiAlphaComp_8u_AC4R(const Ipp8u* pSrc1, int src1Step, const Ipp8u* pSrc2, int src2Step, Ipp8u* pDst,
                                int dstStep, IppiSize roi, IppiAlphaType alphaType) {
    if (!pSrc1 || !pSrc2 || !pDst) return ippStsNullPtrErr;
    if (roi.width <= 0 || roi.height <= 0) return ippStsSizeErr;
    if (src1Step < roi.width * 4 || src2Step < roi.width * 4 || dstStep < roi.width * 4) return ippStsStepErr;
    switch (alphaType) {
    case ippAlphaOverPremul: Compose<Over>(pSrc1, src1Step, pSrc2, src2Step, pDst, dstStep, roi); break;
    case ippAlphaInPremul: Compose<In>(pSrc1, src1Step, pSrc2, src2Step, pDst, dstStep, roi); break;
    case ippAlphaOutPremul: Compose<Out>(pSrc1, src1Step, pSrc2, src2Step, pDst, dstStep, roi); break;
    case ippAlphaATopPremul: Compose<ATop>(pSrc1, src1Step, pSrc2, src2Step, pDst, dstStep, roi); break;
    case ippAlphaPlusPremul: Compose<Plus>(pSrc1, src1Step, pSrc2, src2Step, pDst, dstStep, roi); break;
    default: return ippStsBadArgErr;
    }
    return ippStsNoErr;
}

IppStatus ippiAlphaPremul_8u_AC4IR(Ipp8u* p, int step, IppiSize roi) {
    if (!p) return ippStsNullPtrErr;
    if (roi.width <= 0 || roi.height <= 0) return ippStsSizeErr;
    if (roi.height > 1 && step < roi.width * 4) return ippStsStepErr;
    for (int y = 0; y < roi.height; ++y) {
        uint8_t* row = p + static_cast<intptr_t>(y) * step;
        for (int x = 0; x < roi.width; ++x) {
            uint8_t* px = row + 4 * x;
            const uint32_t a = px[3];
            px[0] = static_cast<uint8_t>(MulDiv255(px[0], a));
            px[1] = static_cast<uint8_t>(MulDiv255(px[1], a));
            px[2] = static_cast<uint8_t>(MulDiv255(px[2], a));
        }
    }
    return ippStsNoErr;
}
