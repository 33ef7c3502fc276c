#include "graphics/KxAlpha.h"

#include "graphics/IRound.h"
#include "graphics/PixelMemory.h"
#include "graphics/ReportError.h"
#include "graphics/SImage.h"
#include "platform/core/CRect.h"
#include "platform/core/ImagePrims.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <emmintrin.h>
#include <new>
#include <utility>

namespace {

// The part of the image covered by a w x h block placed at (px, py).
struct Region {
    int32_t x0, y0, x1, y1; // image pixels, right and bottom exclusive
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

Region Overlap(int32_t iw, int32_t ih, int32_t px, int32_t py, int32_t w, int32_t h) {
    const int64_t x0 = std::max<int64_t>(px, 0), y0 = std::max<int64_t>(py, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(px) + w, iw), y1 = std::min<int64_t>(int64_t(py) + h, ih);
    if (x0 >= x1 || y0 >= y1) return {0, 0, 0, 0};
    return {int32_t(x0), int32_t(y0), int32_t(x1), int32_t(y1)};
}

inline uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

} // namespace

uint8_t* KxAlpha::Init(int32_t nw, int32_t nh) {
    Free();
    if (nw < 0 || nh < 0) return nullptr;
    // Offsets into the mask are kept in int range by every user.
    const int64_t n = int64_t(nw) * nh;
    if (n > INT32_MAX) return nullptr;
    auto* p = static_cast<uint8_t*>(AllocPixels(size_t(n), true));
    if (!p) return nullptr;
    data = p;
    w = nw;
    h = nh;
    return data;
}

void KxAlpha::Free() {
    std::free(data);
    data = nullptr;
    w = h = 0;
}

void KxAlpha::Swap(KxAlpha& other) {
    std::swap(data, other.data);
    std::swap(w, other.w);
    std::swap(h, other.h);
}

void KxAlpha::Blit(KxAlpha& dst, int32_t x, int32_t y) const {
    if (!data || !dst.data) return;
    const Region r = Overlap(dst.w, dst.h, x, y, w, h);
    if (r.Empty()) return;
    const size_t n = size_t(r.x1 - r.x0);
    for (int32_t j = r.y0; j < r.y1; ++j)
        std::memcpy(dst.data + size_t(j) * dst.w + r.x0, data + size_t(j - y) * w + (r.x0 - x), n);
}

namespace {

// One pixel p under coverage alpha c (straight colour channels A, R, G, B).
inline uint32_t PaintPixel(uint32_t p, int32_t c, uint32_t colour, int mode) {
    const int32_t R = (colour >> 16) & 255, G = (colour >> 8) & 255, B = colour & 255;
    const int32_t pa = p >> 24, pr = (p >> 16) & 255, pg = (p >> 8) & 255, pb = p & 255;
    switch (mode) {
    case 0:
        if (c == 255) return colour;
        if (c > 0) return Pack(c, (R * (c + 1)) >> 8, (G * (c + 1)) >> 8, (B * (c + 1)) >> 8);
        return p;
    case 1:
        if (c == 255) return colour;
        if (c > 0)
            return Pack(((pa * (256 - c)) >> 8) + c, pr + (((R - pr) * c) >> 8), pg + (((G - pg) * c) >> 8),
                        pb + (((B - pb) * c) >> 8));
        return p;
    case 2:
        if (pa < 255 && c > 0) {
            const int32_t wt = (256 - pa) * c;
            return Pack(pa + (wt >> 8), pr + ((R * wt) >> 16), pg + ((G * wt) >> 16), pb + ((B * wt) >> 16));
        }
        return p;
    default:
        if (pa > 0 && c > 0) {
            const int32_t k = ((c + 1) * pa) >> 8, ic = 256 - c;
            return Pack(pa, (pr * ic + R * k) >> 8, (pg * ic + G * k) >> 8, (pb * ic + B * k) >> 8);
        }
        return p;
    }
}

inline __m128i Widen(__m128i x, bool high) {
    return high ? _mm_unpackhi_epi8(x, _mm_setzero_si128()) : _mm_unpacklo_epi8(x, _mm_setzero_si128());
}

// Two pixels' worth (16-bit lanes B, G, R, A each) of modes 1 to 3. x holds
// the colour with 256 in the alpha lane, so that the alpha follows the same
// formula as the colour channels; c holds each pixel's coverage alpha in its
// four lanes.
inline __m128i PaintLanes(__m128i d, __m128i c, __m128i x, int mode) {
    const __m128i k256 = _mm_set1_epi16(256);
    const __m128i dA = _mm_shufflehi_epi16(_mm_shufflelo_epi16(d, 0xFF), 0xFF);
    if (mode == 1) // (d (256 - c) + X c) >> 8; alpha (dA (256 - c)) >> 8 + c
        return _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(k256, c)), _mm_mullo_epi16(x, c)), 8);
    if (mode == 2) // d + (X w) >> 16 with w = (256 - dA) c; opaque pixels get w = c, which adds 0
        return _mm_add_epi16(d, _mm_mulhi_epu16(x, _mm_mullo_epi16(_mm_sub_epi16(k256, dA), c)));
    // (d (256 - c) + X k) >> 8 with k = ((c + 1) dA) >> 8; the alpha is put back by the caller
    const __m128i k = _mm_srli_epi16(_mm_mullo_epi16(_mm_add_epi16(c, _mm_set1_epi16(1)), dA), 8);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(k256, c)), _mm_mullo_epi16(x, k)),
                          8);
}

