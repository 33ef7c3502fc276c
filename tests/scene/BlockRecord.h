#pragma once

#include "platform/core/CArchive.h"

#include <cstdint>
#include <vector>

// Archive bytes for the block record tests: what a writer puts into a memory
// archive, and raw records built field by field.
template <class F> std::vector<uint8_t> ArchiveBytes(F&& write) {
    std::vector<uint8_t> bytes;
    CArchive ar(bytes);
    write(ar);
    ar.Close();
    return bytes;
}

// Reads the bytes into block; left receives the bytes not read.
template <class B> int ReadBlock(B& block, const std::vector<uint8_t>& bytes, uint64_t* left = nullptr) {
    CArchive ar(bytes.data(), bytes.size());
    int r = block.Read(ar);
    if (left) *left = ar.BytesLeft();
    return r;
}
