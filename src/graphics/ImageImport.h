#pragma once

#include <cstddef>
#include <cstdint>

class CxImage;

// Largest image that import decodes, in pixels; larger ones are refused before
// their pixels are allocated.
constexpr uint64_t kMaxImportPixels = uint64_t(1) << 28;

// Decodes the bytes of an image file into cx: BMP, GIF, JPEG, PNG, ICO, TIFF,
// TGA, PCX, WBMP, WMF, JPEG 2000 and MNG through the image library (first frame
// only), camera raw through the raw decoder. The format is told from the bytes;
// anything else, damaged data and images above maxPixels are refused with false
// and cx left empty. The image library is limited to one thread and to these
// decoders, and runs no external program.
bool ImportImage(const uint8_t* data, size_t size, CxImage& cx, uint64_t maxPixels = kMaxImportPixels);