// True when the alpha of each of the four pixels in p is a.
inline bool AllAlpha(__m128i p, int a) {
    const __m128i alpha = _mm_srli_epi32(p, 24);
    return _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(a))) == 0xFFFF;
}

// True when the 16 mask bytes at m all hold the same value whose coverage is
// 0: the pixels under them keep what they hold.
inline bool Uncovered16(const uint8_t* m, const uint8_t* cov) {
    if (cov[m[0]] != 0) return false;
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(m[0])))) == 0xFFFF;
}

// Four pixels p at d under coverages c0..c3, modes 1 to 3.
inline void Paint4(uint32_t* d, __m128i p, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, __m128i x,
                   uint32_t colour, int mode) {
    const __m128i cl =
        _mm_set_epi16(short(c1), short(c1), short(c1), short(c1), short(c0), short(c0), short(c0), short(c0));
    const __m128i ch =
        _mm_set_epi16(short(c3), short(c3), short(c3), short(c3), short(c2), short(c2), short(c2), short(c2));
    __m128i out =
        _mm_packus_epi16(PaintLanes(Widen(p, false), cl, x, mode), PaintLanes(Widen(p, true), ch, x, mode));
    // Pixels kept as they are: full coverage stores the colour (over);
    // atop keeps the alpha and leaves transparent pixels.
    const __m128i cv = _mm_set_epi32(int(c3), int(c2), int(c1), int(c0));
    if (mode == 1) {
        const __m128i full = _mm_cmpeq_epi32(cv, _mm_set1_epi32(255));
        out = _mm_or_si128(_mm_andnot_si128(full, out), _mm_and_si128(full, _mm_set1_epi32(int(colour))));
    } else if (mode == 3) {
        const __m128i amask = _mm_set1_epi32(int(0xFF000000u));
        const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(p, amask), _mm_setzero_si128());
        out = _mm_or_si128(_mm_andnot_si128(amask, out), _mm_and_si128(amask, p));
        out = _mm_or_si128(_mm_andnot_si128(clear, out), _mm_and_si128(clear, p));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), out);
}

// One row of pixels d under the mask bytes m, through the coverage table cov.
// Modes 1 to 3 go four pixels at a time and pass over what they leave as it
// is: 16 mask bytes of one value without coverage, and in groups of four,
// opaque pixels behind and transparent ones atop.
void PaintRow(uint32_t* d, const uint8_t* m, int32_t n, const uint8_t* cov, uint32_t colour, int mode) {
    int32_t i = 0;
    if (mode >= 1) {
        const __m128i x = _mm_set_epi16(256, (colour >> 16) & 255, (colour >> 8) & 255, colour & 255, 256,
                                        (colour >> 16) & 255, (colour >> 8) & 255, colour & 255);
        while (i + 4 <= n) {
            if (i + 16 <= n && Uncovered16(m + i, cov)) {
                i += 16;
                continue;
            }
            const int32_t end = std::min(i + 16, n & ~3);
            for (; i < end; i += 4) {
                const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
                if ((mode == 2 && AllAlpha(p, 255)) || (mode == 3 && AllAlpha(p, 0))) continue;
                const uint32_t c0 = cov[m[i]], c1 = cov[m[i + 1]], c2 = cov[m[i + 2]], c3 = cov[m[i + 3]];
                if ((c0 | c1 | c2 | c3) == 0) continue;
                if (mode == 1 && (c0 & c1 & c2 & c3) == 255) {
                    d[i] = d[i + 1] = d[i + 2] = d[i + 3] = colour;
                    continue;
                }
                Paint4(d + i, p, c0, c1, c2, c3, x, colour, mode);
            }
        }
    }
    for (; i < n; ++i)
        d[i] = PaintPixel(d[i], cov[m[i]], colour, mode);
}

} // namespace

