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
// Indexed: index i of the pixels takes palette colour i; transparent is the
// transparent index or -1.
Bytes Gif(int w, int h, const std::vector<uint8_t>& index, const std::vector<uint32_t>& palette,
          int transparent);
// Baseline, quality 95, RGB.
Bytes Jpeg(int w, int h, const std::vector<uint32_t>& argb);
// Baseline, quality 95, four CMYK channels (the bytes as given, 0xCCMMYYKK).
Bytes JpegCmyk(int w, int h, const std::vector<uint32_t>& cmyk);
// 24-bit, bottom-up rows padded to 4 bytes.
Bytes Bmp(int w, int h, const std::vector<uint32_t>& argb);

void WriteFile(const std::string& path, const Bytes& bytes);

} // namespace sample
