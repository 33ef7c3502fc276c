#include "graphics/DataEnvelope.h"

#include "graphics/PixelMemory.h"
#include "graphics/ReportError.h"
#include "platform/core/CArchive.h"
#include "platform/core/FileMessage.h"
#include "platform/core/FileStatus.h"
#include "platform/core/MessageBox.h"

#include <emmintrin.h>
#include <libdeflate.h>
#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unistd.h>

namespace {

constexpr size_t kHeader = 8;
// zlib cannot inflate more than about 1032 bytes from one compressed byte:
// a damaged raw length costs no more than its file could really give, and
// the pages of the output are only backed as inflated data fills them.
constexpr uint64_t kMaxInflateRatio = 1032;
// The largest stored file: zlib's bound for the largest raw length.
constexpr uint64_t kMaxRaw = UINT32_MAX;
constexpr uint64_t kMaxFile = kHeader + kMaxRaw + (kMaxRaw >> 12) + (kMaxRaw >> 14) + (kMaxRaw >> 25) + 13;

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
    size_t i = 0;
    // Sixteen bytes at a time: lane j of state vector v holds the state of
    // byte 4v + j; each vector's states advance by 16 steps a round.
    if (len >= 16) {
        __m128i st[4];
        for (uint32_t v = 0; v < 4; ++v)
            st[v] = _mm_setr_epi32(static_cast<int>(s + (4 * v + 1) * step), static_cast<int>(s + (4 * v + 2) * step),
                                   static_cast<int>(s + (4 * v + 3) * step), static_cast<int>(s + (4 * v + 4) * step));
        const __m128i round = _mm_set1_epi32(static_cast<int>(16 * step));
        const __m128i low = _mm_set1_epi32(0xFF);
        for (; i + 16 <= len; i += 16) {
            __m128i k[4];
            for (int v = 0; v < 4; ++v) {
                const __m128i x = st[v];
                const __m128i t = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(x, 8), x), _mm_srli_epi32(x, 16));
                k[v] = _mm_and_si128(_mm_add_epi32(t, _mm_srli_epi32(x, 24)), low);
                st[v] = _mm_add_epi32(x, round);
            }
            const __m128i key = _mm_packus_epi16(_mm_packs_epi32(k[0], k[1]), _mm_packs_epi32(k[2], k[3]));
            __m128i* p = reinterpret_cast<__m128i*>(buf + i);
            const __m128i b = _mm_loadu_si128(p);
            _mm_storeu_si128(p, add ? _mm_add_epi8(b, key) : _mm_sub_epi8(b, key));
        }
        s += static_cast<uint32_t>(i) * step;
    }
    for (; i < len; ++i) {
        s += step;
        const uint8_t k = static_cast<uint8_t>((((s >> 8) & s) | (s >> 16)) + (s >> 24));
        buf[i] = static_cast<uint8_t>(add ? buf[i] + k : buf[i] - k);
    }
}

