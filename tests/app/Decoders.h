#pragma once

#include <cstdint>
#include <string>
#include <vector>

class SImage;

// A file read back by the libraries that write it; w 0 when it cannot be read.
struct Decoded {
    int32_t w = 0, h = 0;
    int channels = 0;            // bytes a pixel in pixels
    std::vector<uint8_t> pixels; // rows top-down: R, G, B (, A)
    uint32_t xres = 0, yres = 0; // PNG pixels per metre, JPEG dots per inch, BMP pixels per metre
    int unit = -1;               // PNG pHYs unit, JPEG density unit
    int colourType = -1;         // PNG only

    const uint8_t* At(int32_t x, int32_t y) const { return pixels.data() + (size_t(y) * w + x) * channels; }
};

Decoded ReadPng(const std::string& path);
Decoded ReadJpeg(const std::string& path);
Decoded ReadGif(const std::string& path);
// Decoded by the image import; the resolution from the header.
Decoded ReadBmp(const std::string& path);

// R, G, B of every pixel of a premultiplied picture composed over
// background (0xRRGGBB), top-down: what an opaque export writes.
std::vector<uint8_t> Composed(const SImage& ref, uint32_t background);
