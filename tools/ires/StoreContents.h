#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ires {

struct NamedFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

// The contents of the interface image store (before the data-file envelope):
// u32 index size, u32 data size, u32 count, the index of NUL-terminated names
// with u32 offset and size each, then the files back to back in that order.
std::vector<uint8_t> StoreContents(const std::vector<NamedFile>& files);

} // namespace ires
