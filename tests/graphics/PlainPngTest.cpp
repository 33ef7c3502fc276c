/*
 * Checks ReadPlainPng, a reader for plain PNG files, against the general ImportImage path. PngOf
 * writes tiny 3 x 2 PNGs through libpng into a byte vector, and a Kind picks the colour type, bit
 * depth, interlacing, a gamma chunk or a transparent-colour chunk. The first test expects plain
 * RGB and RGBA files to match the library's size, alpha flag and pixels, compared after conversion
 * to SImage. The second expects every other kind, damaged, cut or non-PNG bytes and an empty
 * buffer to be refused, with the CxImage left invalid.
 */
#include "graphics/PlainPng.h"

#include "graphics/ImageImport.h"
#include "graphics/SImage.h"
#include "platform/core/CxImage.h"

#include "SampleImages.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = sample::Bytes;

// png_get_io_ptr returns the &out given to png_set_write_fn, so every block libpng emits is
// appended, in order, to that vector.
void Append(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// A 3 x 2 PNG of the given kind, its samples counting up from 1.
struct Kind {
    // The defaults give 8-bit RGB with no interlacing and no extra chunks, and each case changes
    // one field through a designated initialiser.
    int type = PNG_COLOR_TYPE_RGB;
    int depth = 8;
    bool interlaced = false;
    bool gamma = false;
    bool transparent = false;
};
Bytes PngOf(const Kind& k) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, Append, nullptr);
    png_set_IHDR(png, info, 3, 2, k.depth, k.type, k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Six entries cover every index from 0 to 5 that the palette rows below use, and the palette
    // is only written for palette images.
    png_color palette[6];
    for (int i = 0; i < 6; ++i) palette[i] = {png_byte(40 * i), png_byte(255 - 40 * i), png_byte(7 * i)};
    if (k.type == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, 6);
    if (k.gamma) png_set_gAMA(png, info, 1.0);
    png_color_16 clear{};
    // A tRNS chunk with an all-zero colour key gives the "transparent colour" kind, which the
    // plain reader must refuse.
    if (k.transparent) png_set_tRNS(png, info, nullptr, 0, &clear);
    png_write_info(png, info);
    const int channels = k.type == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                         : k.type == PNG_COLOR_TYPE_RGB      ? 3
                         : k.type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                               : 1;
    // This returns 7 for Adam7 and 1 otherwise, and libpng wants every full row once per pass,
    // taking out each pass's pixels itself.
    const int passes = png_set_interlace_handling(png);
    for (int p = 0; p < passes; ++p)
        for (int y = 0; y < 2; ++y) {
            // Row bytes are 3 pixels times channels times depth / 8, so 8-bit RGB gives 9 and
            // 16-bit RGB gives 18.
            std::vector<png_byte> row(size_t(3 * channels * k.depth / 8));
            // Samples are 1 + 40y + 9i, so row 1 byte 2 is 59, and palette rows cycle through the
            // indices (3y + i) mod 6.
            for (size_t i = 0; i < row.size(); ++i)
                row[i] = png_byte(k.type == PNG_COLOR_TYPE_PALETTE ? (size_t(y) * 3 + i) % 6 : 1 + 40 * y + 9 * i);
            png_write_row(png, row.data());
        }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The picture as the program keeps it.
std::vector<uint32_t> Pixels(const CxImage& cx) {
    SImage si;
    EXPECT_EQ(si.CreateFromCxi(cx), 1);
    return std::vector<uint32_t>(si.buf, si.buf + size_t(si.w) * size_t(si.h));
}

TEST(PlainPng, PlainFilesGiveTheImageLibrarysPixels) {
    const std::vector<uint32_t> opaque = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF336699};
    const std::vector<uint32_t> alpha = {0x80FF0000, 0x0000FF00, 0xFF0000FF, 0x40FFFFFF, 0xFF000000, 0x01336699};
    const struct {
        const char* what;
        Bytes bytes;
        bool alpha;
    } cases[] = {
        {"rgb", sample::Png(3, 2, opaque, false), false},
        {"rgba", sample::Png(3, 2, alpha, true), true},
        {"rgba all opaque", sample::Png(3, 2, opaque, true), true},
        {"rgb counting", PngOf({}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CxImage plain, library;
        ASSERT_TRUE(ReadPlainPng(c.bytes.data(), c.bytes.size(), plain, 6));
        ASSERT_TRUE(ImportImage(c.bytes.data(), c.bytes.size(), library));
        EXPECT_EQ(plain.GetWidth(), 3);
        EXPECT_EQ(plain.GetHeight(), 2);
        // The alpha flag follows the file's colour type, so "rgba all opaque" must still report
        // alpha.
        EXPECT_EQ(plain.AlphaIsValid(), c.alpha);
        EXPECT_EQ(Pixels(plain), Pixels(library));
    }
}

TEST(PlainPng, OtherKindsDamagedAndOversizedFilesAreLeft) {
    const Bytes good = PngOf({});
    // Dropping 20 bytes removes the 12-byte end chunk and the tail of the data chunk before it.
    Bytes cut(good.begin(), good.end() - 20);
    Bytes badCrc = good;
    // The flipped bit also makes the data chunk's CRC wrong.
    badCrc[good.size() - 20] ^= 0x40; // inside the image data
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"gray", PngOf({.type = PNG_COLOR_TYPE_GRAY})},
        {"gray and alpha", PngOf({.type = PNG_COLOR_TYPE_GRAY_ALPHA})},
        {"palette", PngOf({.type = PNG_COLOR_TYPE_PALETTE})},
        {"16-bit", PngOf({.depth = 16})},
        {"interlaced", PngOf({.interlaced = true})},
        {"gamma", PngOf({.gamma = true})},
        {"transparent colour", PngOf({.transparent = true})},
        {"cut short", cut},
        {"damaged", badCrc},
        {"not a PNG", sample::Bmp(3, 2, std::vector<uint32_t>(6, 0xFF102030))},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        CxImage cx;
        EXPECT_FALSE(ReadPlainPng(c.bytes.data(), c.bytes.size(), cx, 6)) << c.what;
        EXPECT_FALSE(cx.IsValid()) << c.what;
    }
    CxImage cx;
    // The same good six-pixel file is refused with 5 as the last argument and read with 6.
    EXPECT_FALSE(ReadPlainPng(good.data(), good.size(), cx, 5));
    EXPECT_TRUE(ReadPlainPng(good.data(), good.size(), cx, 6));
}

} // namespace
