#pragma once

#include <cstdint>
#include <vector>

class SImage;

// A 24-bit BMP file of the opaque image img, rows bottom-up padded to 4
// bytes, with dpi as its resolution; false for an empty image.
bool EncodeBmp(const SImage& img, uint32_t dpi, std::vector<uint8_t>& out);
