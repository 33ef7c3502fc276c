#pragma once

#include <cstdint>
#include <vector>

class SImage;

namespace ires {

// The image as a PNG file: 8-bit RGBA, straight alpha, no time or text
// chunks, so that equal images give equal bytes. The image is consumed (its
// rows are converted in place). Empty on failure.
std::vector<uint8_t> PngBytes(SImage& image);

} // namespace ires
