#include "graphics/DataEnvelope.h"

#include "graphics/ReportError.h"
#include "platform/core/CArchive.h"
#include "platform/core/FileStatus.h"
#include "platform/core/MessageBox.h"

#include <libdeflate.h>
#include <zlib.h>

#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace {

constexpr size_t kHeader = 8;
// zlib cannot inflate more than about 1032 bytes from one compressed byte.
constexpr uint64_t kMaxInflateRatio = 1032;
// The largest stored file: the largest contents left uncompressible.
constexpr uint64_t kMaxFile = kMaxEnvelopeRaw + kMaxEnvelopeRaw / 100 + 28;

uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace

void ApplyKeystream(uint8_t* buf, size_t len, uint32_t step, bool add) {
    uint32_t s = kKeystreamSeed;
    for (size_t i = 0; i < len; ++i) {
        s += step;
        const uint8_t k = static_cast<uint8_t>((((s >> 8) & s) | (s >> 16)) + (s >> 24));
        buf[i] = static_cast<uint8_t>(add ? buf[i] + k : buf[i] - k);
    }
}

bool PackEnvelope(DataFileKind kind, const uint8_t* contents, size_t size, std::vector<uint8_t>& file) {
    file.clear();
    if (size > UINT32_MAX) return false;
    const DataFileKey key = KeyOf(kind);
    uLongf c = compressBound(static_cast<uLong>(size));
    try {
        file.resize(kHeader + c);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return false;
    }
    if (compress2(file.data() + kHeader, &c, contents, static_cast<uLong>(size), 9) != Z_OK) {
        file.clear();
        return false;
    }
    file.resize(kHeader + c);
    PutU32(file.data(), key.magic);
    PutU32(file.data() + 4, static_cast<uint32_t>(size));
    ApplyKeystream(file.data(), file.size(), key.step, true);
    return true;
}

bool UnpackEnvelope(DataFileKind kind, std::vector<uint8_t>& file, std::vector<uint8_t>& contents) {
    contents.clear();
    if (file.size() <= kHeader) return false;
    const DataFileKey key = KeyOf(kind);
    ApplyKeystream(file.data(), file.size(), key.step, false);
    if (GetU32(file.data()) != key.magic) return false;
    const uint64_t raw = GetU32(file.data() + 4);
    const uint64_t packed = file.size() - kHeader;
    if (raw == 0 || raw > kMaxEnvelopeRaw || raw > packed * kMaxInflateRatio) return false;
    try {
        contents.resize(raw);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return false;
    }
    // libdeflate inflates about twice as fast as zlib; the contents must
    // fill exactly raw bytes.
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    if (!d) {
        ReportOutOfMemory();
        contents.clear();
        return false;
    }
    const libdeflate_result r =
        libdeflate_zlib_decompress(d, file.data() + kHeader, packed, contents.data(), raw, nullptr);
    libdeflate_free_decompressor(d);
    if (r != LIBDEFLATE_SUCCESS) {
        contents.clear();
        return false;
    }
    return true;
}

bool LoadEnvelope(const std::string& path, DataFileKind kind, std::vector<uint8_t>& contents) {
    contents.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    FileStatus st;
    std::vector<uint8_t> file;
    bool ok = GetFileStatus(fd, st) && st.regular && st.size > kHeader && st.size <= kMaxFile;
    if (ok) {
        try {
            file.reserve(st.size);
            ok = ReadWholeFile(fd, kMaxFile, file);
        } catch (const std::bad_alloc&) {
            ReportOutOfMemory();
            ok = false;
        }
    }
    ::close(fd);
    return ok && UnpackEnvelope(kind, file, contents);
}

bool ReadDataFile(const std::string& path, DataFileKind kind, const RecordFn& records) {
    bool ok = false;
    try {
        std::vector<uint8_t> contents;
        if (LoadEnvelope(path, kind, contents)) {
            CArchive ar(contents.data(), contents.size());
            ok = records(ar);
        }
    } catch (const CException&) {
        ok = false;
    }
    if (!ok) AfxMessageBox("File could not be opened: " + path);
    return ok;
}

bool WriteDataFile(const std::string& path, DataFileKind kind, const RecordFn& records, const char* failText) {
    bool ok = false;
    try {
        std::vector<uint8_t> contents;
        CArchive mem(contents);
        std::vector<uint8_t> file;
        if (records(mem) && PackEnvelope(kind, contents.data(), contents.size(), file)) {
            CArchive ar(path, CArchive::store);
            ar.Write(file.data(), file.size());
            ar.Close();
            ok = true;
        }
    } catch (const CException&) {
        ok = false;
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        ok = false;
    }
    if (!ok) AfxMessageBox(failText + path);
    return ok;
}