void KxAlpha::PaintColor(const CPoint& pos, SImage& image, uint32_t colour, const uint8_t* table,
                         int mode) const {
    if (!data || !image.buf || mode < 0 || mode > 3) return;
    const Region r = Overlap(image.w, image.h, pos.x, pos.y, w, h);
    if (r.Empty()) return;
    if (mode == 3 && table)
        image.FillOutside(CRect(pos.x, pos.y, pos.x + w, pos.y + h),
                          (colour & 0xFFFFFF) | (uint32_t(table[0]) << 24));

    // Coverage alpha by mask byte.
    const int32_t A = colour >> 24;
    uint8_t cov[256];
    for (int m = 0; m < 256; ++m)
        cov[m] = (mode >= 2 && table) ? table[m] : uint8_t((m * (A + 1)) >> 8);

    for (int32_t y = r.y0; y < r.y1; ++y)
        PaintRow(image.buf + size_t(y) * image.w + r.x0, data + size_t(y - pos.y) * w + (r.x0 - pos.x),
                 r.x1 - r.x0, cov, colour, mode);
}

namespace {

// Shades pixel p from the heights of its two samples.
inline void Shade(uint32_t& p, int64_t hA, int64_t hB) {
    const int32_t a = p >> 24;
    if (a == 0) return;
    int64_t s = hA - hB;
    if (s > 255)
        s = 510 - s;
    else if (s < -255)
        s = -510 - s;
    s = std::clamp<int64_t>(s, -255, 255);
    if (s == 0) return;
    const int32_t cr = (p >> 16) & 255, cg = (p >> 8) & 255, cb = p & 255;
    const int32_t si = int32_t(s);
    if (si > 0)
        p = Pack(a, (cr * (256 - si) + a * si) >> 8, (cg * (256 - si) + a * si) >> 8,
                 (cb * (256 - si) + a * si) >> 8);
    else
        p = Pack(a, (cr * (256 + si)) >> 8, (cg * (256 + si)) >> 8, (cb * (256 + si)) >> 8);
}

} // namespace

void KxAlpha::Emboss(SImage& image, const CPoint& pos, const int32_t* heights, float depth,
                     float angle) const {
    if (!data || !image.buf || !heights) return;
    const Region r = Overlap(image.w, image.h, pos.x, pos.y, w, h);
    if (r.Empty()) return;
    // Sample offsets beyond the mask all read heights[0]; keep them in range.
    if (!(std::fabs(depth) <= float(1 << 24)) || !std::isfinite(angle)) return;
    const float pi = 3.1415927f;
    const int32_t ax = IROUND(std::cos(angle) * depth), ay = IROUND(std::sin(angle) * depth);
    const int32_t bx = IROUND(std::cos(angle + pi) * depth), by = IROUND(std::sin(angle + pi) * depth);
    const int32_t h0 = heights[0];
    // Columns of the image whose samples either way lie on mask columns.
    const int64_t sx0 = std::max<int64_t>(int64_t(pos.x) - std::min(ax, bx), r.x0);
    const int64_t sx1 = std::min<int64_t>(int64_t(pos.x) + w - std::max(ax, bx), r.x1);

    for (int32_t y = r.y0; y < r.y1; ++y) {
        const int32_t j = y - pos.y;
        const int64_t ja = int64_t(j) + ay, jb = int64_t(j) + by;
        const uint8_t* rowA = (ja >= 0 && ja < h) ? data + size_t(ja) * w : nullptr;
        const uint8_t* rowB = (jb >= 0 && jb < h) ? data + size_t(jb) * w : nullptr;
        uint32_t* d = image.buf + size_t(y) * image.w;
        auto sample = [&](const uint8_t* row, int64_t i) -> int64_t {
            return (row && i >= 0 && i < w) ? heights[row[i]] : h0;
        };
        int32_t x = r.x0;
        auto checked = [&](int64_t to) {
            for (; x < to; ++x)
                Shade(d[x], sample(rowA, int64_t(x) - pos.x + ax), sample(rowB, int64_t(x) - pos.x + bx));
        };
        if (rowA && rowB && sx0 < sx1) {
            checked(sx0);
            // Both samples on the mask: equal mask bytes give equal heights,
            // which shade nothing; eight of them are passed over at once.
            const int64_t oa = int64_t(ax) - pos.x, ob = int64_t(bx) - pos.x;
            while (x < sx1) {
                if (x + 8 <= sx1 && std::memcmp(rowA + (x + oa), rowB + (x + ob), 8) == 0) {
                    x += 8;
                    continue;
                }
                const int32_t end = std::min<int32_t>(x + 8, int32_t(sx1));
                for (; x < end; ++x)
                    Shade(d[x], heights[rowA[x + oa]], heights[rowB[x + ob]]);
            }
        }
        checked(r.x1);
    }
}

