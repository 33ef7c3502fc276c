// Reads the interface image store (or a whole "ires.dat" when the input
// unpacks as one): every image found lies inside the store, and a refused
// store holds nothing.
#include "GeneratedSeeds.h"
#include "graphics/DataEnvelope.h"
#include "graphics/ResManager.h"

namespace {

volatile uint8_t g_sink;

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A store of the named files laid out back to back.
std::vector<uint8_t> Seed(const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<uint8_t> index, data;
    for (const auto& [name, bytes] : files) {
        index.insert(index.end(), name.begin(), name.end());
        index.push_back(0);
        PutU32(index, static_cast<uint32_t>(data.size()));
        PutU32(index, static_cast<uint32_t>(bytes.size()));
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    std::vector<uint8_t> out;
    PutU32(out, static_cast<uint32_t>(index.size()));
    PutU32(out, static_cast<uint32_t>(data.size()));
    PutU32(out, static_cast<uint32_t>(files.size()));
    out.insert(out.end(), index.begin(), index.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const std::vector<uint8_t> plain = Seed({{"a.png", "\x89PNG\r\n\x1a\n"}, {"b.png", "bb"}, {"a.png", ""}});
    WriteArchiveSeeds(argc, argv, DataFileKind::InterfaceImages, {plain, Seed({})});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> contents = ArchiveOf(DataFileKind::InterfaceImages, data, size);
    ResManager rm;
    const bool ok = rm.ReadContents(contents.data(), contents.size());
    for (const char* name : {"a.png", "b.png", ""}) {
        const uint8_t* bytes = nullptr;
        const uint32_t n = rm.Find(name, bytes);
        if (n && !ok) __builtin_trap();
        // The whole image is readable: the sanitizer checks its first and last byte.
        if (n) g_sink = bytes[0] ^ bytes[n - 1];
    }
    return 0;
}
