#pragma once

#include "platform/core/CException.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A binary archive stream: little-endian integers, IEEE floats, raw byte runs
// and 8-bit strings, over a memory buffer or a file.
//
// Typed reads past the end throw CArchiveException(endOfFile); Read() returns
// the bytes it could read. Writing to a loading archive throws
// CArchiveException(readOnly), reading from a storing one writeOnly.
//
// Strings are stored as their length, then their bytes without terminator:
// a length below 255 as one byte; below 0xFFFE as 0xFF and a 16-bit length;
// else 0xFF, 0xFFFF and a 32-bit length.
//
// A file archive in load mode opens regular files only. In store mode it
// writes a temporary file (with a short name) in the folder of the target,
// the file a symbolic link at path leads to; Close() renames it over the
// target, which keeps its mode. Destroying it unclosed discards the temporary
// file and leaves the target as it was. A save also removes the temporary
// files that earlier saves of the same target left when they were killed,
// never one a running save holds, nor any other name.
class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    // Loads from size bytes at data; the bytes are not copied.
    CArchive(const void* data, size_t size);
    // Stores by appending to out.
    explicit CArchive(std::vector<uint8_t>& out);
    // Stores by appending to out, which never grows past limit bytes: a write
    // that would take it further appends nothing and throws CFileException
    // with EFBIG.
    CArchive(std::vector<uint8_t>& out, uint64_t limit);
    // Opens the file at path; throws CFileException when it cannot.
    CArchive(const std::string& path, Mode mode);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return mode_ == load; }
    bool IsStoring() const { return mode_ == store; }

    // Ends the archive; for a stored file, puts it in place. Throws
    // CFileException when the file cannot be written.
    void Close();

    // Raw byte runs. Read returns the number of bytes read (less at the end).
    size_t Read(void* buf, size_t n);
    // The next n bytes of a memory archive where they lie, skipped; throws
    // endOfFile when fewer are left, writeOnly when storing, and returns
    // null (reading nothing) for a file archive.
    const uint8_t* ReadInPlace(size_t n);
    void Write(const void* buf, size_t n);
    // Bytes not yet read (loading only; 0 when storing).
    uint64_t BytesLeft() const;

    CArchive& operator<<(uint8_t v) { return Put(&v, 1); }
    CArchive& operator<<(int8_t v) { return Put(&v, 1); }
    CArchive& operator<<(uint16_t v) { return PutLE(v); }
    CArchive& operator<<(int16_t v) { return PutLE(static_cast<uint16_t>(v)); }
    CArchive& operator<<(uint32_t v) { return PutLE(v); }
    CArchive& operator<<(int32_t v) { return PutLE(static_cast<uint32_t>(v)); }
    CArchive& operator<<(uint64_t v) { return PutLE(v); }
    CArchive& operator<<(int64_t v) { return PutLE(static_cast<uint64_t>(v)); }
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(const std::string& s);
    CArchive& operator<<(const char* s) { return *this << std::string(s); }

    CArchive& operator>>(uint8_t& v) { return Get(&v, 1); }
    CArchive& operator>>(int8_t& v) { return Get(&v, 1); }
    CArchive& operator>>(uint16_t& v) { return GetLE(v); }
    CArchive& operator>>(int16_t& v);
    CArchive& operator>>(uint32_t& v) { return GetLE(v); }
    CArchive& operator>>(int32_t& v);
    CArchive& operator>>(uint64_t& v) { return GetLE(v); }
    CArchive& operator>>(int64_t& v);
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(std::string& s);

private:
    CArchive& Put(const void* p, size_t n);
    CArchive& Get(void* p, size_t n);
    template <class T> CArchive& PutLE(T v) {
        uint8_t b[sizeof(T)];
        for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
        return Put(b, sizeof(T));
    }
    template <class T> CArchive& GetLE(T& v) {
        uint8_t b[sizeof(T)];
        Get(b, sizeof(T));
        T r = 0;
        for (size_t i = 0; i < sizeof(T); ++i) r |= static_cast<T>(static_cast<T>(b[i]) << (8 * i));
        v = r;
        return *this;
    }
    void Discard();
    void ReleaseLock();

    Mode mode_;
    // Memory
    const uint8_t* in_ = nullptr;
    size_t inSize_ = 0;
    size_t inPos_ = 0;
    std::vector<uint8_t>* out_ = nullptr;
    uint64_t outLimit_ = UINT64_MAX;
    // File
    std::FILE* file_ = nullptr;
    std::string path_;
    std::string target_;
    std::string tmpPath_;
    int lockFd_ = -1;
    uint64_t fileLeft_ = 0;
};
