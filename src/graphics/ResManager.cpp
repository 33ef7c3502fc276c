/*
 * Holds the interface image archive, checks its index, and decodes named PNGs on request. Load
 * removes the envelope and passes the contents to ReadContents. ReadContents builds the index in a
 * local vector and commits blob and entries only after every check passes. Find searches the
 * entries in order, and GetImage decodes with the plain PNG reader, falling back to the image
 * library.
 */
#include "graphics/ResManager.h"

#include "graphics/DataEnvelope.h"
#include "graphics/DataFileFailure.h"
#include "graphics/ImageFormat.h"
#include "graphics/ImageImport.h"
#include "graphics/PlainPng.h"
#include "graphics/ReportError.h"
#include "graphics/SImage.h"
#include "platform/core/CxImage.h"

#include <cstring>

namespace {

// Three little-endian u32 fields: indexSize, dataSize and count.
constexpr uint64_t kHeaderSize = 12;
// A record is at least an empty name's NUL, an offset and a size.
constexpr uint64_t kMinRecord = 9;

uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

int ResManager::Load(const std::string& programFolder) {
    // The text is how the check appears in a report; a store holding data or entries fails it and
    // is left alone.
    if (!VERIFY_CALL_T("(rdata==NULL)&&(fdesc==NULL)", blob.empty() && entries.empty())) return 0;
    EnvelopeContents contents;
    if (!LoadEnvelope(programFolder + "/data/ires.dat", DataFileKind::InterfaceImages, contents) ||
        !ReadContents(contents.data.get(), contents.size))
        DataFileFailure("ires.dat");
    return 1;
}

void ResManager::Free() {
    // Swapping with empty vectors also releases their capacity, which clear would keep.
    std::vector<uint8_t>().swap(blob);
    std::vector<Entry>().swap(entries);
}

bool ResManager::ReadContents(const uint8_t* contents, size_t size) {
    blob.clear();
    entries.clear();
    if (size < kHeaderSize) return false;
    const uint64_t indexSize = U32(contents), dataSize = U32(contents + 4), count = U32(contents + 8);
    // The 64-bit sum cannot wrap. Each record takes at least kMinRecord bytes, which caps count
    // before reserve: an indexSize of 27 admits at most 3.
    if (kHeaderSize + indexSize + dataSize != size || count > indexSize / kMinRecord) return false;

    std::vector<Entry> index;
    index.reserve(count);
    const uint8_t* p = contents + kHeaderSize;
    const uint8_t* const end = p + indexSize;
    for (uint64_t i = 0; i < count; ++i) {
        // The search stops at the index's end, so a name cannot run into the data area.
        const void* nul = std::memchr(p, 0, static_cast<size_t>(end - p));
        if (!nul) return false;
        const uint8_t* name = p;
        p = static_cast<const uint8_t*>(nul) + 1;
        if (end - p < 8) return false;
        Entry e{std::string(reinterpret_cast<const char*>(name)), U32(p), U32(p + 4)};
        p += 8;
        // Summed in 64 bits so that a large offset plus size cannot wrap past the check.
        if (uint64_t(e.offset) + e.size > dataSize) return false;
        index.push_back(std::move(e));
    }
    // Bytes left in the index after count records make the file invalid.
    if (p != end) return false;
    blob.assign(end, end + dataSize);
    entries = std::move(index);
    return true;
}

uint32_t ResManager::Find(const char* name, const uint8_t*& data) const {
    for (const Entry& e : entries) {
        // Compares bytes up to name's NUL; the first matching entry wins.
        if (e.name != name) continue;
        data = blob.data() + e.offset;
        // An entry of size 0 looks the same to callers as a missing name.
        return e.size;
    }
    return 0;
}

int ResManager::GetImage(const char* name, SImage& image) const {
    const uint8_t* data = nullptr;
    const uint32_t dsz = Find(name, data);
    if (!VERIFY_CALL_T("dsz>0", dsz > 0)) return 0;
    CxImage ci;
    // The image library decodes what the plain reader leaves.
    const bool res = DetectImageFormat(data, dsz) == ImageFormat::Png &&
                     (ReadPlainPng(data, dsz, ci, kMaxImportPixels) || ImportImage(data, dsz, ci));
    if (!VERIFY_CALL_T("res!=0", res)) return 0;
    if (!VERIFY_CALL_T("si.CreateFromCxi(ci)", image.CreateFromCxi(ci) != 0)) return 0;
    return 1;
}

ResManager& AppResources() {
    // Built on the first call and shared by every later caller.
    static ResManager store;
    return store;
}