namespace {

// Zeroes the border of width r of a w x h mask (2 r < w, h).
void ClearBorder(uint8_t* p, int32_t w, int32_t h, int32_t r) {
    std::memset(p, 0, size_t(r) * w);
    std::memset(p + size_t(h - r) * w, 0, size_t(r) * w);
    for (int32_t y = r; y < h - r; ++y) {
        std::memset(p + size_t(y) * w, 0, size_t(r));
        std::memset(p + size_t(y) * w + (w - r), 0, size_t(r));
    }
}

} // namespace

int KxAlpha::Blur(KxAlpha& dst, float radius) const {
    // Radii past any mask size all leave an empty inner region.
    const float rr = std::isnan(radius) ? 0.0f : std::clamp(radius, -1.0f, float(1 << 24));
    const int32_t r = IROUND(rr);
    const size_t n = size_t(w) * size_t(h);
    const IppiSize roi = {int(std::max<int64_t>(int64_t(w) - 2 * int64_t(r), 0)),
                          int(std::max<int64_t>(int64_t(h) - 2 * int64_t(r), 0))};
    const IppiSize mask = {2 * r + 1, 2 * r + 1};
    const IppiPoint anchor = {r, r};
    const bool inner = roi.width > 0 && roi.height > 0;
    if (&dst == this && data && (r < 1 || inner)) {
        // In place: the second pass must read a cleared border, as it does
        // in the zeroed image below.
        if (r < 1) return 1;
        uint8_t* p = dst.data;
        const size_t dlt = size_t(r) * w + r;
        if (VERIFY_STATUS_T("ippiFilterBox_8u_C1IR(b0+dlt,w,roi,mask,anchor)",
                            ippiFilterBox_8u_C1IR(p + dlt, w, roi, mask, anchor)) != ippStsNoErr)
            std::memset(p, 0, n);
        ClearBorder(p, w, h, r);
        VERIFY_STATUS_T("ippiFilterBox_8u_C1IR(b1+dlt,w,roi,mask,anchor)",
                        ippiFilterBox_8u_C1IR(p + dlt, w, roi, mask, anchor));
        return 1;
    }
    // The blur leaves a border of r to clear: zeroed memory from the allocator.
    auto* b1 = static_cast<uint8_t*>(AllocPixels(n, r >= 1));
    if (!b1) {
        ReportOutOfMemory();
        return 0;
    }
    if (r < 1) {
        if (n) std::memcpy(b1, data, n);
    } else {
        // The primitive refuses an empty region; point at the start then.
        const size_t dlt = inner ? size_t(r) * w + r : 0;
        const uint8_t* b0 = data;
        VERIFY_STATUS_T("ippiFilterBox_8u_C1R(b0+dlt,w,b1+dlt,w,roi,mask,anchor)",
                        ippiFilterBox_8u_C1R(b0 + dlt, w, b1 + dlt, w, roi, mask, anchor));
        VERIFY_STATUS_T("ippiFilterBox_8u_C1IR(b1+dlt,w,roi,mask,anchor)",
                        ippiFilterBox_8u_C1IR(b1 + dlt, w, roi, mask, anchor));
    }
    const int32_t nw = w, nh = h; // dst may be this mask
    dst.Free();
    dst.data = b1;
    dst.w = nw;
    dst.h = nh;
    return 1;
}
