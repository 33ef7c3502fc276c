#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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

// Opens path for reading when it is a regular file, without waiting on a
// pipe or device first: the descriptor, or -1 with err set to the system's
// error number (EISDIR for a folder, 0 for anything else not a regular file).
int OpenRegularFile(const std::string& path, int& err);

// Status of an open file; false, with every field 0, when it cannot be had.
bool GetFileStatus(int fd, FileStatus& st);

// Reads an open file whole from its current position; false on a read error,
// when it holds more than maxBytes or when the memory cannot be had.
bool ReadWholeFile(int fd, uint64_t maxBytes, std::vector<uint8_t>& out);

// Reads exactly size bytes of an open file from its current position into
// buf; false when the file ends sooner or goes on, or on a read error, whose
// number goes to err.
bool ReadExactly(int fd, void* buf, size_t size, int& err);
