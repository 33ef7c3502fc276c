#include "graphics/BitmapMan.h"

#include "graphics/ImageImport.h"
#include "graphics/ReportError.h"
#include "platform/core/CArchive.h"
#include "platform/core/CxImage.h"
#include "platform/core/FileMessage.h"
#include "platform/core/FileStatus.h"
#include "platform/core/ImagePrims.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <new>
#include <unordered_set>
#include <utility>

namespace {

// Largest image file that import reads.
constexpr uint64_t kMaxImportFileBytes = uint64_t(1) << 31;
// Largest level 0 a bitmap section may hold: an import at the import cap with
// its padding of less than a tenth on each side stays below it.
constexpr uint64_t kMaxSectionPixels = kMaxImportPixels * 2;
// Most records a bitmap section may hold.
constexpr int32_t kMaxSectionRecords = 1 << 20;
// A record holds at least its version, a one-byte key length and the image's
// version, width and height.
constexpr uint64_t kMinRecordBytes = 4 + 1 + 12;

// Lines of fully transparent pixels at the start of an image, `lines` lines
// of `count` pixels `along` apart, line after line `across` apart.
int32_t ClearLines(const uint32_t* first, int32_t lines, int32_t count, ptrdiff_t across, ptrdiff_t along) {
    for (int32_t l = 0; l < lines; ++l)
        for (int32_t i = 0; i < count; ++i)
            if (first[l * across + i * along] >> 24) return l;
    return lines;
}

// The span, along a side of `side` pixels, of a bitmap padded for 2^k with
// lead and trail clear lines at its ends: the widest padding the padding
// rule allows in those lines. The rule allows several: the widest leaves
// out no pixel that shows.
std::pair<int32_t, int32_t> Unpadded(int32_t side, int k, int32_t lead, int32_t trail) {
    for (int64_t d = std::min<int64_t>((int64_t(1) << k) - 1, side - 1); d > 0; --d) {
        const int64_t n = side - d;
        if (n / d > 10 && d / 2 <= lead && d - d / 2 <= trail) return {int32_t(d / 2), int32_t(d / 2 + n)};
    }
    return {0, side};
}

// Where the bitmap lies in a level 0 padded for 2^k whose bitmap size
// was not kept (as a bitmap section stores it).
CRect UnpaddedPicture(const SImage& level0, int k) {
    const int32_t w = level0.w, h = level0.h;
    const uint32_t* b = level0.buf;
    const uint32_t* last = b + ptrdiff_t(w) * (h - 1) + (w - 1);
    const auto [top, bottom] = Unpadded(h, k, ClearLines(b, h, w, w, 1), ClearLines(last, h, w, -w, -1));
    const auto [left, right] = Unpadded(w, k, ClearLines(b, w, h, 1, w), ClearLines(last, w, h, -1, -w));
    return CRect(left, top, right, bottom);
}

std::string FormatTime(const FileTime& t) {
    char nsec[16];
    std::snprintf(nsec, sizeof nsec, ".%09u", t.nsec);
    return std::to_string(t.sec) + nsec;
}

std::string MakeKey(const std::string& path, const FileStatus& st) {
    return path + "," + FormatTime(st.created) + "," + FormatTime(st.modified) + "," +
           std::to_string(st.size);
}

class FileHandle {
  public:
    explicit FileHandle(const std::string& path)
        : fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~FileHandle() {
        if (fd >= 0) close(fd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    const int fd;
};

} // namespace

int64_t BitmapEntry::Size() {
    int64_t total = 0;
    for (int32_t i = 0; i < imgs && i < kLevels; ++i) {
        const SImage& s = img[i];
        if (VERIFY_CALL_T("buf!=NULL", s.buf != nullptr)) total += int64_t(s.w) * s.h * 4;
    }
    return total;
}

int BitmapMan::LoadBitmap(const std::string& path, std::string& key, LoadFailure* why) {
    key.clear();
    LoadFailure failure;
    if (!why) why = &failure;
    *why = {};
    FileHandle file(path);
    if (file.fd < 0) {
        why->err = errno;
        return 0;
    }
    FileStatus st;
    if (VERIFY_CALL_T("CFile::GetStatus(path,stat)", GetFileStatus(file.fd, st)) && !st.regular) {
        why->err = kNotRegularFile;
        return 0;
    }
    const std::string k = MakeKey(path, st);
    if (Find(k)) {
        key = k;
        return 1;
    }
    SImage img0;
    {
        CxImage cx;
        {
            std::vector<uint8_t> bytes;
            try {
                bytes.reserve(std::min<uint64_t>(st.size, kMaxImportFileBytes));
            } catch (const std::bad_alloc&) {
                return 0;
            }
            errno = 0;
            if (!ReadWholeFile(file.fd, kMaxImportFileBytes, bytes)) {
                why->err = errno;
                return 0;
            }
            if (bytes.empty()) {
                why->err = kEmptyFile;
                return 0;
            }
            if (!ImportImage(bytes.data(), bytes.size(), cx, kMaxImportPixels, &why->tooLarge, &why->damage)) {
                if (why->tooLarge.width == 0 && why->damage.empty()) why->err = kNotAPicture;
                return 0;
            }
        }
        if (!VERIFY_CALL_T("img0.CreateFromCxi(cx,0,0)", img0.CreateFromCxi(cx))) return 0;
    }
    auto e = std::make_unique<BitmapEntry>();
    e->key = k;
    if (!VERIFY_CALL_T("CreateMips(img0)", CreateMips(e.get(), img0))) return 0;
    entries.push_back(std::move(e));
    key = k;
    return 1;
}

BitmapEntry* BitmapMan::Find(const std::string& key) const {
    for (const auto& e : entries)
        if (e->key == key) return e.get();
    return nullptr;
}

SImage* BitmapMan::GetMip(BitmapEntry* entry, const std::string& key, float* scale) {
    if (!entry || entry->key != key) return nullptr;
    if (!VERIFY_CALL_T("imgs>0", entry->imgs > 0)) return nullptr;
    if (!scale) return &entry->img[0];
    const float wanted = *scale;
    if (wanted >= 0.7f) {
        *scale = 1;
        return &entry->img[0];
    }
    float s = 1;
    int32_t i = 0;
    while (i < entry->imgs - 1) {
        s = s / 2;
        ++i;
        if (!(0.7f * s > wanted)) break;
    }
    *scale = s;
    return &entry->img[i];
}

int BitmapMan::CreateMips(BitmapEntry* entry, const SImage& img0) {
    const int64_t w = img0.w, h = img0.h;
    if (!entry || w <= 0 || h <= 0 || !img0.buf) return 0;
    int k = 15;
    int64_t m1 = 0, m2 = 0, d1 = 0, d2 = 0;
    for (; k >= 1; --k) {
        const int64_t s = int64_t(1) << k;
        m1 = (w + s - 1) / s, d1 = m1 * s - w;
        m2 = (h + s - 1) / s, d2 = m2 * s - h;
        if ((d1 == 0 || w / d1 > 10) && (d2 == 0 || h / d2 > 10)) break;
    }
    SImage* img = entry->img;
    if (k == 0) {
        img0.Copy(img[0]);
        entry->imgs = img[0].buf ? 1 : 0;
        entry->picture = CRect(0, 0, int32_t(w), int32_t(h));
        return entry->imgs;
    }
    const int64_t pw = m1 << k, ph = m2 << k;
    if (pw > INT32_MAX || ph > INT32_MAX) return 0;
    VERIFY_CALL_T("img[0].Create(w,h,0,1)", img[0].Create(int32_t(pw), int32_t(ph), 0, 1));
    if (!img[0].buf) return 0;
    VERIFY_CALL_T("img0.Copy(img[0],CPoint(d1/2,d2/2))", img0.Copy(img[0], CPoint(int(d1 / 2), int(d2 / 2))));
    entry->picture = CRect(int32_t(d1 / 2), int32_t(d2 / 2), int32_t(d1 / 2 + w), int32_t(d2 / 2 + h));
    const int32_t done = Reduce(entry, k);
    const SImage& last = img[done - 1];
    VERIFY_CALL_T("(w==m1)&&(h==m2)", (last.w == m1) && (last.h == m2));
    entry->imgs = done;
    return 1;
}

int BitmapMan::CreateMipsOfLevel0(BitmapEntry* entry, SImage&& level0) {
    if (!entry || level0.w <= 0 || level0.h <= 0 || !level0.buf) return 0;
    // The padding chose the largest k, so at least one side of the last
    // level is odd: halving while both sides are even finds k again.
    int k = 0;
    while (k < BitmapEntry::kLevels - 1 && (level0.w >> k) % 2 == 0 && (level0.h >> k) % 2 == 0)
        ++k;
    entry->picture = UnpaddedPicture(level0, k);
    entry->img[0] = std::move(level0);
    entry->imgs = Reduce(entry, k);
    return 1;
}

int32_t BitmapMan::Reduce(BitmapEntry* entry, int k) {
    SImage* img = entry->img;
    int32_t done = 1;
    for (int m = 0; m < k; ++m, ++done) {
        SImage& src = img[m];
        SImage& dst = img[m + 1];
        const int32_t w_ = src.w / 2, h_ = src.h / 2;
        if (!VERIFY_CALL_T("(w_*2==w)&&(h_*2==h)", (w_ * 2 == src.w) && (h_ * 2 == src.h))) break;
        VERIFY_CALL_T("img[m+1].Create(w_,h_,0,0)", dst.Create(w_, h_, 0, 0));
        if (!dst.buf) break;
        const IppiSize ssz{src.w, src.h}, dsz{w_, h_};
        int bsz = 0;
        VERIFY_STATUS_T("ippiSuperSamplingGetBufSize(ssz,dsz,4,&bsz)",
                        ippiSuperSamplingGetBufSize(ssz, dsz, 4, &bsz));
        if (!VERIFY_CALL_T("bsz!=0", bsz != 0)) break;
        std::unique_ptr<Ipp8u[]> ssbuf(new (std::nothrow) Ipp8u[size_t(bsz)]);
        if (!ssbuf) {
            ReportOutOfMemory();
            break;
        }
        VERIFY_STATUS_T(
            "ippiSuperSampling_8u_C4R((Ipp8u*)img[m].buf,w*4,ssz,(Ipp8u*)img[m+1].buf,w_*4,dsz,ssbuf)",
            ippiSuperSampling_8u_C4R(reinterpret_cast<const Ipp8u*>(src.buf), src.w * 4, ssz,
                                     reinterpret_cast<Ipp8u*>(dst.buf), w_ * 4, dsz, ssbuf.get()));
    }
    return done;
}

int BitmapMan::Write(CArchive& ar, const StrArray& keys) {
    // The count written is the number of records that follow: a key without
    // its entry is reported and left out, so the section stays readable.
    std::vector<const BitmapEntry*> found;
    for (const std::string& k : keys) {
        int nbm = 0;
        const BitmapEntry* first = nullptr;
        for (const auto& e : entries) {
            if (e->key != k) continue;
            if (!first) first = e.get();
            ++nbm;
        }
        VERIFY_CALL_T("nbm!=0", nbm != 0);
        VERIFY_CALL_T("nbm<2", nbm < 2);
        if (first) found.push_back(first);
    }
    ar << int32_t(1) << int32_t(found.size());
    for (const BitmapEntry* e : found) {
        ar << int32_t(1) << e->key;
        e->img[0].Write(ar);
    }
    return 1;
}

int BitmapMan::Read(CArchive& ar) {
    const size_t before = entries.size();
    int result = 0;
    try {
        int32_t version = 0, count = 0;
        ar >> version >> count;
        if (version > 1)
            result = 0;
        else if (count < 1)
            result = 1;
        else
            result = ReadRecords(ar, count);
    } catch (const CException&) {
        result = 0;
    }
    // A section that fails leaves no entry of its own behind.
    if (!result) entries.resize(before);
    return result;
}

int BitmapMan::ReadRecords(CArchive& ar, int32_t count) {
    if (count > kMaxSectionRecords || uint64_t(count) > ar.BytesLeft() / kMinRecordBytes) return 0;
    for (int32_t i = 0; i < count; ++i) {
        auto e = std::make_unique<BitmapEntry>();
        int32_t version = 0;
        ar >> version >> e->key;
        if (version > 1 || e->key.size() > kMaxKeyLength) return 0;
        SImage img0;
        if (!img0.Read(ar)) return 0;
        if (img0.w <= 0 || img0.h <= 0 || uint64_t(img0.w) * uint64_t(img0.h) > kMaxSectionPixels) return 0;
        if (Find(e->key)) continue;
        VERIFY_CALL_T("imgs==0", e->imgs == 0);
        // Stored as it was cached, padding included: padded again it would grow.
        if (!VERIFY_CALL_T("CreateMips(img0)", CreateMipsOfLevel0(e.get(), std::move(img0)))) return 0;
        entries.push_back(std::move(e));
    }
    return 1;
}

int64_t BitmapMan::FreeBitmaps(const StrArray& a, const StrArray& b) {
    // Hashed: every snapshot of a long history lists its keys here.
    const std::unordered_set<std::string> setA(a.begin(), a.end()), setB(b.begin(), b.end());
    int64_t total = 0;
    for (auto it = entries.begin(); it != entries.end();) {
        const bool inA = setA.count((*it)->key) != 0, inB = setB.count((*it)->key) != 0;
        if (!inA && !inB) {
            it = entries.erase(it);
            continue;
        }
        if (inA && !inB) total += (*it)->Size();
        ++it;
    }
    return total;
}
