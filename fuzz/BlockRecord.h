#pragma once

// Shared by the fuzz targets of the style block records.

#include "graphics/ReportError.h"
#include "platform/core/CArchive.h"

#include <cstdint>
#include <string>
#include <vector>

// Reports from damaged records are answered with "Retry".
inline int Retry(const std::string&) {
    return IDOK;
}

// A block that was read writes back to a record that reads as an equal block.
template <class B> bool ReadsBack(const B& block) {
    std::vector<uint8_t> out;
    CArchive ar(out);
    block.Write(ar);
    ar.Close();
    B again;
    CArchive in(out.data(), out.size());
    return again.Read(in) == 1 && again.IsEqual(block) && in.BytesLeft() == 0;
}

template <class B> bool Read(B& block, const uint8_t* data, size_t size) {
    CArchive in(data, size);
    try {
        return block.Read(in) == 1;
    } catch (const CException&) {
        return false;
    }
}
