#pragma once

#include <cstdint>
#include <string>

// The image library's resource limits for pictures of up to kMaxImportPixels
// are a policy file that the build writes into this folder of the program
// folder; the library reads it before the machine's own policy.
constexpr char kImageLibraryPolicyFolder[] = "data/magick";

// Bytes of the library's pixel cache a pixel: its pixel and its colour index.
extern const uint64_t kMagickBytesPerPixel;

// The text of that policy file.
std::string ImageLibraryLimitsPolicy();
