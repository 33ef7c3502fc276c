/*
 * Raster operations on packed 32-bit pixels that keep alpha in the top byte and store colour
 * channels already scaled by that alpha. It covers rectangle fills, colour washes over or outside
 * a rectangle, coverage-mask drawing and single-pixel blends. FillOutside goes through BlendRect,
 * which clips to the image before it touches memory. PremultiplyColors turns plain colours into
 * the stored form through the imaging library.
 */
#include "graphics/SImage.h"

#include "graphics/ReportError.h"
#include "platform/core/ImagePrims.h"

#include <algorithm>

void SImage::FillRect(const CRect& rect, uint32_t colour) {
    CRect r;
    if (!r.IntersectRect(rect, CRect(0, 0, w, h))) return;
    for (int32_t y = r.top; y < r.bottom; ++y) std::fill_n(PixelPtr(r.left, y), r.Width(), colour);
}

void SImage::BlendRect(const CRect& rect, uint32_t colour, int mode) {
    CRect r;
    // Mode 1 composes the colour over each pixel. Mode 3 keeps each pixel's alpha and tints its
    // colour in proportion to that alpha, so fully clear pixels stay clear. Any other mode does
    // nothing.
    if ((mode != 1 && mode != 3) || !r.IntersectRect(rect, CRect(0, 0, w, h))) return;
    const uint32_t A = colour >> 24, k = 256 - A;
    // The colour is scaled by its own alpha with (A + 1) >> 8. A = 255 keeps a channel whole and A
    // = 0 gives zero, which matches the weight k = 256 - A left for the pixel.
    const uint32_t cr = (colour >> 16 & 0xFF) * (A + 1) >> 8, cg = (colour >> 8 & 0xFF) * (A + 1) >> 8,
                   cb = (colour & 0xFF) * (A + 1) >> 8;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        uint32_t* d = PixelPtr(r.left, y);
        for (int32_t x = 0; x < r.Width(); ++x) {
            const uint32_t p = d[x], dA = p >> 24;
            const uint32_t dr = p >> 16 & 0xFF, dg = p >> 8 & 0xFF, db = p & 0xFF;
            if (mode == 1) {
                d[x] = ((dA * k >> 8) + A) << 24 | ((dr * k >> 8) + cr) << 16 | ((dg * k >> 8) + cg) << 8 |
                       ((db * k >> 8) + cb);
            } else if (dA > 0) {
                d[x] = dA << 24 | ((dr * k + dA * cr) >> 8) << 16 | ((dg * k + dA * cg) >> 8) << 8 |
                       ((db * k + dA * cb) >> 8);
            }
        }
    }
}

void SImage::FillOutside(const CRect& rect, uint32_t colour) {
    // Four bands around rect: top and bottom span the full width, and the sides run only between
    // rect.top and rect.bottom, so no pixel is tinted twice.
    if (rect.top > 0) BlendRect(CRect(0, 0, w, rect.top), colour, 3);
    if (rect.left > 0) BlendRect(CRect(0, rect.top, rect.left, rect.bottom), colour, 3);
    if (rect.right < w) BlendRect(CRect(rect.right, rect.top, w, rect.bottom), colour, 3);
    if (rect.bottom < h) BlendRect(CRect(0, rect.bottom, w, h), colour, 3);
}

void SImage::DrawMask(int32_t x, int32_t y, int32_t mw, int32_t mh, const uint8_t* mask, uint32_t colour) {
    if (!buf || !mask || mw <= 0 || mh <= 0) return;
    const uint32_t A1 = (colour >> 24) + 1, R1 = (colour >> 16 & 0xFF) + 1, G1 = (colour >> 8 & 0xFF) + 1,
                   B1 = (colour & 0xFF) + 1;
    uint32_t table[256];
    // Entry i is the colour at coverage i, scaled by alpha. For an opaque colour, i = 255 gives
    // alpha 255 * 256 >> 8 = 255.
    for (uint32_t i = 0; i < 256; ++i)
        table[i] = (i * A1 >> 8) << 24 | (i * A1 * R1 >> 16) << 16 | (i * A1 * G1 >> 16) << 8 | (i * A1 * B1 >> 16);
    const int32_t c0 = std::max(0, -x), c1 = std::min(mw, w - x); // mask columns inside the image
    if (c0 >= c1) return;
    for (int32_t j = std::max(0, -y); j < mh && y + j < h; ++j) {
        const uint8_t* m = mask + static_cast<size_t>(j) * static_cast<size_t>(mw) + c0;
        uint32_t* d = PixelPtr(x + c0, y + j);
        for (int32_t i = 0; i < c1 - c0; ++i) {
            const uint32_t e = table[m[i]], ea = e >> 24;
            if (ea == 255) {
                d[i] = colour;
            } else if (ea > 0) {
                const uint32_t k = 256 - ea, p = d[i];
                uint32_t q = 0;
                // Each of the four bytes, alpha included, becomes the entry plus the old byte
                // scaled by 256 - ea.
                for (int s = 0; s < 32; s += 8) q |= (((e >> s) & 0xFF) + (((p >> s) & 0xFF) * k >> 8)) << s;
                d[i] = q;
            }
        }
    }
}

uint32_t SImage::BlendPixel(uint32_t d, uint32_t colour) {
    const uint32_t A = colour >> 24;
    // Alpha adds and saturates at 255, while each colour channel moves toward colour by A / 255. A
    // = 0 returns d's channels and A = 255 returns colour's.
    uint32_t r = std::min<uint32_t>((d >> 24) + A, 255) << 24;
    for (int s = 0; s < 24; s += 8) r |= (((d >> s) & 0xFF) * (255 - A) + ((colour >> s) & 0xFF) * A) / 255 << s;
    return r;
}

uint32_t SImage::MixPixel(uint32_t s, uint32_t d) {
    // A fixed mix of 155 parts s to 100 parts d out of 255; alpha is s's alpha raised by 100 and
    // capped.
    uint32_t r = std::min<uint32_t>((s >> 24) + 100, 255) << 24;
    for (int k = 0; k < 24; k += 8) r |= (155 * ((s >> k) & 0xFF) + 100 * ((d >> k) & 0xFF)) / 255 << k;
    return r;
}

int PremultiplyColors(uint32_t* c, int32_t n) {
    if (!c || n <= 0) return 1;
    const IppiSize sz = {n, 1};
    VERIFY_STATUS_T("ippiAlphaPremul_8u_AC4IR((Ipp8u*)c,4,sz)",
                    ippiAlphaPremul_8u_AC4IR(reinterpret_cast<Ipp8u*>(c), 4, sz));
    return 1;
}
