// Gradient fills of the raster image.
#include "graphics/ColorRamp.h"
#include "graphics/GradDef.h"
#include "graphics/GradientFill.h"
#include "graphics/IRound.h"
#include "graphics/KxAlpha.h"
#include "graphics/SImage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// A table entry over a pixel: opaque entries replace it, others are composed
// source-over, transparent ones leave it.
inline uint32_t Over(uint32_t d, uint32_t c) {
    // Pixels are stored scaled by alpha, so composing is the entry plus the pixel scaled by 256 -
    // a.
    const uint32_t a = c >> 24;
    if (a == 255) return c;
    if (a == 0) return d;
    const uint32_t w = 256 - a;
    return (((c >> 24) + (((d >> 24) * w) >> 8)) << 24) |
           ((((c >> 16) & 255) + ((((d >> 16) & 255) * w) >> 8)) << 16) |
           ((((c >> 8) & 255) + ((((d >> 8) & 255) * w) >> 8)) << 8) | ((c & 255) + (((d & 255) * w) >> 8));
}

// The table, 16.16 steps and clipped area of a plain fill from gd.p1 to gd.p2.
struct LinearFill {
    std::vector<uint32_t> table;
    int64_t n = 0, kx = 0, ky = 0;
    CRect r;

    // False when the end points coincide.
    bool Build(const GradDef& gd, const SImage& img) {
        const int64_t dx = int64_t(gd.p2.x) - gd.p1.x, dy = int64_t(gd.p2.y) - gd.p1.y;
        if (dx == 0 && dy == 0) return false;
        const double l2 = double(dx) * dx + double(dy) * dy;
        // The table has about 1.5 entries per pixel of gradient length, kept within 10..1000.
        n = int64_t(std::clamp(std::ceil(1.5 * std::sqrt(l2)), 10.0, 1000.0));
        // kx and ky step the projection so that p1 maps to 0 and p2 to n. For p1 = (0, 0) and p2 =
        // (100, 0): n = 150, kx = 98304 (1.5 in 16.16), and x = 100 reaches 150.
        kx = IROUND(double(n) * dx * 65536 / l2);
        ky = IROUND(double(n) * dy * 65536 / l2);
        table.resize(size_t(n + 1));
        BuildGradientLUT(gd, table.data(), int(n + 1), 1.0f);
        // Only the part of gd.rct inside the image is filled.
        r = gd.rct & CRect(0, 0, img.w, img.h);
        return true;
    }
    // Projection of (x, y) along the gradient, 16.16.
    int64_t At(const GradDef& gd, int32_t x, int32_t y) const {
        return (int64_t(x) - gd.p1.x) * kx + (int64_t(y) - gd.p1.y) * ky;
    }
    // Positions before p1 or beyond p2 take the end entries.
    uint32_t Entry(int64_t acc) const { return table[size_t(std::clamp<int64_t>(acc >> 16, 0, n))]; }
};

} // namespace

void SImage::FillGradient(const GradDef& gd) {
    LinearFill f;
    // Needs at least two colours and two opacities; coinciding end points draw nothing.
    if (!buf || gd.colors.size() < 2 || gd.opacs.size() < 2 || !f.Build(gd, *this)) return;
    for (int32_t y = f.r.top; y < f.r.bottom; ++y) {
        uint32_t* d = buf + size_t(y) * w;
        int64_t acc = f.At(gd, f.r.left, y);
        // Along a row only x changes, so the projection grows by kx per pixel.
        for (int32_t x = f.r.left; x < f.r.right; ++x, acc += f.kx)
            d[x] = Over(d[x], f.Entry(acc));
    }
}

void SImage::FillGradientMasked(const KxAlpha& mask, const GradDef& gd) {
    LinearFill f;
    // The mask must match gd.rct in size. Because f.r lies within gd.rct, every mask index stays
    // inside the mask.
    if (!buf || !mask.data || mask.w != gd.rct.Width() || mask.h != gd.rct.Height() || !f.Build(gd, *this))
        return;
    for (int32_t y = f.r.top; y < f.r.bottom; ++y) {
        uint32_t* d = buf + size_t(y) * w;
        const uint8_t* m = mask.data + size_t(y - gd.rct.top) * mask.w;
        int64_t acc = f.At(gd, f.r.left, y);
        for (int32_t x = f.r.left; x < f.r.right; ++x, acc += f.kx) {
            const uint32_t mb = m[x - gd.rct.left], p = d[x], dA = p >> 24;
            if (mb == 0 || dA == 0) continue;
            // Only the table's alpha is used, scaled by the mask byte when that byte is below 255.
            uint32_t v = f.Entry(acc) >> 24;
            if (mb < 255) v = ((v + 1) * mb) >> 8;
            // Toward white at the pixel's own alpha.
            const uint32_t wv = (dA + 1) * v, iv = 256 - v;
            // Each channel becomes (ch * (256 - v) + (dA + 1) * v) >> 8. At dA = 255 and v = 255,
            // a zero channel becomes 255.
            d[x] = (p & 0xFF000000) | (((((p >> 16) & 255) * iv + wv) >> 8) << 16) |
                   (((((p >> 8) & 255) * iv + wv) >> 8) << 8) | (((p & 255) * iv + wv) >> 8);
        }
    }
}

void SImage::GradientRect(int32_t x, int32_t y, int32_t rw, int32_t rh, uint32_t c1, uint32_t c2, float angle,
                          float curve) {
    if (!buf || rw < 1 || rh < 1 || !std::isfinite(angle)) return;
    // The unit direction of angle in 16.16; NaN or infinite angles were rejected above.
    const int64_t kx = IROUND(std::cos(double(angle)) * 65536), ky = IROUND(std::sin(double(angle)) * 65536);
    const int64_t px = (int64_t(rw) - 1) * kx, py = (int64_t(rh) - 1) * ky;
    // The corners' projections set the ramp's span, one entry per unit. Angle 0 with rw = 100
    // gives kx = 65536, corners 0, 99, 0, 99 and a 100-entry ramp, one entry per column.
    const int64_t corners[4] = {0, px >> 16, py >> 16, (px + py) >> 16};
    const int64_t lo = *std::min_element(corners, corners + 4), hi = *std::max_element(corners, corners + 4);
    if (hi - lo >= INT32_MAX) return;
    std::vector<uint32_t> ramp(size_t(hi - lo + 1));
    ColorRamp(c1, c2, int(ramp.size()), curve, ramp.data());
    // Premultiplied so that Over can treat ramp entries like stored pixels.
    PremultiplyColors(ramp.data(), int(ramp.size()));
    // Pixels of the rectangle inside the image.
    const int64_t i0 = std::max<int64_t>(0, -int64_t(x)), i1 = std::min<int64_t>(rw, int64_t(w) - x);
    const int64_t j0 = std::max<int64_t>(0, -int64_t(y)), j1 = std::min<int64_t>(rh, int64_t(h) - y);
    for (int64_t j = j0; j < j1; ++j) {
        uint32_t* d = buf + size_t(y + j) * w + x;
        // Subtracting lo shifts the smallest corner projection to index 0.
        int64_t acc = i0 * kx + j * ky - lo * 65536;
        for (int64_t i = i0; i < i1; ++i, acc += kx)
            d[i] = Over(d[i], ramp[size_t(acc >> 16)]);
    }
}

void GradientFillRect(const CRect& rect, SImage& image, uint32_t c1, uint32_t c2, float angle, float curve) {
    image.GradientRect(rect.left, rect.top, rect.Width(), rect.Height(), c1, c2, angle, curve);
}
