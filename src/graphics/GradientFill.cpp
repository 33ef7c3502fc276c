#include "graphics/GradientFill.h"

#include "graphics/GradDef.h"
#include "graphics/IRound.h"
#include "graphics/KxAlpha.h"
#include "graphics/SImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <emmintrin.h>
#include <vector>

namespace {

// Radial tables grow with the square of the length; past this many entries
// the table gets coarser instead of longer.
constexpr int64_t kMaxRadialTable = 1 << 16;
// Start points further out than this are refused (squared distances stay
// inside 64 bits).
constexpr float kMaxCoord = float(1 << 24);

inline uint32_t Ch(uint32_t p, int s) {
    return (p >> s) & 255;
}

// One pixel p under mask byte mb (1..255) and table entry e; mode 0 never
// reads p.
template <int Mode> inline uint32_t Compose(uint32_t p, uint32_t e, uint32_t mb) {
    const uint32_t k = mb + 1, eA = e >> 24, dA = p >> 24;
    if constexpr (Mode == 0) {
        if (mb == 255) return e;
        return (((eA * k) >> 8) << 24) | (((Ch(e, 16) * k) >> 8) << 16) | (((Ch(e, 8) * k) >> 8) << 8) |
               ((Ch(e, 0) * k) >> 8);
    } else if constexpr (Mode == 1) {
        if (mb == 255) {
            if (eA == 255) return e;
            const uint32_t w = 256 - eA;
            return ((eA + ((dA * w) >> 8)) << 24) | ((Ch(e, 16) + ((Ch(p, 16) * w) >> 8)) << 16) |
                   ((Ch(e, 8) + ((Ch(p, 8) * w) >> 8)) << 8) | (Ch(e, 0) + ((Ch(p, 0) * w) >> 8));
        }
        const uint32_t a = (eA * k) >> 8, w = 256 - a;
        const uint32_t na = std::min<uint32_t>(a + ((dA * w) >> 8), 255);
        // Partial coverage can round a channel past the alpha.
        const uint32_t r = std::min((Ch(p, 16) * w + Ch(e, 16) * k) >> 8, na);
        const uint32_t g = std::min((Ch(p, 8) * w + Ch(e, 8) * k) >> 8, na);
        const uint32_t b = std::min((Ch(p, 0) * w + Ch(e, 0) * k) >> 8, na);
        return (na << 24) | (r << 16) | (g << 8) | b;
    } else if constexpr (Mode == 2) {
        if (dA == 255) return p;
        uint32_t w = 256 - dA;
        if (mb < 255) w = (w * mb) >> 8;
        return ((dA + ((eA * w) >> 8)) << 24) | ((Ch(p, 16) + ((Ch(e, 16) * w) >> 8)) << 16) |
               ((Ch(p, 8) + ((Ch(e, 8) * w) >> 8)) << 8) | (Ch(p, 0) + ((Ch(e, 0) * w) >> 8));
    } else {
        if (dA == 0) return p;
        uint32_t a = eA, t = dA;
        if (mb < 255) a = (a * k) >> 8, t = (dA * k) >> 8;
        const uint32_t w = 256 - a;
        return (dA << 24) | (((Ch(p, 16) * w + Ch(e, 16) * t) >> 8) << 16) |
               (((Ch(p, 8) * w + Ch(e, 8) * t) >> 8) << 8) | ((Ch(p, 0) * w + Ch(e, 0) * t) >> 8);
    }
}

inline uint64_t Eight(const uint8_t* m) {
    uint64_t v;
    std::memcpy(&v, m, 8);
    return v;
}

// Four pixels at d under full coverage in mode 3, from their entries e:
// each channel (p (256 - eA) + e dA) >> 8 with the alpha dA of p kept;
// transparent pixels stay. False (nothing stored) when a channel passes 255,
// as colours past their alpha can make it: the scalar form carries such bits
// into the next channel.
inline bool AtopFull4(uint32_t* d, __m128i p, __m128i e) {
    const __m128i z = _mm_setzero_si128();
    const __m128i pl = _mm_unpacklo_epi8(p, z), ph = _mm_unpackhi_epi8(p, z);
    const __m128i el = _mm_unpacklo_epi8(e, z), eh = _mm_unpackhi_epi8(e, z);
    auto alpha = [](__m128i x) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xFF), 0xFF); };
    const __m128i k256 = _mm_set1_epi16(256);
    const __m128i wl = _mm_sub_epi16(k256, alpha(el)), wh = _mm_sub_epi16(k256, alpha(eh));
    const __m128i tl = alpha(pl), th = alpha(ph);
    // Pairs (p, e) of each channel times (w, t), one pixel a register.
    const __m128i r[4] = {
        _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(pl, el), _mm_unpacklo_epi16(wl, tl)), 8),
        _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(pl, el), _mm_unpackhi_epi16(wl, tl)), 8),
        _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(ph, eh), _mm_unpacklo_epi16(wh, th)), 8),
        _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(ph, eh), _mm_unpackhi_epi16(wh, th)), 8)};
    const __m128i k255 = _mm_set1_epi32(255);
    __m128i over = _mm_or_si128(_mm_or_si128(_mm_cmpgt_epi32(r[0], k255), _mm_cmpgt_epi32(r[1], k255)),
                                _mm_or_si128(_mm_cmpgt_epi32(r[2], k255), _mm_cmpgt_epi32(r[3], k255)));
    over = _mm_and_si128(over, _mm_set_epi32(0, -1, -1, -1)); // the alpha lane is replaced
    if (_mm_movemask_epi8(over)) return false;
    __m128i out = _mm_packus_epi16(_mm_packs_epi32(r[0], r[1]), _mm_packs_epi32(r[2], r[3]));
    const __m128i amask = _mm_set1_epi32(int(0xFF000000u));
    out = _mm_or_si128(_mm_andnot_si128(amask, out), _mm_and_si128(amask, p));
    const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(p, amask), z);
    out = _mm_or_si128(_mm_andnot_si128(clear, out), _mm_and_si128(clear, p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), out);
    return true;
}

