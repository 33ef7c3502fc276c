// Interface drawing primitives of the raster image: the small spans, frames
// and fills the system's own controls are painted with.
#include "graphics/ColorRamp.h"
#include "graphics/ReportError.h"
#include "graphics/SImage.h"

#include <algorithm>
#include <vector>

namespace {

// The part [a, b) of a span that lies inside 0..limit.
inline bool ClipSpan(int32_t& a, int32_t& b, int32_t limit) {
    // Clips [a, b) to [0, limit): a = -3, b = 5 and limit 4 give [0, 4). Returns false when
    // nothing remains.
    a = std::max(a, 0);
    b = std::min(b, limit);
    return a < b;
}

inline uint32_t Brighten(uint32_t p, int32_t delta) {
    // Each colour channel moves by delta with clamping, and the result is always opaque whatever
    // p's alpha was.
    delta = std::clamp(delta, -255, 255);
    const int32_t r = std::clamp(int32_t((p >> 16) & 255) + delta, 0, 255);
    const int32_t g = std::clamp(int32_t((p >> 8) & 255) + delta, 0, 255);
    const int32_t b = std::clamp(int32_t(p & 255) + delta, 0, 255);
    return 0xFF000000u | uint32_t(r << 16) | uint32_t(g << 8) | uint32_t(b);
}

} // namespace

// Draws n-by-n squares in light and dark grey over r, alternating along each row; every row of
// squares starts with the other shade. Squares at the right and bottom edges are cut to r, and
// 64-bit counters keep x + n from overflowing.
void SImage::Checkerboard(const CRect& r, int32_t n) {
    if (!buf || n <= 0) return;
    bool rowLight = true;
    for (int64_t y = r.top; y < r.bottom; y += n, rowLight = !rowLight) {
        bool light = rowLight;
        for (int64_t x = r.left; x < r.right; x += n, light = !light) {
            const CRect r0(int32_t(x), int32_t(y), int32_t(std::min<int64_t>(x + n, r.right)),
                           int32_t(std::min<int64_t>(y + n, r.bottom)));
            VERIFY_CALL_T("r0.IsRectEmpty()==0", r0.IsRectEmpty() == 0);
            FillRect(r0, light ? 0xFFE6E6E6u : 0xFF808080u);
        }
    }
}

void SImage::Darken() {
    const size_t n = buf ? size_t(w) * size_t(h) : 0;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t p = buf[i];
        // All four bytes, alpha too, are scaled by 150 / 256 (about 0.59), so colour stays scaled
        // by alpha.
        buf[i] = ((((p >> 24) * 150) >> 8) << 24) | (((((p >> 16) & 255) * 150) >> 8) << 16) |
                 (((((p >> 8) & 255) * 150) >> 8) << 8) | (((p & 255) * 150) >> 8);
    }
}

void SImage::Tint(uint32_t colour) {
    const size_t n = buf ? size_t(w) * size_t(h) : 0;
    const uint32_t tr = (colour >> 16) & 255, tg = (colour >> 8) & 255, tb = colour & 255;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t p = buf[i];
        // Channels are scaled by the tint byte over 256 and alpha is kept; even a tint of 255
        // turns 200 into 199.
        buf[i] = (p & 0xFF000000u) | (((((p >> 16) & 255) * tr) >> 8) << 16) |
                 (((((p >> 8) & 255) * tg) >> 8) << 8) | (((p & 255) * tb) >> 8);
    }
}

int32_t SImage::DashRect(int32_t phase, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!buf) return phase;
    // Near edges are pulled in to 0 and far edges to w - 1 and h - 1, so a rectangle partly
    // outside is drawn along the image border. A rectangle one pixel wide or tall draws nothing.
    const int32_t x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int32_t x1 = int32_t(std::min<int64_t>(int64_t(x) + width - 1, int64_t(w) - 1));
    const int32_t y1 = int32_t(std::min<int64_t>(int64_t(y) + height - 1, int64_t(h) - 1));
    if (x0 >= x1 || y0 >= y1) return phase;
    // The phase is brought into 0..9, so -3 becomes 7.
    int32_t ph = ((phase % 10) + 10) % 10;
    auto visit = [&](int32_t px, int32_t py) {
        // After the step, values 1..4 paint black and 5..10 white, giving a period of ten. The
        // returned phase lets the next call continue the dashes.
        ++ph;
        buf[size_t(py) * w + px] = ph < 5 ? 0xFF000000u : 0xFFFFFFFFu;
        if (ph >= 10) ph = 0;
    };
    // Goes clockwise from the top-left; each corner is visited by both of its sides and advances
    // the pattern twice.
    for (int32_t i = x0; i <= x1; ++i)
        visit(i, y0);
    for (int32_t j = y0; j <= y1; ++j)
        visit(x1, j);
    for (int32_t i = x1; i >= x0; --i)
        visit(i, y1);
    for (int32_t j = y1; j >= y0; --j)
        visit(x0, j);
    return ph;
}

void SImage::BlendFrame(uint32_t colour, const CRect& r) {
    VERIFY_CALL_T("r.left>=0&&r.top>=0&&r.right<=w&&r.bottom<=h",
                  r.left >= 0 && r.top >= 0 && r.right <= w && r.bottom <= h);
    // The sides skip the top and bottom rows, so each corner is blended once. A frame one row tall
    // blends that row twice.
    if (r.IsRectEmpty()) return;
    BlendHLine(r.left, r.right, r.top, colour);
    BlendHLine(r.left, r.right, r.bottom - 1, colour);
    BlendVLine(r.top + 1, r.bottom - 1, r.left, colour);
    BlendVLine(r.top + 1, r.bottom - 1, r.right - 1, colour);
}

