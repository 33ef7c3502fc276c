#pragma once

// Seeds made in code: the first corpus folder on the command line receives
// the given inputs when it holds no file yet.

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
