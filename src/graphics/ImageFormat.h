#pragma once

#include <cstddef>
#include <cstdint>

// The formats that image import accepts, told apart by the file's own bytes
// (never by its name).
enum class ImageFormat {
    Unknown,
    Bmp,
    Gif,
    Jpeg,
    Png,
    Ico,
    Tiff,
    Tga,
    Pcx,
    Wbmp,
    Wmf,
    Jp2, // JPEG 2000 file with its signature box
    J2k, // bare JPEG 2000 code stream
    Mng,
};

// The format whose signature starts the data. TGA and WBMP have no signature:
// they are taken only when their header is consistent with the data's length,
// and only by DetectHeaderlessFormat.
ImageFormat DetectImageFormat(const uint8_t* data, size_t size);
ImageFormat DetectHeaderlessFormat(const uint8_t* data, size_t size);

// The decoder name of the format in the image library, or null for Unknown.
const char* ImageFormatCoder(ImageFormat f);
