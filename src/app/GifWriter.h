#pragma once

#include "platform/core/BitmapInfo.h"

#include <cstdint>
#include <vector>

class SImage;

// A 256-colour palette for the opaque image img from the octree quantizer;
// false when the image cannot be handed to it.
bool MakeGifPalette(const SImage& img, RGBQUAD pal[256]);

// One palette index a pixel, rows top-down: every colour of the opaque image
// img goes to the nearest of the 256 entries of pal, its error spread onto the
// neighbours not yet done (Floyd-Steinberg). False for an empty image.
bool DiffuseToPalette(const SImage& img, const RGBQUAD pal[256], std::vector<uint8_t>& indices);

// A GIF file of w x h indices into pal; false when giflib fails.
bool EncodeGif(int32_t w, int32_t h, const std::vector<uint8_t>& indices, const RGBQUAD pal[256],
               std::vector<uint8_t>& out);
