#pragma once

// Seeds made in code: the first corpus folder on the command line receives
// the given inputs when it holds no file yet.

#include "graphics/DataEnvelope.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

inline void WriteSeedsIfEmpty(int* argc, char*** argv, const std::vector<std::vector<uint8_t>>& seeds) {
    namespace fs = std::filesystem;
    for (int i = 1; i < *argc; ++i) {
        const char* arg = (*argv)[i];
        std::error_code ec;
        if (arg[0] == '-' || !fs::is_directory(arg, ec)) continue;
        if (!fs::is_empty(arg, ec) || ec) return;
        for (size_t n = 0; n < seeds.size(); ++n) {
            std::ofstream out(fs::path(arg) / ("generated-" + std::to_string(n)), std::ios::binary);
            out.write(reinterpret_cast<const char*>(seeds[n].data()), static_cast<std::streamsize>(seeds[n].size()));
        }
        return;
    }
}

// Seeds for the reader of a wrapped file: the archives as they are, and the
// first of them in its envelope.
inline void WriteArchiveSeeds(int* argc, char*** argv, DataFileKind kind, std::vector<std::vector<uint8_t>> archives) {
    std::vector<uint8_t> packed;
    if (!archives.empty() && PackEnvelope(kind, archives[0].data(), archives[0].size(), packed))
        archives.push_back(std::move(packed));
    WriteSeedsIfEmpty(argc, argv, archives);
}

// The archive an input stands for: the contents of its envelope when it is
// one of the kind, else the input itself.
inline std::vector<uint8_t> ArchiveOf(DataFileKind kind, const uint8_t* data, size_t size) {
    std::vector<uint8_t> file(data, data + size), contents;
    if (!UnpackEnvelope(kind, file, contents)) contents.assign(data, data + size);
    return contents;
}
