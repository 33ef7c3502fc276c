/*
 * Packs named files into one blob: a 12-byte header, an index of names with offsets and sizes,
 * then the data. Offsets count from the start of the data section, not from the start of the blob.
 */
#include "ires/StoreContents.h"

namespace ires {

namespace {

// Writes the low 32 bits little-endian; 0x01020304 becomes 04 03 02 01.
void PutU32(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

} // namespace

std::vector<uint8_t> StoreContents(const std::vector<NamedFile>& files) {
    std::vector<uint8_t> index, data;
    for (const NamedFile& f : files) {
        index.insert(index.end(), f.name.begin(), f.name.end());
        index.push_back(0);
        PutU32(index, data.size());
        PutU32(index, f.bytes.size());
        data.insert(data.end(), f.bytes.begin(), f.bytes.end());
    }
    std::vector<uint8_t> out;
    PutU32(out, index.size());
    PutU32(out, data.size());
    PutU32(out, files.size());
    out.insert(out.end(), index.begin(), index.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

} // namespace ires
