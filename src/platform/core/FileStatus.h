#pragma once

#include <cstdint>
#include <vector>

// A point in time as the file system keeps it.
struct FileTime {
    int64_t sec = 0;
    uint32_t nsec = 0;
};

// What a file's status tells of it.
struct FileStatus {
    FileTime created;     // creation time where the file system keeps one, else the last status change
    FileTime modified;    // last modification
    uint64_t size = 0;    // bytes
    bool regular = false; // a plain file, not a folder, device or pipe
};

// Status of an open file; false, with every field 0, when it cannot be had.
bool GetFileStatus(int fd, FileStatus& st);

// Reads an open file whole from its current position; false on a read error,
// when it holds more than maxBytes or when the memory cannot be had.
bool ReadWholeFile(int fd, uint64_t maxBytes, std::vector<uint8_t>& out);
