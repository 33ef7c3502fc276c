/*
 * Decodes a narrow class of PNG files from memory straight into a CxImage with libpng, and refuses
 * every other file so that another decoder can take it. ReadPlainPng checks the signature, creates
 * the read and info structures, and hands them to Decode. Decode sets the error jump, reads and
 * checks the header, then copies each row into the image, flipped vertically and reordered to B,
 * G, R. libpng errors reach Fail, which jumps back to Decode's setjmp; warnings go to Ignore and
 * are dropped.
 */
#include "graphics/PlainPng.h"

#include "platform/core/CxImage.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace {

// Read cursor over the caller's bytes; pos never passes size.
struct Source {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void ReadFromSource(png_structp png, png_bytep out, png_size_t n) {
    auto* src = static_cast<Source*>(png_get_io_ptr(png));
    // Written as n > size - pos so the test cannot overflow; png_error does not return.
    if (n > src->size - src->pos) png_error(png, "file cut short");
    std::memcpy(out, src->data + src->pos, n);
    src->pos += n;
}

[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Ignore(png_structp, png_const_charp) {}

constexpr png_uint_32 kColourChunks =
    PNG_INFO_tRNS | PNG_INFO_gAMA | PNG_INFO_cHRM | PNG_INFO_iCCP | PNG_INFO_sRGB | PNG_INFO_sBIT | PNG_INFO_bKGD;

// Decodes into cx; every object it needs is made before the decoder's error
// jump can land here.
bool Decode(png_structp png, png_infop info, Source& src, uint64_t maxPixels, CxImage& cx,
            std::vector<uint8_t>& row) {
    // A libpng error anywhere below jumps back here with a non-zero value, and Decode returns
    // false.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &src, ReadFromSource);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    const int type = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) != 8 || (type != PNG_COLOR_TYPE_RGB && type != PNG_COLOR_TYPE_RGB_ALPHA) ||
        png_get_interlace_type(png, info) != PNG_INTERLACE_NONE || png_get_valid(png, info, kColourChunks) != 0 ||
        uint64_t(w) * h > maxPixels || w > INT32_MAX || h > INT32_MAX)
        return false;
    const bool alpha = type == PNG_COLOR_TYPE_RGB_ALPHA;
    const size_t n = alpha ? 4 : 3;
    // Each row must be exactly w pixels of n bytes, the size of the row buffer filled below.
    if (png_get_rowbytes(png, info) != w * n) return false;
    row.resize(w * n);
    // The alpha plane exists only for RGBA, and a[x] is written only then.
    if (!cx.Create(static_cast<int32_t>(w), static_cast<int32_t>(h)) || (alpha && !cx.AlphaCreate())) return false;
    for (png_uint_32 y = 0; y < h; ++y) {
        png_read_row(png, row.data(), nullptr);
        // Rows run bottom-up, three bytes B, G, R a pixel.
        const int32_t r = static_cast<int32_t>(h - 1 - y);
        uint8_t* bgr = cx.GetRow(r);
        uint8_t* a = cx.GetAlphaRow(r);
        const uint8_t* s = row.data();
        for (png_uint_32 x = 0; x < w; ++x, s += n, bgr += 3) {
            bgr[0] = s[2];
            bgr[1] = s[1];
            bgr[2] = s[0];
            if (alpha) a[x] = s[3];
        }
    }
    // Reads the chunks after the image data, so a file damaged there also fails.
    png_read_end(png, nullptr);
    return true;
}

} // namespace

bool ReadPlainPng(const uint8_t* data, size_t size, CxImage& cx, uint64_t maxPixels) {
    cx.Destroy();
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    Source src{data, size, 0};
    std::vector<uint8_t> row;
    const bool ok = info && Decode(png, info, src, maxPixels, cx, row);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    // A failure partway through the rows leaves a half-filled image, which is emptied here.
    if (!ok) cx.Destroy();
    return ok;
}