bool PackEnvelope(DataFileKind kind, const uint8_t* contents, size_t size, std::vector<uint8_t>& file) {
    file.clear();
    if (size > kMaxRaw) return false;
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

namespace {

// Removes the keystream from a stored file in place; returns the raw length
// its header gives, 0 when the file is too short, the header is not the
// kind's or the length is out of range.
uint64_t RemoveKeystream(DataFileKind kind, uint8_t* file, size_t size) {
    if (size <= kHeader) return 0;
    ApplyKeystream(file, size, KeyOf(kind).step, false);
    if (GetU32(file) != KeyOf(kind).magic) return 0;
    const uint64_t raw = GetU32(file + 4);
    const uint64_t packed = size - kHeader;
    return raw > packed * kMaxInflateRatio ? 0 : raw;
}

// Inflates the stored bytes into exactly raw bytes at out.
bool Inflate(const uint8_t* file, size_t size, uint8_t* out, uint64_t raw) {
    // libdeflate inflates about twice as fast as zlib.
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    if (!d) {
        ReportOutOfMemory();
        return false;
    }
    const libdeflate_result r = libdeflate_zlib_decompress(d, file + kHeader, size - kHeader, out, raw, nullptr);
    libdeflate_free_decompressor(d);
    return r == LIBDEFLATE_SUCCESS;
}

struct BlockFree {
    void operator()(uint8_t* p) const { std::free(p); }
};
using Block = std::unique_ptr<uint8_t[], BlockFree>;

// A block of n bytes, not cleared (what uses it fills it whole), or null,
// reported, when it cannot be had.
Block NewBlock(uint64_t n) {
    Block block(n <= SIZE_MAX ? static_cast<uint8_t*>(AllocPixels(static_cast<size_t>(n), false)) : nullptr);
    if (!block) ReportOutOfMemory();
    return block;
}

} // namespace

bool UnpackEnvelope(DataFileKind kind, std::vector<uint8_t>& file, std::vector<uint8_t>& contents) {
    contents.clear();
    const uint64_t raw = RemoveKeystream(kind, file.data(), file.size());
    if (raw == 0) return false;
    try {
        contents.resize(raw);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return false;
    }
    if (!Inflate(file.data(), file.size(), contents.data(), raw)) {
        contents.clear();
        return false;
    }
    return true;
}

bool LoadEnvelope(const std::string& path, DataFileKind kind, EnvelopeContents& contents, int* err,
                  const char** fault) {
    contents = EnvelopeContents{};
    if (err) *err = 0;
    if (fault) *fault = nullptr;
    const auto fail = [fault](const char* what) {
        if (fault) *fault = what;
        return false;
    };
    int error = 0;
    const int fd = OpenRegularFile(path, error);
    if (fd < 0 && error == 0) error = kNotRegularFile;
    if (err) *err = error;
    if (fd < 0) return fail("Not a regular file");
    // The file and its contents go into blocks that are not cleared first:
    // the font library's are tens of megabytes.
    FileStatus st;
    Block file;
    const char* what = nullptr;
    if (!GetFileStatus(fd, st)) {
        what = "The file's status cannot be had";
    } else if (st.size <= kHeader) {
        if (st.size == 0) error = kEmptyFile;
        what = "The file is empty or too short";
    } else if (st.size > kMaxFile) {
        what = "The file is too large";
    } else if (!(file = NewBlock(st.size))) {
        what = "Out of memory";
    } else if (!ReadExactly(fd, file.get(), st.size, error)) {
        what = "The file changed while it was read";
    }
    ::close(fd);
    if (err) *err = error;
    if (what) return fail(what);
    const uint64_t raw = RemoveKeystream(kind, file.get(), st.size);
    if (raw == 0) return fail("The file is of another kind, or its header is damaged");
    Block block = NewBlock(raw);
    if (!block) return fail("Out of memory");
    if (!Inflate(file.get(), st.size, block.get(), raw)) return fail("The file's compressed data is damaged");
    contents.data = std::move(block);
    contents.size = raw;
    return true;
}

bool ReadDataFile(const std::string& path, DataFileKind kind, const RecordFn& records) {
    std::string failure;
    if (TryReadDataFile(path, kind, records, failure)) return true;
    // The caller's check reads the cause, not what the message box left.
    const int cause = errno;
    AfxMessageBox(failure);
    errno = cause;
    return false;
}

bool TryReadDataFile(const std::string& path, DataFileKind kind, const RecordFn& records,
                     std::string& failure) {
    bool ok = false;
    int err = 0;
    const char* fault = nullptr;
    try {
        EnvelopeContents contents;
        if (LoadEnvelope(path, kind, contents, &err, &fault)) {
            CArchive ar(contents.data.get(), contents.size);
            ok = records(ar);
        }
    } catch (const CException&) {
        ok = false;
    }
    if (!ok && !fault) fault = "The file's records are damaged";
    failure = ok ? std::string() : FileFailureText("File could not be opened: ", path, err);
    if (!ok && err == 0) failure += std::string("\n") + fault;
    // The caller's check reads the cause.
    if (!ok) errno = err > 0 ? err : 0;
    return ok;
}

bool WriteDataFile(const std::string& path, DataFileKind kind, const RecordFn& records, const char* failText) {
    std::string failure;
    if (TryWriteDataFile(path, kind, records, failText, failure)) return true;
    AfxMessageBox(failure);
    return false;
}

bool TryWriteDataFile(const std::string& path, DataFileKind kind, const RecordFn& records,
                      const char* failText, std::string& failure) {
    bool ok = false;
    int err = 0;
    try {
        std::vector<uint8_t> contents;
        // Contents the envelope's length field cannot hold are refused as they grow.
        CArchive mem(contents, kMaxRaw);
        std::vector<uint8_t> file;
        if (records(mem) && PackEnvelope(kind, contents.data(), contents.size(), file)) {
            CArchive ar(path, CArchive::store);
            ar.Write(file.data(), file.size());
            ar.Close();
            ok = true;
        }
    } catch (const CFileException& e) {
        err = e.m_lOsError > 0 ? e.m_lOsError : 0;
    } catch (const CException&) {
        ok = false;
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        ok = false;
    }
    failure = ok ? std::string() : FileFailureText(failText, path, err);
    return ok;
}
