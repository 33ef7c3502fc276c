#include "platform/core/ImagePrims.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

constexpr int kPhases = 256;  // sub-pixel positions
constexpr int kWeightBits = 11; // per axis

// Cubic convolution weights (a = -0.5) for the four taps around a sample,
// per phase, rounded so that they sum to exactly 1 << kWeightBits; also as
// 16-bit pairs (w0, w1) and (w2, w3) repeated for the four channels.
struct CubicTable {
    std::array<std::array<int32_t, 4>, kPhases> w;
    __m128i w01[kPhases], w23[kPhases];
    CubicTable() {
        auto k = [](double x) {
            x = std::fabs(x);
            if (x < 1) return (1.5 * x - 2.5) * x * x + 1;
            if (x < 2) return ((-0.5 * x + 2.5) * x - 4) * x + 2;
            return 0.0;
        };
        for (int p = 0; p < kPhases; ++p) {
            const double t = static_cast<double>(p) / kPhases;
            int32_t sum = 0;
            for (int i = 0; i < 4; ++i) {
                w[p][i] = static_cast<int32_t>(std::lround(k(t + 1 - i) * (1 << kWeightBits)));
                sum += w[p][i];
            }
            w[p][1] += (1 << kWeightBits) - sum; // the nearest tap takes the rounding
            const auto pair = [](int32_t a, int32_t b) {
                return _mm_set1_epi32(static_cast<int32_t>((static_cast<uint32_t>(b) << 16) | (a & 0xFFFF)));
            };
            w01[p] = pair(w[p][0], w[p][1]);
            w23[p] = pair(w[p][2], w[p][3]);
        }
    }
};

// One destination pixel from the 4 x 4 taps whose top-left is at src, all
// inside the source. Integer sums are exact whatever their order: the rows
// are weighted in 16-bit pairs, the columns in doubles (every value is an
// integer below 2^31), so the result equals the scalar path's.
inline uint32_t InteriorPixel(const uint8_t* src, intptr_t step, const CubicTable& t, int phx, int phy,
                              int32_t shift) {
    const __m128i zero = _mm_setzero_si128();
    __m128d lo = _mm_setzero_pd(), hi = _mm_setzero_pd();
    for (int j = 0; j < 4; ++j) {
        const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + j * step));
        const __m128i a = _mm_unpacklo_epi8(px, zero), b = _mm_unpackhi_epi8(px, zero); // p0 p1 | p2 p3
        const __m128i p01 = _mm_unpacklo_epi16(a, _mm_unpackhi_epi64(a, a));
        const __m128i p23 = _mm_unpacklo_epi16(b, _mm_unpackhi_epi64(b, b));
        const __m128i h = _mm_add_epi32(_mm_madd_epi16(p01, t.w01[phx]), _mm_madd_epi16(p23, t.w23[phx]));
        const __m128d wy = _mm_set1_pd(t.w[phy][j]);
        lo = _mm_add_pd(lo, _mm_mul_pd(_mm_cvtepi32_pd(h), wy));
        hi = _mm_add_pd(hi, _mm_mul_pd(_mm_cvtepi32_pd(_mm_unpackhi_epi64(h, h)), wy));
    }
    __m128i v = _mm_unpacklo_epi64(_mm_cvttpd_epi32(lo), _mm_cvttpd_epi32(hi));
    v = _mm_srai_epi32(_mm_add_epi32(v, _mm_set1_epi32(1 << (shift - 1))), shift);
    v = _mm_packus_epi16(_mm_packs_epi32(v, v), zero); // clamped to 0..255
    const uint32_t c = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
    // The colour never exceeds the alpha.
    const __m128i alpha = _mm_set1_epi8(static_cast<char>(c >> 24));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_min_epu8(v, alpha)));
}

const CubicTable& Cubic() {
    static const CubicTable table;
    return table;
}

} // namespace

