#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small image files written by the tests themselves. Pixels are given top row
// first as 0xAARRGGBB (straight alpha).
namespace sample {

using Bytes = std::vector<uint8_t>;

// 8-bit RGB, or RGBA when alpha is set.
Bytes Png(int w, int h, const std::vector<uint32_t>& argb, bool alpha);
// 16 bits a channel, RGBA (each 8-bit value v as v * 257).
Bytes Png16(int w, int h, const std::vector<uint32_t>& argb);
// Paletted, 8 bits an index: index i of the pixels takes palette colour i
// (0xAARRGGBB; the alphas go in a tRNS chunk when any is below 255).
Bytes PngPalette(int w, int h, const std::vector<uint8_t>& index, const std::vector<uint32_t>& palette);
// 8-bit grey, every pixel of level grey, made row by row (any size).
Bytes GreyPng(int w, int h, uint8_t grey);
// Indexed: index i of the pixels takes palette colour i; transparent is the
// transparent index or -1. With several frames, the same picture each time.
Bytes Gif(int w, int h, const std::vector<uint8_t>& index, const std::vector<uint32_t>& palette,
          int transparent, int frames = 1);
// Baseline, quality 95, RGB.
Bytes Jpeg(int w, int h, const std::vector<uint32_t>& argb);
// Baseline, quality 95, four CMYK channels (the bytes as given, 0xCCMMYYKK).
Bytes JpegCmyk(int w, int h, const std::vector<uint32_t>& cmyk);
// 24-bit, bottom-up rows padded to 4 bytes.
Bytes Bmp(int w, int h, const std::vector<uint32_t>& argb);

// 24-bit TGA, uncompressed or with one raw run-length packet a row (w up to
// 128), its rows and columns stored from the origin that bits 4 (right) and
// 5 (top) of descriptor give.
Bytes Tga(int w, int h, const std::vector<uint32_t>& argb, uint8_t descriptor, bool runLength = false);
// Uncompressed 8-bit RGB TIFF, one strip.
Bytes Tiff(int w, int h, const std::vector<uint32_t>& argb);
// Icon with one 32-bit image (with its alpha) and its AND mask.
Bytes Ico(int w, int h, const std::vector<uint32_t>& argb);
// Run-length PCX, 8 bits in three planes.
Bytes Pcx(int w, int h, const std::vector<uint32_t>& argb);
// A one-frame MNG carrying the PNG of these pixels.
Bytes Mng(int w, int h, const std::vector<uint32_t>& argb);
// Camera raw: a DNG of 16-bit RGGB samples, left in the left half of the
// columns and right in the others.
Bytes Dng(int w, int h, uint16_t left, uint16_t right);

// Placeable metafile: a box of 200 x 100 units at 1440 units an inch, filled
// with one rectangle in a solid brush of colour (0x00RRGGBB).
Bytes Wmf(uint32_t colour);

void WriteFile(const std::string& path, const Bytes& bytes);

} // namespace sample