// Composes one row: d the pixels, m the mask bytes, index(i) the table entry
// of column i, called for covered columns in order. Runs of uncovered
// columns are skipped eight at a time, and eight fully covered ones go
// without their mask tests.
template <int Mode, class Index>
void ComposeRow(uint32_t* d, const uint8_t* m, const uint32_t* table, int32_t n, Index index) {
    int32_t i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            const uint64_t v = Eight(m + i);
            if (v == 0) {
                i += 8;
                continue;
            }
            if (v == ~uint64_t{0}) {
                if constexpr (Mode == 3) {
                    for (int32_t k = i; k < i + 8; k += 4) {
                        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + k));
                        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(p, 24), _mm_setzero_si128())) ==
                            0xFFFF)
                            continue; // atop leaves transparent pixels
                        const uint32_t e0 = table[index(k)], e1 = table[index(k + 1)];
                        const uint32_t e2 = table[index(k + 2)], e3 = table[index(k + 3)];
                        if (AtopFull4(d + k, p, _mm_set_epi32(int(e3), int(e2), int(e1), int(e0)))) continue;
                        const uint32_t e[4] = {e0, e1, e2, e3};
                        for (int32_t j = 0; j < 4; ++j)
                            d[k + j] = Compose<3>(d[k + j], e[j], 255);
                    }
                } else {
                    for (int32_t k = i; k < i + 8; ++k)
                        d[k] = Compose<Mode>(Mode == 0 ? 0 : d[k], table[index(k)], 255);
                }
                i += 8;
                continue;
            }
        }
        const int32_t end = std::min(i + 8, n);
        for (; i < end; ++i) {
            const uint32_t mb = m[i];
            if (mb == 0) continue;
            const uint32_t e = table[index(i)];
            d[i] = Compose<Mode>(Mode == 0 ? 0 : d[i], e, mb);
        }
    }
}

// Where the pixels read the table: the painted part [x0, x1) x [y0, y1) of
// the image, the gradient's start (sx, sy) in its pixels, the table's last
// entry n, and the 16.16 steps kx, ky (linear) or the shift of the squared
// distance (radial).
struct Layout {
    int64_t x0, y0, x1, y1, sx, sy, n, kx, ky;
    int radial, shift;
};

