/*
 * Turns an opaque SImage into a GIF in three steps. MakeGifPalette fills a 256-entry palette from
 * the quantizer, which is fed a 24-bit DIB copy of the image. DiffuseToPalette maps every pixel to
 * an index of that palette with error diffusion. EncodeGif writes the indices and the same palette
 * through giflib into a byte vector. The index vector DiffuseToPalette produces holds exactly the
 * w*h entries that EncodeGif checks for.
 */
#include "app/GifWriter.h"

#include "graphics/CQuantizer.h"
#include "graphics/SImage.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

bool MakeGifPalette(const SImage& img, RGBQUAD pal[256]) {
    if (img.w <= 0 || img.h <= 0) return false;
    // A packed 24-bit bitmap, rows bottom-up and padded to 4 bytes.
    const size_t stride = (static_cast<size_t>(img.w) * 3 + 3) & ~size_t(3);
    // Header and pixels share one zero-filled buffer, so the padding bytes at the end of each row
    // stay 0.
    std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + stride * static_cast<size_t>(img.h), 0);
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = img.w;
    h.biHeight = img.h;
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biCompression = BI_RGB;
    std::memcpy(dib.data(), &h, sizeof h);
    for (int32_t y = 0; y < img.h; ++y) {
        const uint32_t* src = img.PixelPtr(0, y);
        // Image row y lands h-1-y rows into the pixel area, so for h=3 the top row 0 is stored
        // last.
        uint8_t* row = dib.data() + sizeof h + stride * static_cast<size_t>(img.h - 1 - y);
        for (int32_t x = 0; x < img.w; ++x) {
            // The low, middle and high bytes of each pixel go out as blue, green and red, which is
            // the DIB's 24-bit byte order; the top byte is dropped.
            row[3 * x] = static_cast<uint8_t>(src[x]);
            row[3 * x + 1] = static_cast<uint8_t>(src[x] >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(src[x] >> 16);
        }
    }
    CQuantizer q;
    if (!q.ProcessImage(dib.data(), dib.size())) return false;
    // The table is zeroed first, so any entry SetColorTable does not write stays black.
    std::fill(pal, pal + 256, RGBQUAD{0, 0, 0, 0});
    q.SetColorTable(pal);
    return true;
}

namespace {

// Linear search by squared RGB distance. It stops early on an exact match (distance 0), and a tie
// keeps the lowest index.
int Nearest(const RGBQUAD pal[256], int r, int g, int b) {
    int best = 0, bestDist = 1 << 30;
    for (int i = 0; i < 256 && bestDist; ++i) {
        const int dr = r - pal[i].rgbRed, dg = g - pal[i].rgbGreen, db = b - pal[i].rgbBlue;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDist) bestDist = d, best = i;
    }
    return best;
}

} // namespace

bool DiffuseToPalette(const SImage& img, const RGBQUAD pal[256], std::vector<uint8_t>& indices) {
    if (img.w <= 0 || img.h <= 0) return false;
    const size_t w = static_cast<size_t>(img.w);
    indices.assign(w * static_cast<size_t>(img.h), 0);
    // Errors of this row and the next, three channels, one spare pixel each side.
    std::vector<int> cur((w + 2) * 3, 0), next((w + 2) * 3, 0);
    for (int32_t y = 0; y < img.h; ++y) {
        const uint32_t* src = img.PixelPtr(0, y);
        std::fill(next.begin(), next.end(), 0);
        for (size_t x = 0; x < w; ++x) {
            int c[3];
            for (int k = 0; k < 3; ++k)
                c[k] = std::clamp(static_cast<int>(src[x] >> (16 - 8 * k) & 0xFF) + cur[(x + 1) * 3 + k], 0,
                                  255);
            const int i = Nearest(pal, c[0], c[1], c[2]);
            indices[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(i);
            const int got[3] = {pal[i].rgbRed, pal[i].rgbGreen, pal[i].rgbBlue};
            for (int k = 0; k < 3; ++k) {
                const int e = c[k] - got[k];
                // The error goes 7/16 right, 3/16 down-left, 5/16 down and 1/16 down-right, with
                // slot x+2 the right neighbour and slot x the down-left one. Integer division
                // truncates toward zero, so e=-5 spreads as -2, 0, -1, 0.
                cur[(x + 2) * 3 + k] += e * 7 / 16;
                next[x * 3 + k] += e * 3 / 16;
                next[(x + 1) * 3 + k] += e * 5 / 16;
                next[(x + 2) * 3 + k] += e / 16;
            }
        }
        // After the swap, cur holds the errors aimed at the new row, and the old buffer is cleared
        // at the top of the next pass.
        cur.swap(next);
    }
    return true;
}

namespace {

// giflib's output callback appends the n bytes to the vector given to EGifOpen as user data and
// reports all n as written.
int AppendOut(GifFileType* gif, const GifByteType* data, int n) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

} // namespace

bool EncodeGif(int32_t w, int32_t h, const std::vector<uint8_t>& indices, const RGBQUAD pal[256],
               std::vector<uint8_t>& out) {
    // GIF sizes are 16-bit, hence the 65535 limit; the index vector must hold exactly w*h entries.
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535 || indices.size() != static_cast<size_t>(w) * h)
        return false;
    // The vector is emptied before opening so that the callback builds the file from nothing.
    out.clear();
    int err = 0;
    GifFileType* gif = EGifOpen(&out, AppendOut, &err);
    if (!gif) return false;
    GifColorType colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {pal[i].rgbRed, pal[i].rgbGreen, pal[i].rgbBlue};
    // The screen carries one 256-entry global map at colour resolution 8 with background index 0.
    // The single image covers the whole screen, is not interlaced and has no local map.
    ColorMapObject* map = GifMakeMapObject(256, colours);
    bool ok = map && EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    // Rows go out top-down, one EGifPutLine call each, and the loop stops at the first failure.
    for (int32_t y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType*>(indices.data() + static_cast<size_t>(y) * w), w) ==
             GIF_OK;
    // The map is freed and the file closed even after a failure, and a failed close also makes the
    // result false.
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &err) != GIF_OK) ok = false;
    return ok;
}
