/*
 * Moves pixels between this image and other forms. It reads a library image with bottom-up 24-bit
 * rows and an optional alpha plane, and describes a device bitmap directly over this buffer. Rows
 * can be exported in place, either as 24-bit colour composed over a background or as unscaled
 * 32-bit colour. The whole image can also be flattened onto a background.
 */
#include "graphics/SImage.h"

#include "graphics/ReportError.h"
#include "platform/core/CBitmap.h"
#include "platform/core/CxImage.h"

#include <algorithm>

int SImage::CreateFromCxi(const CxImage& ci) {
    Create(ci.GetWidth(), ci.GetHeight(), 0, 0);
    if (ci.GetWidth() > 0 && ci.GetHeight() > 0 && !buf) return 0;
    for (int32_t y = 0; y < h; ++y) {
        // Library rows run bottom-up.
        const uint8_t* bgr = ci.GetRow(h - 1 - y);
        const uint8_t* alpha = ci.GetAlphaRow(h - 1 - y);
        uint32_t* out = PixelPtr(0, y);
        for (int32_t x = 0; x < w; ++x) {
            // Without an alpha plane, a = 256, which keeps channels whole and stores alpha 255.
            // With alpha 128, a = 129 and a channel of 200 becomes 100.
            const uint32_t a = alpha ? alpha[x] + 1u : 256u;
            const uint32_t b = bgr[3 * x] * a >> 8, g = bgr[3 * x + 1] * a >> 8, r = bgr[3 * x + 2] * a >> 8;
            out[x] = (a - 1) << 24 | r << 16 | g << 8 | b;
        }
    }
    return 1;
}

int SImage::ToCBitmap(CBitmap& bmp) const {
    BITMAP bm;
    bm.bmType = 0;
    bm.bmWidth = w;
    bm.bmHeight = h;
    bm.bmWidthBytes = w * 4;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = 32;
    bm.bmBits = buf;
    VERIFY_CALL_T("bmp.CreateBitmapIndirect(&bm)", bmp.CreateBitmapIndirect(&bm));
    return 1;
}

namespace {

// Channel c of alpha a composed over background channel bg.
inline uint32_t Over(uint32_t c, uint32_t a, uint32_t bg) { return std::min<uint32_t>(c + (bg * (256 - a) >> 8), 255); }

} // namespace

uint8_t* SImage::ExportRow(int32_t y, int flag, uint32_t background) {
    uint32_t* row = PixelPtr(0, y);
    if (!row) return nullptr;
    // The row is rewritten in place, so afterwards it no longer holds this image's pixel form.
    uint8_t* out = reinterpret_cast<uint8_t*>(row);
    if (flag) {
        const uint32_t br = background >> 16 & 0xFF, bgg = background >> 8 & 0xFF, bb = background & 0xFF;
        // Three bytes a pixel from the start of the row: each write stays
        // behind the pixel being read.
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t p = row[x], a = p >> 24;
            // Red goes to the first byte, then green, then blue.
            out[3 * x] = static_cast<uint8_t>(Over(p >> 16 & 0xFF, a, br));
            out[3 * x + 1] = static_cast<uint8_t>(Over(p >> 8 & 0xFF, a, bgg));
            out[3 * x + 2] = static_cast<uint8_t>(Over(p & 0xFF, a, bb));
        }
        return out;
    }
    for (int32_t x = 0; x < w; ++x) {
        const uint32_t p = row[x], a = p >> 24;
        uint8_t* q = out + 4 * x;
        if (a == 0) {
            q[0] = q[1] = q[2] = q[3] = 0;
            continue;
        }
        // Dividing by alpha undoes the stored scaling: channel 100 at alpha 128 gives 200, capped
        // at 255.
        q[0] = static_cast<uint8_t>(std::min<uint32_t>((p >> 16 & 0xFF) * 256 / a, 255));
        q[1] = static_cast<uint8_t>(std::min<uint32_t>((p >> 8 & 0xFF) * 256 / a, 255));
        q[2] = static_cast<uint8_t>(std::min<uint32_t>((p & 0xFF) * 256 / a, 255));
        q[3] = static_cast<uint8_t>(a);
    }
    return out;
}

void SImage::Flatten(uint32_t background) {
    const uint32_t br = background >> 16 & 0xFF, bgg = background >> 8 & 0xFF, bb = background & 0xFF;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t p = buf[i], a = p >> 24;
        // Every pixel comes out opaque.
        buf[i] = 0xFF000000u | Over(p >> 16 & 0xFF, a, br) << 16 | Over(p >> 8 & 0xFF, a, bgg) << 8 |
                 Over(p & 0xFF, a, bb);
    }
}
