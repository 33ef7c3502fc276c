/*
 * Encodes an SImage as a PNG in memory with libpng, collecting the output through a custom write
 * function into a byte vector. libpng reports errors by longjmp back to the setjmp point, where
 * the structures are freed and an empty result is returned.
 */
#include "ires/PngBytes.h"

#include "graphics/SImage.h"

#include <png.h>

namespace ires {

namespace {

void Append(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// The output goes straight into memory, so there is nothing to flush.
void Flush(png_structp) {}

} // namespace

std::vector<uint8_t> PngBytes(SImage& image) {
    std::vector<uint8_t> out;
    // An image that was never created yields no file.
    if (!image.buf) return out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return out;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return out;
    }
    png_set_write_fn(png, &out, Append, Flush);
    // Level 9 is zlib's smallest output.
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, png_uint_32(image.w), png_uint_32(image.h), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < image.h; ++y)
        png_write_row(png, image.ExportRow(y, 0, 0));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace ires
