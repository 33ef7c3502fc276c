#pragma once

#include <cstddef>
#include <cstdint>

class CxImage;

// Decodes a plain PNG file, as the interface images are: 8-bit RGB or RGBA
// samples, not interlaced, with no chunk that bears on its colours
// (transparency, gamma, chromaticities, colour profile, significant bits,
// background). The pixels are those the image library gives (alpha plane
// only for RGBA). False, with cx empty, for any other or damaged file, and
// for one above maxPixels pixels: the image library has the say on those.
bool ReadPlainPng(const uint8_t* data, size_t size, CxImage& cx, uint64_t maxPixels);
