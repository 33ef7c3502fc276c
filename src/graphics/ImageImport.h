#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CxImage;

// Largest image that import decodes, in pixels; larger ones are refused before
// their pixels are allocated.
constexpr uint64_t kMaxImportPixels = uint64_t(1) << 28;

// The size of a picture refused for it.
struct ImportSize {
    uint64_t width = 0, height = 0;
};

// Decodes the bytes of an image file into cx: BMP, GIF, JPEG, PNG, ICO, TIFF,
// TGA, PCX, WBMP, WMF, JPEG 2000 and MNG through the image library (first frame
// only), camera raw through the raw decoder. The format is told from the bytes;
// anything else, damaged data and images above maxPixels are refused with false
// and cx left empty; the size of an image refused for it goes to tooLarge.
// Data the decoder reports damaged or cut short, even when it would give
// pixels for it, is refused, the decoder's words for what is wrong going to
// damage (empty for any other refusal).
// The image library is limited to one thread and to these decoders, runs no
// external program, and takes every image up to kMaxImportPixels whatever
// the machine's policy for it says.
bool ImportImage(const uint8_t* data, size_t size, CxImage& cx, uint64_t maxPixels = kMaxImportPixels,
                 ImportSize* tooLarge = nullptr, std::string* damage = nullptr);

// The user's reason for the refusal of a picture of size: its size and the
// limit of maxPixels.
std::string TooLargeText(const ImportSize& size, uint64_t maxPixels = kMaxImportPixels);

// The user's reason for the refusal of a picture whose decoder found its
// data damaged, with the decoder's words.
std::string DamagedText(const std::string& damage);
