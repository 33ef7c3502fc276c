// Image import on arbitrary bytes. The first byte picks a signature that is
// put in front of the rest, so that every decoder is reached without seeds.
#include "graphics/ImageImport.h"
#include "platform/core/CxImage.h"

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

// Small enough that a lying header cannot exhaust the fuzzer's memory.
constexpr uint64_t kFuzzMaxPixels = uint64_t(1) << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view sig = kSignatures[data[0] % std::size(kSignatures)];
    std::vector<uint8_t> bytes(sig.begin(), sig.end());
    bytes.insert(bytes.end(), data + 1, data + size);
    CxImage cx;
    if (ImportImage(bytes.data(), bytes.size(), cx, kFuzzMaxPixels)) {
        // A decoded image is whole: every row is there.
        const int32_t h = cx.GetHeight();
        if (cx.GetWidth() <= 0 || h <= 0 || !cx.GetRow(0) || !cx.GetRow(h - 1)) __builtin_trap();
        if (uint64_t(cx.GetWidth()) * uint64_t(h) > kFuzzMaxPixels) __builtin_trap();
    }
    return 0;
}
