#pragma once

#include "graphics/DataFileKind.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CArchive;

// The envelope every data and project file is wrapped in (little-endian):
// u32 magic, u32 raw length, then the contents compressed by zlib at level 9;
// the whole stored file passes through an additive byte keystream. Whatever
// the writer packs (any raw length the u32 holds), the reader unpacks.

// Adds (add true) or subtracts the keystream of step to len bytes: the state
// starts at the common seed and advances by step before every byte.
void ApplyKeystream(uint8_t* buf, size_t len, uint32_t step, bool add);

// The stored file for contents: false when they cannot be compressed or are
// 4 GiB or more.
bool PackEnvelope(DataFileKind kind, const uint8_t* contents, size_t size, std::vector<uint8_t>& file);

// The contents of a stored file. False when the file is 8 bytes or shorter,
// its magic is not the kind's, the raw length is 0 or above what the
// compressed bytes can hold, or inflating does not give exactly the raw
// length. file is changed (its keystream removed). A buffer that cannot
// be allocated is reported as a failed allocation.
bool UnpackEnvelope(DataFileKind kind, std::vector<uint8_t>& file, std::vector<uint8_t>& contents);

// Unpacked contents in a block of their own, which what is read from them
// may keep (the font library's faces do).
struct EnvelopeContents {
    std::shared_ptr<const uint8_t[]> data;
    size_t size = 0;
};

// Reads the file at path whole and unpacks it; false, with contents empty,
// as above or when it is not a regular file or cannot be read. Shows
// nothing. err, when given, receives the system's error number of a failure
// to open or read, kNotRegularFile or kEmptyFile (FileMessage.h), else 0;
// fault, when given, what is wrong with the file when it is not a readable,
// whole envelope of the kind, else null.
bool LoadEnvelope(const std::string& path, DataFileKind kind, EnvelopeContents& contents, int* err = nullptr,
                  const char** fault = nullptr);

// The record code of a file: reads or writes the archive, false on failure;
// the archive's and the file's exceptions may also leave it.
using RecordFn = std::function<bool(CArchive& ar)>;

// Reads the file at path through records. On any failure shows
// "File could not be opened: " and the path, then on a line of its own the
// system's reason or, when it gave none, what is wrong with the file, and
// returns false with errno the system's error number of the failure, or 0.
bool ReadDataFile(const std::string& path, DataFileKind kind, const RecordFn& records);
// As ReadDataFile, showing nothing: false with failure set to the text it
// would show.
bool TryReadDataFile(const std::string& path, DataFileKind kind, const RecordFn& records,
                     std::string& failure);

// Writes records to the file at path: the archive is built in memory, packed,
// written to a temporary file in the same folder, flushed and renamed over
// the old file, which stays as it was when anything fails; contents that
// reach 4 GiB are refused as too large (EFBIG) there. On failure shows
// failText followed by the path and the system's reason, if any, and returns
// false.
bool WriteDataFile(const std::string& path, DataFileKind kind, const RecordFn& records,
                   const char* failText = "File could not be saved: ");
// As WriteDataFile, showing nothing: false with failure set to the text it
// would show.
bool TryWriteDataFile(const std::string& path, DataFileKind kind, const RecordFn& records,
                      const char* failText, std::string& failure);
