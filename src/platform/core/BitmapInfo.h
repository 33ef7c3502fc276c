#pragma once

#include <cstdint>

// Header of a packed device-independent bitmap: this 40-byte header, then its
// colour table (RGBQUAD entries) when the depth is 8 bits or less, then the
// pixel rows, each padded to a multiple of 4 bytes. Little-endian on file.

enum : uint32_t { BI_RGB = 0 };

struct BITMAPINFOHEADER {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    uint8_t rgbBlue;
    uint8_t rgbGreen;
    uint8_t rgbRed;
    uint8_t rgbReserved;
};
static_assert(sizeof(RGBQUAD) == 4);
