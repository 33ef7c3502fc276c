#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class SImage;

// The store of the interface's own images: PNG files packed by name into
// "ires.dat" in the program's "data" folder. Its contents, once the data-file
// envelope is removed (little-endian):
//   u32 indexSize, u32 dataSize, u32 count,
//   the index: count records of a NUL-terminated 8-bit name, u32 offset and
//   u32 size (offset from the start of the data area),
//   the data area: dataSize bytes of PNG files.
class ResManager {
public:
    ResManager() = default;
    ResManager(const ResManager&) = delete;
    ResManager& operator=(const ResManager&) = delete;

    // Reads programFolder + "/data/ires.dat" into the empty store. Returns 1.
    // A missing or damaged file ends the program with its message; a store
    // already loaded is reported and left as it is (returns 0).
    int Load(const std::string& programFolder);

    // Releases the index and the data: the store is empty again.
    void Free();

    // Takes the unpacked contents of the file: false, and the store left
    // empty, when the sizes, the index or any entry's bytes do not fit the
    // contents exactly.
    bool ReadContents(const uint8_t* contents, size_t size);

    // The bytes of the first image called name (compared byte by byte, case
    // counts): sets data and returns their size; 0 when there is none.
    uint32_t Find(const char* name, const uint8_t*& data) const;

    // Decodes the named PNG into image. A missing image is reported as
    // "dsz>0", bytes that are not a readable PNG as "res!=0"; both return 0
    // and leave image as it was. Returns 1.
    int GetImage(const char* name, SImage& image) const;

private:
    struct Entry {
        std::string name;
        uint32_t offset;
        uint32_t size;
    };

    std::vector<uint8_t> blob;
    std::vector<Entry> entries;
};

// The application's store of interface images, which it loads at start-up;
// the controls read their icons from it.
ResManager& AppResources();
