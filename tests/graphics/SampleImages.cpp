/*
 * Builds small sample image files in memory for the image tests. PNG, GIF and JPEG are encoded
 * through libpng, giflib and libjpeg, whose output is collected into a Bytes vector by write
 * callbacks. BMP, TGA, TIFF, DNG, ICO, PCX, MNG and WMF are laid out byte by byte. Pixel input is
 * packed 0xAARRGGBB, row-major from the top row, and each builder rearranges the channels and rows
 * into its format's order. WriteFile saves any result to disk.
 */
#include "SampleImages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <stdexcept>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace sample {

namespace {

void PngWrite(png_structp png, png_bytep data, png_size_t n) {
    // This is libpng's write callback: the io pointer is the Bytes passed to png_set_write_fn, and
    // each block is appended to it.
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// A PNG of w x h pixels of depth bits in colourType: header adds what the
// header holds beyond that, row(y) gives the bytes of row y.
Bytes EncodePng(int w, int h, int depth, int colourType,
                const std::function<void(png_structp, png_infop)>& header,
                const std::function<const uint8_t*(int y)>& row) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, PngWrite, nullptr);
    png_set_IHDR(png, info, w, h, depth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The hook runs after IHDR is set and before png_write_info, so any chunks it adds, such as
    // PLTE and tRNS, go into the header.
    if (header) header(png, info);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, const_cast<png_bytep>(row(y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

int GifWrite(GifFileType* gif, const GifByteType* data, int n) {
    // Returning n tells giflib that every byte was taken.
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

void Put16(Bytes& b, uint32_t v) {
    // Both Put16 and Put32 write little-endian, lowest byte first.
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// The samples are interleaved with components bytes a pixel, w pixels a row.
Bytes JpegOf(int w, int h, int components, J_COLOR_SPACE space, const std::vector<uint8_t>& samples) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest allocates mem as it compresses; the bytes are copied into out before mem is
    // freed.
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = components;
    c.in_color_space = space;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    for (int y = 0; y < h; ++y) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + size_t(y) * w * components);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes out(mem, mem + size);
    std::free(mem);
    return out;
}

// One IFD entry: values of SHORT (3), LONG (4), BYTE (1), ASCII (2) or
// (S)RATIONAL (5, 10: two LONGs a value) type.
struct TiffEntry {
    uint16_t tag, type;
    std::vector<uint32_t> values;
};

size_t TypeSize(uint16_t type) {
    // Only sizes 1 and 2 change how values are written. Every other type writes 4 bytes a value,
    // so a rational's two LONGs take 8.
    return type == 3 ? 2 : type == 4 ? 4 : type == 5 || type == 10 ? 8 : 1;
}

// A little-endian TIFF: header, the pixel data, the IFD, then the entries'
// values that do not fit in four bytes. Tag 273 (StripOffsets) is set to the
// pixel data's place.
Bytes TiffOf(std::vector<TiffEntry> entries, const Bytes& pixels) {
    Bytes b = {'I', 'I', 42, 0};
    // The IFD follows the 8-byte header and the pixel data, rounded up to an even offset. 15 pixel
    // bytes give 8 + 16 = 24.
    const uint32_t ifd = 8 + uint32_t(pixels.size() + 1) / 2 * 2;
    Put32(b, ifd);
    b.insert(b.end(), pixels.begin(), pixels.end());
    b.resize(ifd, 0);
    // The pixels start right after the 8-byte header, so tag 273's value is set to 8.
    for (TiffEntry& e : entries)
        if (e.tag == 273) e.values = {8};
    // Values too long to fit inline start after the entry count (2 bytes), 12 bytes an entry and
    // the 4-byte next-IFD offset. Ten entries give ifd + 126.
    uint32_t extra = ifd + 2 + uint32_t(entries.size()) * 12 + 4;
    Bytes tail;
    Put16(b, uint32_t(entries.size()));
    // Entries are written in the given order and TiffOf does not sort them, so callers list them
    // by ascending tag.
    for (const TiffEntry& e : entries) {
        Bytes data;
        for (uint32_t v : e.values) {
            if (TypeSize(e.type) == 1)
                data.push_back(uint8_t(v));
            else if (TypeSize(e.type) == 2)
                Put16(data, v);
            else
                Put32(data, v);
        }
        // For rational types the count is the number of pairs, not the number of LONGs.
        const uint32_t count = uint32_t(e.type == 5 || e.type == 10 ? e.values.size() / 2 : e.values.size());
        Put16(b, e.tag);
        Put16(b, e.type);
        Put32(b, count);
        // Values of up to 4 bytes go inline, padded with zeros; longer ones are referenced by
        // offset and appended to tail.
        if (data.size() <= 4) {
            data.resize(4, 0);
            b.insert(b.end(), data.begin(), data.end());
        } else {
            Put32(b, extra + uint32_t(tail.size()));
            tail.insert(tail.end(), data.begin(), data.end());
            // Padding to even length keeps the next out-of-line offset even.
            if (tail.size() & 1) tail.push_back(0);
        }
    }
    // A next-IFD offset of 0 marks this IFD as the last.
    Put32(b, 0);
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

void PutChunk(Bytes& b, const char* type, const Bytes& data) {
    // A chunk is a big-endian length, a 4-byte type and the data. The CRC is computed over the
    // type and data only, not the length.
    const uint32_t n = uint32_t(data.size());
    b.insert(b.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
    const size_t start = b.size();
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    const uint32_t crc = uint32_t(crc32(0, b.data() + start, uInt(b.size() - start)));
    b.insert(b.end(), {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)});
}

Bytes Be32(uint32_t v) {
    return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

} // namespace

Bytes Png(int w, int h, const std::vector<uint32_t>& argb, bool alpha) {
    // Each pixel becomes R, G, B and, with alpha, A. The one row buffer is refilled for each y.
    const int n = alpha ? 4 : 3;
    std::vector<uint8_t> row(size_t(w) * n);
    return EncodePng(w, h, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, nullptr, [&](int y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t p = argb[size_t(y) * w + x];
            uint8_t* d = &row[size_t(x) * n];
            d[0] = uint8_t(p >> 16), d[1] = uint8_t(p >> 8), d[2] = uint8_t(p);
            if (alpha) d[3] = uint8_t(p >> 24);
        }
        return row.data();
    });
}

Bytes Png16(int w, int h, const std::vector<uint32_t>& argb) {
    std::vector<uint8_t> row(size_t(w) * 8);
    return EncodePng(w, h, 16, PNG_COLOR_TYPE_RGBA, nullptr, [&](int y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t p = argb[size_t(y) * w + x];
            const uint8_t v[4] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
            for (int c = 0; c < 4; ++c)
                row[size_t(x) * 8 + 2 * c] = row[size_t(x) * 8 + 2 * c + 1] = v[c];
        }
        return row.data();
    });
}

Bytes PngPalette(int w, int h, const std::vector<uint8_t>& index, const std::vector<uint32_t>& palette) {
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    // Each palette entry splits into a PLTE colour and a tRNS alpha. tRNS is written only when
    // some entry is not fully opaque.
    for (uint32_t p : palette) {
        colours.push_back({uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        alphas.push_back(uint8_t(p >> 24));
    }
    const auto header = [&](png_structp png, png_infop info) {
        png_set_PLTE(png, info, colours.data(), int(colours.size()));
        if (std::any_of(alphas.begin(), alphas.end(), [](png_byte a) { return a != 255; }))
            png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    };
    return EncodePng(w, h, 8, PNG_COLOR_TYPE_PALETTE, header,
                     [&](int y) { return index.data() + size_t(y) * w; });
}

Bytes GreyPng(int w, int h, uint8_t grey) {
    const std::vector<uint8_t> row(size_t(w), grey);
    // Every row is the same buffer of grey bytes.
    return EncodePng(w, h, 8, PNG_COLOR_TYPE_GRAY, nullptr, [&](int) { return row.data(); });
}

Bytes Gif(int w, int h, const std::vector<uint8_t>& index, const std::vector<uint32_t>& palette,
          int transparent, int frames) {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, GifWrite, &error);
    if (!gif) throw std::runtime_error("EGifOpen");
    std::vector<GifColorType> colours(palette.size());
    for (size_t i = 0; i < palette.size(); ++i)
        colours[i] = {uint8_t(palette[i] >> 16), uint8_t(palette[i] >> 8), uint8_t(palette[i])};
    ColorMapObject* map = GifMakeMapObject(int(palette.size()), colours.data());
    // Version 89 is selected before the screen descriptor; the transparency extension needs it.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, w, h, 8, 0, map);
    // The transparency extension is written only once, before the first frame, and only when
    // transparent is a valid index.
    if (transparent >= 0) {
        GraphicsControlBlock gcb{};
        gcb.TransparentColor = transparent;
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        GifByteType ext[4];
        const size_t n = EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(n), ext);
    }
    std::vector<GifPixelType> line(w);
    for (int f = 0; f < frames; ++f) {
        // Each frame covers the whole screen with no local colour map and repeats the same
        // indices.
        EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr);
        for (int y = 0; y < h; ++y) {
            std::memcpy(line.data(), index.data() + size_t(y) * w, w);
            EGifPutLine(gif, line.data(), w);
        }
    }
    // Closing the file writes its trailer through GifWrite; the map is freed after that.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

Bytes Jpeg(int w, int h, const std::vector<uint32_t>& argb) {
    // Alpha is dropped, because the JPEG carries only R, G, B.
    std::vector<uint8_t> s;
    for (uint32_t p : argb)
        s.insert(s.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
    return JpegOf(w, h, 3, JCS_RGB, s);
}

Bytes JpegCmyk(int w, int h, const std::vector<uint32_t>& cmyk) {
    // The input is packed with C in the top byte down to K in the lowest.
    std::vector<uint8_t> s;
    for (uint32_t p : cmyk)
        s.insert(s.end(), {uint8_t(p >> 24), uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
    return JpegOf(w, h, 4, JCS_CMYK, s);
}

Bytes Bmp(int w, int h, const std::vector<uint32_t>& argb) {
    // Rows are 3 bytes a pixel padded to a multiple of 4: w = 5 gives 15, padded to 16.
    const uint32_t stride = (uint32_t(w) * 3 + 3) & ~3u;
    const uint32_t pixels = stride * uint32_t(h);
    Bytes b = {'B', 'M'};
    // The fields are file size, a reserved 0, the pixel offset 54 (14 + 40), the info header size
    // 40, width, height, planes, bits per pixel, compression 0, image size, two resolution fields
    // and two colour counts of 0.
    Put32(b, 54 + pixels);
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, uint32_t(w));
    Put32(b, uint32_t(h));
    Put16(b, 1);
    Put16(b, 24);
    Put32(b, 0);
    Put32(b, pixels);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, 0);
    Put32(b, 0);
    // Rows are written bottom-up, as the positive height implies.
    for (int y = h - 1; y >= 0; --y) {
        const size_t start = b.size();
        for (int x = 0; x < w; ++x) {
            const uint32_t p = argb[size_t(y) * w + x];
            // Each pixel is written in B, G, R order.
            b.insert(b.end(), {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16)});
        }
        b.resize(start + stride, 0);
    }
    return b;
}

Bytes Tga(int w, int h, const std::vector<uint32_t>& argb, uint8_t descriptor, bool runLength) {
    // The 18-byte header has image type 10 for run-length or 2 for raw, with no ID and no colour
    // map. The origin is zero, followed by width, height, 24 bits per pixel and the descriptor.
    Bytes b = {0, 0, uint8_t(runLength ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16(b, uint32_t(w));
    Put16(b, uint32_t(h));
    b.push_back(24);
    b.push_back(descriptor);
    // Descriptor bit 0x10 writes each row right to left, and bit 0x20 writes the rows top to
    // bottom; both choose which source pixel goes next.
    const bool fromRight = descriptor & 0x10, fromTop = descriptor & 0x20;
    for (int row = 0; row < h; ++row) {
        const int y = fromTop ? row : h - 1 - row;
        // One raw packet a row: a header of the pixel count less one.
        if (runLength) b.push_back(uint8_t(w - 1));
        for (int col = 0; col < w; ++col) {
            // Each pixel is written in B, G, R order.
            const uint32_t p = argb[size_t(y) * w + (fromRight ? w - 1 - col : col)];
            b.insert(b.end(), {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16)});
        }
    }
    return b;
}

Bytes Tiff(int w, int h, const std::vector<uint32_t>& argb) {
    // Pixels are written in R, G, B order as one block. TiffOf sets tag 273's value and places the
    // block after the header.
    Bytes pixels;
    for (uint32_t p : argb)
        pixels.insert(pixels.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
    const uint32_t n = uint32_t(pixels.size());
    return TiffOf({{256, 4, {uint32_t(w)}},
                   {257, 4, {uint32_t(h)}},
                   {258, 3, {8, 8, 8}},
                   {259, 3, {1}},
                   {262, 3, {2}},
                   {273, 4, {0}},
                   {277, 3, {3}},
                   {278, 4, {uint32_t(h)}},
                   {279, 4, {n}},
                   {284, 3, {1}}},
                  pixels);
}

Bytes Dng(int w, int h, uint16_t left, uint16_t right) {
    Bytes pixels;
    // Each sample is 16 bits, little-endian. Columns x < w / 2 get left and the rest get right, so
    // w = 4 gives left, left, right, right.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            Put16(pixels, x < w / 2 ? left : right);
    const uint32_t n = uint32_t(pixels.size());
    std::vector<uint32_t> model;
    for (const char* c = "Sample Camera"; *c; ++c)
        model.push_back(uint8_t(*c));
    // The ASCII value ends with its NUL, which is counted. The string is longer than 4 bytes, so
    // it goes out of line.
    model.push_back(0);
    // Entries are listed by ascending tag. The rational values are given as numerator and
    // denominator pairs.
    return TiffOf(
        {{254, 4, {0}},
         {256, 4, {uint32_t(w)}},
         {257, 4, {uint32_t(h)}},
         {258, 3, {16}},
         {259, 3, {1}},
         {262, 3, {32803}},
         {273, 4, {0}},
         {274, 3, {1}},
         {277, 3, {1}},
         {278, 4, {uint32_t(h)}},
         {279, 4, {n}},
         {284, 3, {1}},
         {33421, 3, {2, 2}},
         {33422, 1, {0, 1, 1, 2}},
         {50706, 1, {1, 4, 0, 0}},
         {50708, 2, model},
         {50717, 4, {65535}},
         {50721, 10, {10000, 10000, 0, 1, 0, 1, 0, 1, 10000, 10000, 0, 1, 0, 1, 0, 1, 10000, 10000}},
         {50728, 5, {1, 1, 1, 1, 1, 1}},
         {50778, 3, {21}}},
        pixels);
}

Bytes Ico(int w, int h, const std::vector<uint32_t>& argb) {
    // The mask rows are padded to 32 bits: w = 16 gives (16 + 31) / 32 * 4 = 4 bytes.
    const uint32_t maskStride = (uint32_t(w) + 31) / 32 * 4;
    const uint32_t dib = 40 + uint32_t(w * h) * 4 + maskStride * uint32_t(h);
    Bytes b;
    // The directory holds a reserved 0, type 1 and count 1. The single entry gives width and
    // height in one byte each, colour count and reserved 0, planes 1, 32 bits, the image size, and
    // offset 22 (6 + 16).
    Put16(b, 0);
    Put16(b, 1);
    Put16(b, 1);
    b.insert(b.end(), {uint8_t(w), uint8_t(h), 0, 0});
    Put16(b, 1);
    Put16(b, 32);
    Put32(b, dib);
    Put32(b, 22);
    Put32(b, 40);
    Put32(b, uint32_t(w));
    // The bitmap header's height is doubled because the colour rows are followed by the mask rows.
    Put32(b, uint32_t(h) * 2);
    Put16(b, 1);
    Put16(b, 32);
    // The six fields after bit depth are all zero: compression, image size, resolutions and colour
    // counts.
    for (int i = 0; i < 6; ++i)
        Put32(b, 0);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x)
            Put32(b, argb[size_t(y) * w + x]);
    // The mask is all zero bytes.
    b.resize(b.size() + maskStride * uint32_t(h), 0);
    return b;
}

Bytes Pcx(int w, int h, const std::vector<uint32_t>& argb) {
    // Bytes a plane line are rounded up to even: w = 3 gives 4.
    const uint32_t stride = (uint32_t(w) + 1) & ~1u;
    // The header gives the format byte, version 5, run-length encoding 1 and 8 bits a plane, then
    // the window, dpi and palette, padded to 64. After that come a reserved 0, 3 planes, the line
    // stride and palette info 1, padded to 128.
    Bytes b = {0x0A, 5, 1, 8};
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, uint32_t(w - 1));
    Put16(b, uint32_t(h - 1));
    Put16(b, 72);
    Put16(b, 72);
    b.resize(64, 0); // 16-colour palette, unused
    b.push_back(0);
    b.push_back(3);
    Put16(b, stride);
    Put16(b, 1);
    b.resize(128, 0);
    // Each row is written as its R plane, then G, then B, each stride bytes long; the padding
    // columns are 0.
    for (int y = 0; y < h; ++y)
        for (int shift : {16, 8, 0})
            for (uint32_t x = 0; x < stride; ++x) {
                const uint8_t v = x < uint32_t(w) ? uint8_t(argb[size_t(y) * w + x] >> shift) : 0;
                // Any byte of 0xC0 or more would read as a run count. Such a byte goes out as a
                // run of one (0xC1) followed by the value; smaller bytes go out literally.
                if (v >= 0xC0) b.push_back(0xC1);
                b.push_back(v);
            }
    return b;
}

Bytes Mng(int w, int h, const std::vector<uint32_t>& argb) {
    const Bytes png = Png(w, h, argb, false);
    Bytes b = {0x8A, 'M', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes mhdr;
    // MHDR holds seven big-endian values: width, height, four fields of 1 and a final 0.
    for (uint32_t v : {uint32_t(w), uint32_t(h), 1u, 1u, 1u, 1u, 0u}) {
        const Bytes be = Be32(v);
        mhdr.insert(mhdr.end(), be.begin(), be.end());
    }
    PutChunk(b, "MHDR", mhdr);
    // Skipping the 8-byte PNG signature leaves the PNG's chunks to sit between MHDR and MEND.
    b.insert(b.end(), png.begin() + 8, png.end()); // IHDR, IDAT, IEND
    PutChunk(b, "MEND", {});
    return b;
}

Bytes Wmf(uint32_t colour) {
    Bytes b;
    // The 22-byte leading header has a 4-byte key, a 0, the bounds 0, 0, 200, 100, a units value
    // of 1440 and a reserved 0. It ends with a checksum that XORs the ten 16-bit words before it.
    Put32(b, 0x9AC6CDD7);
    Put16(b, 0);
    for (uint32_t v : {0u, 0u, 200u, 100u, 1440u})
        Put16(b, v);
    Put32(b, 0);
    uint16_t sum = 0;
    for (size_t i = 0; i < b.size(); i += 2)
        sum ^= uint16_t(b[i] | b[i + 1] << 8);
    Put16(b, sum);
    // Header: type, size, version, file words, objects, largest record, unused.
    Put16(b, 1);
    Put16(b, 9);
    Put16(b, 0x0300);
    // The file size of 30 words is the 9-word header plus the records of 7, 4, 7 and 3 words.
    Put32(b, 9 + 7 + 4 + 7 + 3);
    Put16(b, 1);
    Put32(b, 7);
    Put16(b, 0);
    // Records: words, function, parameters.
    const uint32_t ref = (colour >> 16 & 0xFF) | (colour & 0xFF00) | (colour & 0xFF) << 16;
    // ref swaps the red and blue bytes of colour, so 0x112233 becomes 0x332211. The brush record
    // is its 2-word size, the function, style 0, the 2-word colour and a 0.
    Put32(b, 7), Put16(b, 0x02FC), Put16(b, 0), Put32(b, ref), Put16(b, 0); // solid brush
    Put32(b, 4), Put16(b, 0x012D), Put16(b, 0);                             // select it
    Put32(b, 7), Put16(b, 0x041B);                                          // rectangle
    for (uint32_t v : {100u, 200u, 0u, 0u})
        Put16(b, v);          // bottom, right, top, left
    // A 3-word record with function 0 ends the metafile.
    Put32(b, 3), Put16(b, 0); // end
    return b;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    // The file is opened in binary mode and truncated. A failed open or write leaves the stream
    // failed and throws with the path.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + path);
}

} // namespace sample
