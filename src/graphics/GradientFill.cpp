#include "graphics/GradientFill.h"

#include "graphics/GradDef.h"
#include "graphics/IRound.h"
#include "graphics/KxAlpha.h"
#include "graphics/SImage.h"

#include <algorithm>
#include <cmath>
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

// Composes one row: d the pixels, m the mask bytes, c the table entries.
void ComposeRow(uint32_t* d, const uint8_t* m, const uint32_t* c, int32_t n, int mode) {
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t mb = m[i];
        if (mb == 0) continue;
        const uint32_t k = mb + 1, e = c[i], p = d[i], eA = e >> 24, dA = p >> 24;
        switch (mode) {
        case 0:
            if (mb == 255)
                d[i] = e;
            else
                d[i] = (((eA * k) >> 8) << 24) | (((Ch(e, 16) * k) >> 8) << 16) |
                       (((Ch(e, 8) * k) >> 8) << 8) | ((Ch(e, 0) * k) >> 8);
            break;
        case 1:
            if (mb == 255) {
                if (eA == 255) {
                    d[i] = e;
                } else {
                    const uint32_t w = 256 - eA;
                    d[i] = ((eA + ((dA * w) >> 8)) << 24) | ((Ch(e, 16) + ((Ch(p, 16) * w) >> 8)) << 16) |
                           ((Ch(e, 8) + ((Ch(p, 8) * w) >> 8)) << 8) | (Ch(e, 0) + ((Ch(p, 0) * w) >> 8));
                }
            } else {
                const uint32_t a = (eA * k) >> 8, w = 256 - a;
                const uint32_t na = std::min<uint32_t>(a + ((dA * w) >> 8), 255);
                // Partial coverage can round a channel past the alpha.
                const uint32_t r = std::min((Ch(p, 16) * w + Ch(e, 16) * k) >> 8, na);
                const uint32_t g = std::min((Ch(p, 8) * w + Ch(e, 8) * k) >> 8, na);
                const uint32_t b = std::min((Ch(p, 0) * w + Ch(e, 0) * k) >> 8, na);
                d[i] = (na << 24) | (r << 16) | (g << 8) | b;
            }
            break;
        case 2:
            if (dA < 255) {
                uint32_t w = 256 - dA;
                if (mb < 255) w = (w * mb) >> 8;
                d[i] = ((dA + ((eA * w) >> 8)) << 24) | ((Ch(p, 16) + ((Ch(e, 16) * w) >> 8)) << 16) |
                       ((Ch(p, 8) + ((Ch(e, 8) * w) >> 8)) << 8) | (Ch(p, 0) + ((Ch(e, 0) * w) >> 8));
            }
            break;
        case 3:
            if (dA > 0) {
                uint32_t a = eA, t = dA;
                if (mb < 255) a = (a * k) >> 8, t = (dA * k) >> 8;
                const uint32_t w = 256 - a;
                d[i] = (dA << 24) | (((Ch(p, 16) * w + Ch(e, 16) * t) >> 8) << 16) |
                       (((Ch(p, 8) * w + Ch(e, 8) * t) >> 8) << 8) | ((Ch(p, 0) * w + Ch(e, 0) * t) >> 8);
            }
            break;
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

    const int32_t cols = int32_t(x1 - x0);
    std::vector<uint32_t> row(static_cast<size_t>(cols));
    for (int64_t y = y0; y < y1; ++y) {
        const int64_t ry = y - sy;
        if (!radial) {
            int64_t acc = (x0 - sx) * kx + ry * ky + 32768;
            for (int32_t i = 0; i < cols; ++i, acc += kx)
                row[i] = table[size_t(std::clamp<int64_t>(acc >> 16, 0, n))];
        } else {
            const uint64_t ry2 = uint64_t(ry * ry);
            for (int32_t i = 0; i < cols; ++i) {
                const int64_t rx = x0 + i - sx;
                const uint64_t idx = (uint64_t(rx * rx) + ry2) >> shift;
                row[i] = table[size_t(std::min<uint64_t>(idx, uint64_t(n)))];
            }
        }
        ComposeRow(image.buf + size_t(y) * image.w + x0,
                   mask.data + size_t(y - maskPos.y) * mask.w + (x0 - maskPos.x), row.data(), cols, mode);
    }
}
