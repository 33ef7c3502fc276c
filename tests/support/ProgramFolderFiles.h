#pragma once

// A temporary program folder and a writer of data files for the tests.

#include "graphics/DataEnvelope.h"
#include "platform/core/CArchive.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>

inline bool WriteEnvelope(const std::string& path, DataFileKind kind, const std::vector<uint8_t>& contents) {
    return WriteDataFile(path, kind, [&](CArchive& ar) {
        ar.Write(contents.data(), contents.size());
        return true;
    });
}

// A temporary program folder with "data" and "fonts" inside.
class TempProgramFolder {
public:
    TempProgramFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vz-prog-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        std::filesystem::create_directories(path_ + "/data");
        std::filesystem::create_directories(path_ + "/fonts");
    }
    ~TempProgramFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
