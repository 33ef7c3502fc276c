/*
 * Decodes PNG, JPEG, GIF and BMP files with their own libraries into a byte buffer with size,
 * channel count and resolution, so that exported files can be checked. Each reader returns an
 * empty Decoded when the file cannot be opened or decoding fails. Composed flattens an SImage onto
 * a background colour into the same three-byte RGB layout for comparison.
 */
#include "Decoders.h"

#include "graphics/ImageImport.h"
#include "graphics/SImage.h"
#include "platform/core/CxImage.h"

#include <gif_lib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

Decoded ReadPng(const std::string& path) {
    Decoded d;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return d;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any error; the partly filled result is dropped, and the structs
    // and the file are released.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return Decoded{};
    }
    png_init_io(png, f);
    png_read_info(png, info);
    d.w = static_cast<int32_t>(png_get_image_width(png, info));
    d.h = static_cast<int32_t>(png_get_image_height(png, info));
    d.colourType = png_get_color_type(png, info);
    d.channels = png_get_channels(png, info);
    png_uint_32 rx = 0, ry = 0;
    int unit = -1;
    // The resolution and unit are set only when the file has a pHYs chunk; otherwise they keep
    // Decoded's defaults.
    if (png_get_pHYs(png, info, &rx, &ry, &unit)) d.xres = rx, d.yres = ry, d.unit = unit;
    // Rows are stored top to bottom with w × channels bytes each and no padding.
    d.pixels.resize(size_t(d.w) * d.h * d.channels);
    for (int32_t y = 0; y < d.h; ++y)
        png_read_row(png, d.pixels.data() + size_t(y) * d.w * d.channels, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return d;
}

namespace {

// pub comes first so that the library's error pointer, which points at pub, can be cast back to
// the whole struct.
struct JpegReadError {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// Replaces libjpeg's default error exit so that errors return to ReadJpeg's setjmp.
void JpegReadExit(j_common_ptr c) {
    std::longjmp(reinterpret_cast<JpegReadError*>(c->err)->jump, 1);
}

} // namespace

Decoded ReadJpeg(const std::string& path) {
    Decoded d;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return d;
    jpeg_decompress_struct c;
    JpegReadError err;
    c.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = JpegReadExit;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&c);
        std::fclose(f);
        return Decoded{};
    }
    jpeg_create_decompress(&c);
    jpeg_stdio_src(&c, f);
    jpeg_read_header(&c, TRUE);
    // Forcing RGB output makes grayscale files come out with three channels as well.
    c.out_color_space = JCS_RGB;
    jpeg_start_decompress(&c);
    d.w = static_cast<int32_t>(c.output_width);
    d.h = static_cast<int32_t>(c.output_height);
    d.channels = 3;
    // The density unit and values come from the file's header as the library reports them.
    d.unit = c.density_unit;
    d.xres = c.X_density, d.yres = c.Y_density;
    d.pixels.resize(size_t(d.w) * d.h * 3);
    while (c.output_scanline < c.output_height) {
        // The row address follows output_scanline, which advances by one with each read.
        JSAMPROW row = d.pixels.data() + size_t(c.output_scanline) * d.w * 3;
        jpeg_read_scanlines(&c, &row, 1);
    }
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
    std::fclose(f);
    return d;
}

Decoded ReadGif(const std::string& path) {
    Decoded d;
    int err = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &err);
    if (!gif) return d;
    // Only files with exactly one image are decoded; any other count returns the empty result.
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1) {
        const SavedImage& im = gif->SavedImages[0];
        // The image's own colour map takes precedence over the global one; with neither, the
        // pixels stay zero.
        const ColorMapObject* map = im.ImageDesc.ColorMap ? im.ImageDesc.ColorMap : gif->SColorMap;
        d.w = gif->SWidth, d.h = gif->SHeight, d.channels = 3;
        d.pixels.resize(size_t(d.w) * d.h * 3);
        for (size_t i = 0; map && i < size_t(d.w) * d.h; ++i) {
            const GifColorType& c = map->Colors[im.RasterBits[i]];
            d.pixels[3 * i] = c.Red, d.pixels[3 * i + 1] = c.Green, d.pixels[3 * i + 2] = c.Blue;
        }
    }
    DGifCloseFile(gif, &err);
    return d;
}

Decoded ReadBmp(const std::string& path) {
    Decoded d;
    std::ifstream f(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), {}};
    CxImage cx;
    // 54 bytes are the 14-byte file header plus the 40-byte info header, whose pixels-per-metre
    // fields sit at offsets 38 and 42.
    if (bytes.size() < 54 || !ImportImage(bytes.data(), bytes.size(), cx)) return d;
    auto le32 = [&](size_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    };
    d.xres = le32(38), d.yres = le32(42);
    d.w = cx.GetWidth(), d.h = cx.GetHeight(), d.channels = 3;
    d.pixels.resize(size_t(d.w) * d.h * 3);
    for (int32_t y = 0; y < d.h; ++y)
        for (int32_t x = 0; x < d.w; ++x) {
            // Reads source row d.h - 1 - y into output row y, so the rows come out in reverse
            // order.
            const RGBQUAD q = cx.GetPixelColor(x, d.h - 1 - y);
            uint8_t* p = d.pixels.data() + (size_t(y) * d.w + x) * 3;
            p[0] = q.rgbRed, p[1] = q.rgbGreen, p[2] = q.rgbBlue;
        }
    return d;
}

std::vector<uint8_t> Composed(const SImage& ref, uint32_t background) {
    SImage flat;
    // Flattens a copy, so ref is left untouched.
    ref.Copy(flat);
    flat.Flatten(background);
    std::vector<uint8_t> out;
    for (int32_t i = 0; i < flat.w * flat.h; ++i) {
        const uint32_t p = flat.buf[i];
        // Writes bits 16 to 23, then 8 to 15, then 0 to 7 of each pixel as one RGB triple.
        out.insert(out.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
    }
    return out;
}