// Every row of the fill in one mode.
template <int Mode>
void ComposeRows(SImage& image, const KxAlpha& mask, const CPoint& maskPos, const Layout& l,
                 const uint32_t* table) {
    const int32_t cols = int32_t(l.x1 - l.x0);
    for (int64_t y = l.y0; y < l.y1; ++y) {
        const int64_t ry = y - l.sy;
        uint32_t* d = image.buf + size_t(y) * image.w + l.x0;
        const uint8_t* m = mask.data + size_t(y - maskPos.y) * mask.w + (l.x0 - maskPos.x);
        if (!l.radial) {
            const int64_t acc = (l.x0 - l.sx) * l.kx + ry * l.ky + 32768;
            ComposeRow<Mode>(d, m, table, cols, [&l, acc](int32_t i) {
                return size_t(std::clamp<int64_t>((acc + i * l.kx) >> 16, 0, l.n));
            });
        } else {
            const uint64_t ry2 = uint64_t(ry * ry);
            ComposeRow<Mode>(d, m, table, cols, [&l, ry2](int32_t i) {
                const int64_t rx = l.x0 + i - l.sx;
                const uint64_t idx = (uint64_t(rx * rx) + ry2) >> l.shift;
                return size_t(std::min<uint64_t>(idx, uint64_t(l.n)));
            });
        }
    }
}

} // namespace

void GradientFill(SImage& image, const KxAlpha& mask, const CPoint& maskPos, const GradDef& gd,
                  const Vec3& start, const Vec3& end, float opacity, int mode, int radial, CPoint origin) {
    if (!image.buf || !mask.data || mode < 0 || mode > 3) return;
    const int64_t x0 = std::max<int64_t>(maskPos.x, 0), y0 = std::max<int64_t>(maskPos.y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(maskPos.x) + mask.w, image.w);
    const int64_t y1 = std::min<int64_t>(int64_t(maskPos.y) + mask.h, image.h);
    if (x0 >= x1 || y0 >= y1) return;

    const float dx = end.x - start.x, dy = end.y - start.y, dz = end.z - start.z;
    const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Shorter gradients would need steps past 32 bits.
    if (!(len >= 1.0f / 64) || !std::isfinite(len)) return;
    if (!(std::fabs(start.x) <= kMaxCoord && std::fabs(start.y) <= kMaxCoord)) return;
    const int64_t sx = IROUND(start.x) + int64_t(origin.x), sy = IROUND(start.y) + int64_t(origin.y);

    int64_t n, kx = 0, ky = 0;
    int shift = 0;
    if (!radial) {
        n = len >= 600 ? 1000 : 100 + int64_t(1.5f * len);
        kx = IROUND(float(n) * dx * 65536 / (len * len));
        ky = IROUND(float(n) * dy * 65536 / (len * len));
    } else {
        const double s = std::trunc(double(std::fabs(dx)) + std::fabs(dy));
        int k = 1;
        while (std::ldexp(1.0, k) < s)
            ++k;
        shift = std::max(k - 2, 1);
        const double l2 = double(len) * len;
        while (std::trunc(l2 / std::ldexp(1.0, shift)) > double(kMaxRadialTable))
            ++shift;
        n = std::max<int64_t>(int64_t(std::trunc(float(len * len) / std::ldexp(1.0f, shift))), 10);
        n = std::min(n, kMaxRadialTable);
        // Squared distances inside the image are far below 2^63: a longer
        // gradient puts them all at its start.
        shift = std::min(shift, 63);
    }
    std::vector<uint32_t> table(static_cast<size_t>(n + 1));
    BuildGradientLUT(gd, table.data(), int(n + 1), opacity);

    const Layout l{x0, y0, x1, y1, sx, sy, n, kx, ky, radial, shift};
    const uint32_t* t = table.data();
    switch (mode) {
    case 0:
        ComposeRows<0>(image, mask, maskPos, l, t);
        break;
    case 1:
        ComposeRows<1>(image, mask, maskPos, l, t);
        break;
    case 2:
        ComposeRows<2>(image, mask, maskPos, l, t);
        break;
    default:
        ComposeRows<3>(image, mask, maskPos, l, t);
        break;
    }
}
