#include "graphics/KxAlpha.h"

#include "graphics/IRound.h"
#include "graphics/ReportError.h"
#include "graphics/SImage.h"
#include "platform/core/CRect.h"
#include "platform/core/ImagePrims.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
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
    uint8_t* p = new (std::nothrow) uint8_t[size_t(std::max<int64_t>(n, 1))];
    if (!p) return nullptr;
    std::memset(p, 0, size_t(std::max<int64_t>(n, 1)));
    data = p;
    w = nw;
    h = nh;
    return data;
}

void KxAlpha::Free() {
    delete[] data;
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

void KxAlpha::PaintColor(const CPoint& pos, SImage& image, uint32_t colour, const uint8_t* table,
                         int mode) const {
    if (!data || !image.buf || mode < 0 || mode > 3) return;
    const Region r = Overlap(image.w, image.h, pos.x, pos.y, w, h);
    if (r.Empty()) return;
    const int32_t A = colour >> 24, R = (colour >> 16) & 255, G = (colour >> 8) & 255, B = colour & 255;
    if (mode == 3 && table)
        image.FillOutside(CRect(pos.x, pos.y, pos.x + w, pos.y + h),
                          (colour & 0xFFFFFF) | (uint32_t(table[0]) << 24));

    // Coverage alpha by mask byte.
    uint8_t cov[256];
    for (int m = 0; m < 256; ++m)
        cov[m] = (mode >= 2 && table) ? table[m] : uint8_t((m * (A + 1)) >> 8);

    const int32_t cols = r.x1 - r.x0;
    for (int32_t y = r.y0; y < r.y1; ++y) {
        uint32_t* d = image.buf + size_t(y) * image.w + r.x0;
        const uint8_t* mrow = data + size_t(y - pos.y) * w + (r.x0 - pos.x);
        switch (mode) {
        case 0:
            for (int32_t i = 0; i < cols; ++i) {
                const int32_t c = cov[mrow[i]];
                if (c == 255)
                    d[i] = colour;
                else if (c > 0)
                    d[i] = Pack(c, (R * (c + 1)) >> 8, (G * (c + 1)) >> 8, (B * (c + 1)) >> 8);
            }
            break;
        case 1:
            for (int32_t i = 0; i < cols; ++i) {
                const int32_t c = cov[mrow[i]];
                if (c == 255) {
                    d[i] = colour;
                } else if (c > 0) {
                    const uint32_t p = d[i];
                    const int32_t pa = p >> 24, pr = (p >> 16) & 255, pg = (p >> 8) & 255, pb = p & 255;
                    d[i] = Pack(((pa * (256 - c)) >> 8) + c, pr + (((R - pr) * c) >> 8),
                                pg + (((G - pg) * c) >> 8), pb + (((B - pb) * c) >> 8));
                }
            }
            break;
        case 2:
            for (int32_t i = 0; i < cols; ++i) {
                const int32_t c = cov[mrow[i]];
                const uint32_t p = d[i];
                const int32_t pa = p >> 24;
                if (pa < 255 && c > 0) {
                    const int32_t wt = (256 - pa) * c;
                    d[i] = Pack(pa + (wt >> 8), ((p >> 16) & 255) + ((R * wt) >> 16),
                                ((p >> 8) & 255) + ((G * wt) >> 16), (p & 255) + ((B * wt) >> 16));
                }
            }
            break;
        case 3:
            for (int32_t i = 0; i < cols; ++i) {
                const int32_t c = cov[mrow[i]];
                const uint32_t p = d[i];
                const int32_t pa = p >> 24;
                if (pa > 0 && c > 0) {
                    const int32_t k = ((c + 1) * pa) >> 8, ic = 256 - c;
                    d[i] = Pack(pa, ((((p >> 16) & 255) * ic) + R * k) >> 8,
                                ((((p >> 8) & 255) * ic) + G * k) >> 8, (((p & 255) * ic) + B * k) >> 8);
                }
            }
            break;
        }
    }
}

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

    for (int32_t y = r.y0; y < r.y1; ++y) {
        const int32_t j = y - pos.y;
        const int64_t ja = int64_t(j) + ay, jb = int64_t(j) + by;
        const uint8_t* rowA = (ja >= 0 && ja < h) ? data + size_t(ja) * w : nullptr;
        const uint8_t* rowB = (jb >= 0 && jb < h) ? data + size_t(jb) * w : nullptr;
        uint32_t* d = image.buf + size_t(y) * image.w;
        for (int32_t x = r.x0; x < r.x1; ++x) {
            const uint32_t p = d[x];
            const int32_t a = p >> 24;
            if (a == 0) continue;
            const int64_t i = int64_t(x) - pos.x;
            const int64_t ia = i + ax, ib = i + bx;
            const int64_t hA = (rowA && ia >= 0 && ia < w) ? heights[rowA[ia]] : h0;
            const int64_t hB = (rowB && ib >= 0 && ib < w) ? heights[rowB[ib]] : h0;
            int64_t s = hA - hB;
            if (s > 255)
                s = 510 - s;
            else if (s < -255)
                s = -510 - s;
            s = std::clamp<int64_t>(s, -255, 255);
            if (s == 0) continue;
            const int32_t cr = (p >> 16) & 255, cg = (p >> 8) & 255, cb = p & 255;
            const int32_t si = int32_t(s);
            if (si > 0)
                d[x] = Pack(a, (cr * (256 - si) + a * si) >> 8, (cg * (256 - si) + a * si) >> 8,
                            (cb * (256 - si) + a * si) >> 8);
            else
                d[x] = Pack(a, (cr * (256 + si)) >> 8, (cg * (256 + si)) >> 8, (cb * (256 + si)) >> 8);
        }
    }
}

int KxAlpha::Blur(KxAlpha& dst, float radius) const {
    // Radii past any mask size all leave an empty inner region.
    const float rr = std::isnan(radius) ? 0.0f : std::clamp(radius, -1.0f, float(1 << 24));
    const int32_t r = IROUND(rr);
    const size_t n = size_t(w) * size_t(h);
    uint8_t* b1 = new (std::nothrow) uint8_t[std::max<size_t>(n, 1)];
    if (!b1) {
        ReportOutOfMemory();
        return 1;
    }
    std::memset(b1, 0, std::max<size_t>(n, 1));
    if (r < 1) {
        if (n) std::memcpy(b1, data, n);
    } else {
        const IppiSize roi = {int(std::max<int64_t>(int64_t(w) - 2 * int64_t(r), 0)),
                              int(std::max<int64_t>(int64_t(h) - 2 * int64_t(r), 0))};
        const IppiSize mask = {2 * r + 1, 2 * r + 1};
        const IppiPoint anchor = {r, r};
        // The primitive refuses an empty region; point at the start then.
        const size_t dlt = (roi.width > 0 && roi.height > 0) ? size_t(r) * w + r : 0;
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
