/*
 * Builds a BMP file in memory: a 14-byte file header and a 40-byte info header, written
 * little-endian through Put16 and Put32, then the pixel rows in reverse order.
 */
#include "app/BmpWriter.h"

#include "graphics/SImage.h"

#include <cmath>

namespace {

void Put16(uint8_t*& p, uint32_t v) {
    *p++ = static_cast<uint8_t>(v), *p++ = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t*& p, uint32_t v) {
    Put16(p, v & 0xFFFF), Put16(p, v >> 16);
}

} // namespace

bool EncodeBmp(const SImage& img, uint32_t dpi, std::vector<uint8_t>& out) {
    if (img.w <= 0 || img.h <= 0) return false;
    constexpr size_t kHeaders = 14 + 40;
    // Rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, rounded up to 16.
    const size_t stride = (static_cast<size_t>(img.w) * 3 + 3) & ~size_t(3);
    const uint64_t pixels = static_cast<uint64_t>(stride) * static_cast<uint64_t>(img.h);
    // Refused when the file's 32-bit size fields cannot hold it.
    if (pixels + kHeaders > UINT32_MAX) return false;
    out.assign(kHeaders + pixels, 0);
    // Dots per inch become pixels per metre: 96 gives 9600 / 2.54, about 3779.5, rounded to 3780.
    const auto ppm = static_cast<uint32_t>(std::lround(static_cast<float>(dpi) * 100 / 2.54f));
    uint8_t* p = out.data();
    *p++ = 'B', *p++ = 'M';
    Put32(p, static_cast<uint32_t>(out.size()));
    Put32(p, 0);
    Put32(p, kHeaders);
    Put32(p, 40);
    Put32(p, static_cast<uint32_t>(img.w));
    Put32(p, static_cast<uint32_t>(img.h)); // positive: bottom-up
    Put16(p, 1);
    Put16(p, 24);
    Put32(p, 0); // BI_RGB
    Put32(p, static_cast<uint32_t>(pixels));
    Put32(p, ppm);
    Put32(p, ppm);
    Put32(p, 0);
    Put32(p, 0);
    for (int32_t y = 0; y < img.h; ++y) {
        const uint32_t* src = img.PixelPtr(0, y);
        uint8_t* row = out.data() + kHeaders + stride * static_cast<size_t>(img.h - 1 - y);
        for (int32_t x = 0; x < img.w; ++x) {
            // The low three bytes of each pixel, lowest first; the top byte is dropped.
            row[3 * x] = static_cast<uint8_t>(src[x]);
            row[3 * x + 1] = static_cast<uint8_t>(src[x] >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(src[x] >> 16);
        }
    }
    return true;
}
