// Image import on arbitrary bytes. The first byte picks a signature that is
// put in front of the rest, so that every decoder is reached; the seeds are
// small files of each format. A decoded image is whole, decodes again to the
// same pixels, and has an alpha plane only in a format that can carry one.
#include "GeneratedSeeds.h"
#include "graphics/ImageFormat.h"
#include "graphics/ImageImport.h"
#include "graphics/PlainPng.h"
#include "graphics/SImage.h"
#include "graphics/SampleImages.h"
#include "platform/core/CxImage.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kSignatures[] = {
    ""sv, // as it stands: raw, TGA, WBMP, or anything
    "\x89PNG\r\n\x1a\n"sv,
    "GIF89a"sv,
    "\xFF\xD8\xFF"sv,
    "BM"sv,
    "II*\0"sv,
    "MM\0*"sv,
    "\0\0\1\0"sv,                 // icon
    "\0\0\0\x0CjP  \r\n\x87\n"sv, // JPEG 2000 file
    "\xFF\x4F\xFF\x51"sv,         // JPEG 2000 code stream
    "\xD7\xCD\xC6\x9A"sv,         // placeable metafile
    "\x01\x00\x09\x00\x00\x03"sv, // metafile
    "\x8AMNG\r\n\x1a\n"sv,
    "\x0A\x05\x01\x08"sv, // PCX
};

} // namespace

// The system's metafile library leaks its context when it gives up on a
// damaged record; nothing of ours can free it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libwmflite\n"; }

namespace {

// Small enough that a lying header cannot exhaust the fuzzer's memory.
constexpr uint64_t kFuzzMaxPixels = uint64_t(1) << 20;

bool SamePixels(const CxImage& a, const CxImage& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() || a.AlphaIsValid() != b.AlphaIsValid())
        return false;
    const size_t w = size_t(a.GetWidth());
    for (int32_t y = 0; y < a.GetHeight(); ++y) {
        if (std::memcmp(a.GetRow(y), b.GetRow(y), 3 * w) != 0) return false;
        if (a.AlphaIsValid() && std::memcmp(a.GetAlphaRow(y), b.GetAlphaRow(y), w) != 0) return false;
    }
    return true;
}

// Each seed as it stands: its first byte picks no signature.
std::vector<uint8_t> Seed(sample::Bytes file) {
    file.insert(file.begin(), 0);
    return file;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::vector<uint32_t> argb(6 * 4);
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = 0xFF000000u | uint32_t(i * 0x0A1B2C);
    std::vector<uint32_t> alpha = argb;
    for (size_t i = 0; i < alpha.size(); i += 3)
        alpha[i] = (alpha[i] & 0xFFFFFF) | uint32_t(i * 10) << 24;
    const std::vector<uint8_t> index = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1};
    const std::vector<uint32_t> palette = {0xFF102030, 0xFFFFFF00, 0xFF00FFFF, 0xFF808080};
    WriteSeedsIfEmpty(argc, argv,
                      {Seed(sample::Png(6, 4, argb, false)), Seed(sample::Png(6, 4, alpha, true)),
                       Seed(sample::Gif(6, 4, index, palette, 2)), Seed(sample::Gif(6, 4, index, palette, -1)),
                       Seed(sample::Jpeg(6, 4, argb)), Seed(sample::JpegCmyk(6, 4, argb)),
                       Seed(sample::Bmp(6, 4, argb)), Seed(sample::Tiff(6, 4, argb)),
                       Seed(sample::Ico(6, 4, alpha)), Seed(sample::Pcx(6, 4, argb)),
                       Seed(sample::Mng(6, 4, argb)), Seed(sample::Dng(8, 8, 6000, 40000)),
                       Seed(sample::Wmf(0xFF0000)),
                       Seed({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0, 0x00, 0x00, 0xFF, 0x00,
                             0xFF, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF}), // TGA
                       Seed({0, 0, 9, 2, 0xFF, 0x80, 0x00, 0x00})});            // WBMP
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view sig = kSignatures[data[0] % std::size(kSignatures)];
    std::vector<uint8_t> bytes(sig.begin(), sig.end());
    bytes.insert(bytes.end(), data + 1, data + size);
    // What the plain PNG reader takes is whole and is what the image library gives.
    CxImage plain;
    if (ReadPlainPng(bytes.data(), bytes.size(), plain, kFuzzMaxPixels)) {
        const int32_t h = plain.GetHeight();
        if (plain.GetWidth() <= 0 || h <= 0 || !plain.GetRow(0) || !plain.GetRow(h - 1)) __builtin_trap();
        if (uint64_t(plain.GetWidth()) * uint64_t(h) > kFuzzMaxPixels) __builtin_trap();
        CxImage library;
        SImage a, b;
        if (!ImportImage(bytes.data(), bytes.size(), library, kFuzzMaxPixels) || !a.CreateFromCxi(plain) ||
            !b.CreateFromCxi(library) || a.w != b.w || a.h != b.h ||
            !std::equal(a.buf, a.buf + size_t(a.w) * size_t(a.h), b.buf))
            __builtin_trap();
    }
    CxImage cx;
    if (ImportImage(bytes.data(), bytes.size(), cx, kFuzzMaxPixels)) {
        // A decoded image is whole: every row is there.
        const int32_t h = cx.GetHeight();
        if (cx.GetWidth() <= 0 || h <= 0 || !cx.GetRow(0) || !cx.GetRow(h - 1)) __builtin_trap();
        if (uint64_t(cx.GetWidth()) * uint64_t(h) > kFuzzMaxPixels) __builtin_trap();
        CxImage again;
        if (!ImportImage(bytes.data(), bytes.size(), again, kFuzzMaxPixels) || !SamePixels(cx, again))
            __builtin_trap();
        // JPEG and WBMP carry no alpha.
        ImageFormat f = DetectImageFormat(bytes.data(), bytes.size());
        if (f == ImageFormat::Unknown) f = DetectHeaderlessFormat(bytes.data(), bytes.size());
        if ((f == ImageFormat::Jpeg || f == ImageFormat::Wbmp) && cx.AlphaIsValid()) __builtin_trap();
    }
    return 0;
}