IppStatus ippiWarpAffine_8u_C4R(const Ipp8u* pSrc, IppiSize srcSize, int srcStep, IppiRect srcRoi, Ipp8u* pDst,
                                int dstStep, IppiRect dstRoi, const double c[2][3], int interpolation) {
    if (!pSrc || !pDst || !c) return ippStsNullPtrErr;
    if (srcSize.width <= 0 || srcSize.height <= 0) return ippStsSizeErr;
    if (srcStep < srcSize.width * 4 || dstStep <= 0) return ippStsStepErr;
    if (interpolation != IPPI_INTER_CUBIC) return ippStsInterpolationErr;
    // The source region, clipped to the source.
    const int sx0 = std::max(srcRoi.x, 0), sy0 = std::max(srcRoi.y, 0);
    const int sx1 = std::min<int64_t>(int64_t{srcRoi.x} + srcRoi.width, srcSize.width) - 1;
    const int sy1 = std::min<int64_t>(int64_t{srcRoi.y} + srcRoi.height, srcSize.height) - 1;
    if (sx1 < sx0 || sy1 < sy0 || dstRoi.width <= 0 || dstRoi.height <= 0) return ippStsSizeErr;

    for (const auto& row : {c[0], c[1]})
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(row[i])) return ippStsCoeffErr;
    const double det = c[0][0] * c[1][1] - c[0][1] * c[1][0];
    if (det == 0 || !std::isfinite(1 / det)) return ippStsCoeffErr;
    // Backward map: destination (X, Y) comes from source (x, y).
    const double i00 = c[1][1] / det, i01 = -c[0][1] / det, i10 = -c[1][0] / det, i11 = c[0][0] / det;
    const double i02 = -(i00 * c[0][2] + i01 * c[1][2]), i12 = -(i10 * c[0][2] + i11 * c[1][2]);

    // The destination box the source region covers, clipped to the region.
    double bx0 = INFINITY, by0 = INFINITY, bx1 = -INFINITY, by1 = -INFINITY;
    for (int cy : {sy0, sy1})
        for (int cx : {sx0, sx1}) {
            const double X = c[0][0] * cx + c[0][1] * cy + c[0][2], Y = c[1][0] * cx + c[1][1] * cy + c[1][2];
            bx0 = std::min(bx0, X), bx1 = std::max(bx1, X), by0 = std::min(by0, Y), by1 = std::max(by1, Y);
        }
    const double lx = std::max<double>(std::floor(bx0), dstRoi.x);
    const double ly = std::max<double>(std::floor(by0), dstRoi.y);
    const double hx = std::min<double>(std::ceil(bx1), static_cast<double>(dstRoi.x) + dstRoi.width - 1);
    const double hy = std::min<double>(std::ceil(by1), static_cast<double>(dstRoi.y) + dstRoi.height - 1);
    if (hx < lx || hy < ly) return ippStsNoErr;

    const CubicTable& tables = Cubic();
    const auto& table = tables.w;
    constexpr double kEps = 1e-7;
    for (int Y = static_cast<int>(ly); Y <= static_cast<int>(hy); ++Y) {
        uint8_t* out = pDst + static_cast<intptr_t>(Y) * dstStep;
        for (int X = static_cast<int>(lx); X <= static_cast<int>(hx); ++X) {
            const double x = i00 * X + i01 * Y + i02, y = i10 * X + i11 * Y + i12;
            if (x < sx0 - kEps || x > sx1 + kEps || y < sy0 - kEps || y > sy1 + kEps) continue;
            // Rounded to the nearest phase, halves up: x and y are above -0.5 / kPhases here.
            const auto fx = static_cast<int64_t>(x * kPhases + 0.5), fy = static_cast<int64_t>(y * kPhases + 0.5);
            const int ix = static_cast<int>(fx >> 8), iy = static_cast<int>(fy >> 8);
            constexpr int kShift = 2 * kWeightBits;
            const int phx = static_cast<int>(fx & (kPhases - 1)), phy = static_cast<int>(fy & (kPhases - 1));
            uint8_t* d = out + 4 * X;
            if (ix - 1 >= sx0 && ix + 2 <= sx1 && iy - 1 >= sy0 && iy + 2 <= sy1) {
                const uint32_t v = InteriorPixel(pSrc + static_cast<intptr_t>(iy - 1) * srcStep + 4 * (ix - 1),
                                                 srcStep, tables, phx, phy, kShift);
                std::memcpy(d, &v, 4);
                continue;
            }
            // At the region's edges the taps repeat the edge pixels.
            const auto& wx = table[phx];
            const auto& wy = table[phy];
            const uint8_t* rows[4];
            int cols[4];
            for (int k = 0; k < 4; ++k) {
                rows[k] = pSrc + static_cast<intptr_t>(std::clamp(iy - 1 + k, sy0, sy1)) * srcStep;
                cols[k] = 4 * std::clamp(ix - 1 + k, sx0, sx1);
            }
            int32_t acc[4] = {0, 0, 0, 0};
            for (int j = 0; j < 4; ++j) {
                const uint8_t* row = rows[j];
                int32_t h[4] = {0, 0, 0, 0};
                for (int i = 0; i < 4; ++i) {
                    const uint8_t* px = row + cols[i];
                    for (int ch = 0; ch < 4; ++ch) h[ch] += wx[i] * px[ch];
                }
                for (int ch = 0; ch < 4; ++ch) acc[ch] += wy[j] * h[ch];
            }
            int32_t v[4];
            for (int ch = 0; ch < 4; ++ch) v[ch] = std::clamp((acc[ch] + (1 << (kShift - 1))) >> kShift, 0, 255);
            d[3] = static_cast<uint8_t>(v[3]);
            for (int ch = 0; ch < 3; ++ch) d[ch] = static_cast<uint8_t>(std::min(v[ch], v[3]));
        }
    }
    return ippStsNoErr;
}