void SImage::ShadowFrame(float curve, const CRect& r) {
    uint32_t ramp[5];
    // Five frames, each inset one more pixel, run from opaque to transparent in the same colour
    // along curve.
    ColorRamp(0xFF86B4CA, 0x0086B4CA, 5, curve, ramp);
    for (int32_t k = 0; k < 5; ++k)
        BlendFrame(ramp[k], CRect(r.left + k, r.top + k, r.right - k, r.bottom - k));
}

void SImage::FadeHLine(int32_t n, int32_t y, uint32_t c1, uint32_t c2, float curve) {
    const int32_t half = n / 2;
    if (!buf || half <= 0 || y < 0 || y >= h) return;
    std::vector<uint32_t> ramp(static_cast<size_t>(half));
    ColorRamp(c1, c2, half, curve, ramp.data());
    uint32_t* d = buf + size_t(y) * w;
    // The ramp runs out and back: n = 7 gives half = 3 and indices 0, 1, 2, 2, 1, 0, so an odd
    // last pixel is never drawn.
    const int32_t end = int32_t(std::min<int64_t>(int64_t(half) * 2, w));
    for (int32_t x = 0; x < end; ++x)
        d[x] = BlendPixel(d[x], ramp[size_t(x < half ? x : 2 * half - 1 - x)]);
}

void SImage::FadeVLine(int32_t x, uint32_t c1, uint32_t c2, float curve) {
    if (!buf || x < 0 || x >= w) return;
    uint32_t ramp[20];
    ColorRamp(c1, c2, 20, curve, ramp);
    // Covers a fixed 40 rows from the top with the 20-entry ramp mirrored, cut short by the image
    // height.
    const int32_t end = std::min(40, h);
    for (int32_t y = 0; y < end; ++y) {
        uint32_t& p = buf[size_t(y) * w + x];
        p = BlendPixel(p, ramp[y < 20 ? y : 39 - y]);
    }
}

namespace {

// Applies f to every pixel of the span [a, b) of row y (or column x) that lies
// inside the image.
template <class F> void EachInRow(SImage& img, int32_t a, int32_t b, int32_t y, F f) {
    // Rows outside the image and spans clipped to nothing change no pixel.
    if (!img.buf || y < 0 || y >= img.h || !ClipSpan(a, b, img.w)) return;
    uint32_t* d = img.buf + size_t(y) * img.w;
    for (int32_t x = a; x < b; ++x)
        d[x] = f(d[x]);
}

template <class F> void EachInColumn(SImage& img, int32_t a, int32_t b, int32_t x, F f) {
    if (!img.buf || x < 0 || x >= img.w || !ClipSpan(a, b, img.h)) return;
    for (int32_t y = a; y < b; ++y)
        img.buf[size_t(y) * img.w + x] = f(img.buf[size_t(y) * img.w + x]);
}

} // namespace

void SImage::SetHLine(int32_t x0, int32_t x1, int32_t y, uint32_t colour) {
    EachInRow(*this, x0, x1, y, [colour](uint32_t) { return colour; });
}

void SImage::SetVLine(int32_t y0, int32_t y1, int32_t x, uint32_t colour) {
    EachInColumn(*this, y0, y1, x, [colour](uint32_t) { return colour; });
}

void SImage::BlendHLine(int32_t x0, int32_t x1, int32_t y, uint32_t colour) {
    EachInRow(*this, x0, x1, y, [colour](uint32_t p) { return BlendPixel(p, colour); });
}

void SImage::BlendVLine(int32_t y0, int32_t y1, int32_t x, uint32_t colour) {
    EachInColumn(*this, y0, y1, x, [colour](uint32_t p) { return BlendPixel(p, colour); });
}

void SImage::BrightenHLine(int32_t x0, int32_t x1, int32_t y, int32_t delta) {
    EachInRow(*this, x0, x1, y, [delta](uint32_t p) { return Brighten(p, delta); });
}

void SImage::BrightenVLine(int32_t y0, int32_t y1, int32_t x, int32_t delta) {
    EachInColumn(*this, y0, y1, x, [delta](uint32_t p) { return Brighten(p, delta); });
}

void SImage::DrawBevel(const CRect& r, int32_t a, int style, int flags) {
    if (r.IsRectEmpty() || style < 0 || style > 3) return;
    // Deltas of the left/top and of the right/bottom edges by style: raised,
    // sunken, both darker, both lighter.
    static const int kFirst[4] = {1, -1, -1, 1}, kSecond[4] = {-1, 1, -1, 1};
    const int32_t d1 = kFirst[style] * a, d2 = kSecond[style] * a;
    // With all four edges, each side stops one pixel short at one end, so every corner pixel is
    // brightened exactly once. With separate flags, adjacent edges share their corner and brighten
    // it twice.
    if (flags == 15) {
        BrightenVLine(r.top + 1, r.bottom, r.left, d1);
        BrightenHLine(r.left, r.right - 1, r.top, d1);
        BrightenVLine(r.top, r.bottom - 1, r.right - 1, d2);
        BrightenHLine(r.left + 1, r.right, r.bottom - 1, d2);
        return;
    }
    // Bits 4, 1, 8 and 2 select the left, top, right and bottom edges.
    if (flags & 4) BrightenVLine(r.top, r.bottom, r.left, d1);
    if (flags & 1) BrightenHLine(r.left, r.right, r.top, d1);
    if (flags & 8) BrightenVLine(r.top, r.bottom, r.right - 1, d2);
    if (flags & 2) BrightenHLine(r.left, r.right, r.bottom - 1, d2);
}

void SImage::DrawBevel2(const CRect& r, int32_t a, int outer, int inner, int flags) {
    DrawBevel(r, a, outer, flags);
    // The inner bevel sits one pixel inside the outer one and has its own style.
    DrawBevel(CRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1), a, inner, flags);
}
