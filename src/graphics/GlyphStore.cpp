/*
 * Packs engine outlines into one owned byte buffer and unpacks them, and stores that buffer in
 * archives. Pack and Read fill buf with points, then tags, then contour ends; UnPack, Write,
 * IsEqual and CopyFrom read the same layout, sized by DataSize from the two counts. Read checks
 * each archived record with IsValidData before taking it, so UnPack can hand the engine an outline
 * it can walk. Pack and Read call Free before filling, while CopyFrom builds the new buffer before
 * freeing the old one.
 */
#include "graphics/GlyphStore.h"

#include "graphics/ReportError.h"
#include "platform/core/CArchive.h"

#include FT_OUTLINE_H

#include <bit>
#include <cstring>
#include <new>

// memcpy stores the values in native byte order, and that matches the little-endian packed format
// only on such machines.
static_assert(std::endian::native == std::endian::little, "packed outlines are little-endian");

namespace {

// memcpy avoids misaligned reads: contour ends start at 9 x n_points, which is odd for an odd
// point count.
int32_t LoadI32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

int16_t LoadI16(const uint8_t* p) {
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

} // namespace

GlyphStore::~GlyphStore() {
    Free();
}

void GlyphStore::Free() {
    delete[] buf;
    buf = nullptr;
    n_points = 0;
    n_contours = 0;
}

void GlyphStore::Pack(const FT_Outline& outline) {
    Free();
    const int32_t np = outline.n_points, nc = outline.n_contours;
    if (np <= 0 || nc < 0) return;
    // Each point takes 8 bytes of coordinates and 1 tag byte, and each contour takes 2 bytes; for
    // example, 4 points and 1 contour give 38 bytes.
    buf = new (std::nothrow) uint8_t[9 * size_t(np) + 2 * size_t(nc)];
    if (!buf) {
        ReportOutOfMemory();
        return;
    }
    n_points = static_cast<int16_t>(np);
    n_contours = static_cast<int16_t>(nc);
    uint8_t* p = buf;
    // Coordinates are narrowed to 32 bits, because the engine's FT_Pos may be wider.
    for (int32_t i = 0; i < np; ++i, p += 8) {
        const int32_t xy[2] = {static_cast<int32_t>(outline.points[i].x),
                               static_cast<int32_t>(outline.points[i].y)};
        std::memcpy(p, xy, 8);
    }
    // Only the curve kind is kept: the engine's other tag bits mean nothing here.
    for (int32_t i = 0; i < np; ++i)
        *p++ = static_cast<uint8_t>(FT_CURVE_TAG(outline.tags[i]));
    for (int32_t i = 0; i < nc; ++i, p += 2) {
        const int16_t end = outline.contours[i];
        std::memcpy(p, &end, 2);
    }
}

int GlyphStore::UnPack(FT_Library library, FT_Outline* outline) const {
    // Without a buffer nothing is allocated and the caller's outline is untouched.
    if (!VERIFY_CALL_T("buf!=NULL", buf != nullptr)) return 0;
    FT_Library ftl = library;
    FT_Outline* fol = outline;
    // FT_Outline_New sizes the points, tags and contours arrays from the counts, and the loops
    // below fill exactly those.
    if (VERIFY_STATUS(FT_Outline_New(ftl, n_points, n_contours, fol))) return 0;
    const uint8_t* p = buf;
    for (int32_t i = 0; i < n_points; ++i, p += 8)
        outline->points[i] = {LoadI32(p), LoadI32(p + 4)};
    // Pack kept only the curve kind of each tag as one byte, so the tags copy straight across.
    std::memcpy(outline->tags, p, size_t(n_points));
    p += n_points;
    for (int32_t i = 0; i < n_contours; ++i, p += 2)
        outline->contours[i] = LoadI16(p);
    return 0;
}

namespace {

// Whether the engine can walk the tags of one contour: it may not start with
// a cubic control, cubic controls come in pairs, and a conic control is
// followed by an on-curve point or another conic control.
bool IsValidContour(const uint8_t* tags, int32_t first, int32_t last) {
    // A contour that starts on a cubic control has no point before the pair.
    if (tags[first] == FT_CURVE_TAG_CUBIC) return false;
    for (int32_t i = first + 1; i <= last;) {
        switch (tags[i]) {
        case FT_CURVE_TAG_ON:
            ++i;
            break;
        case FT_CURVE_TAG_CONIC:
            // A run of conics is allowed; it must end on an on-curve point or at the contour's
            // end, which closes back to its start.
            for (++i; i <= last && tags[i] == FT_CURVE_TAG_CONIC; ++i) {
            }
            if (i <= last && tags[i] != FT_CURVE_TAG_ON) return false;
            ++i;
            break;
        default: // a cubic pair, then the point it ends at (or the contour's start)
            if (i + 1 > last || tags[i + 1] != FT_CURVE_TAG_CUBIC) return false;
            // Skips both cubic controls and the point after them: tags ON, C, C, ON with i = 1
            // jump to i = 4.
            i += 3;
            break;
        }
    }
    return true;
}

} // namespace

bool GlyphStore::IsValidData(const uint8_t* data, int32_t np, int32_t nc) {
    // A contour needs at least one point, so more contours than points is refused before anything
    // else.
    if (np < 1 || nc < 1 || nc > np) return false;
    const uint8_t* tags = data + 8 * size_t(np);
    // Tags 0, 1 and 2 (conic, on, cubic) pass; higher values are engine flag bits that Pack
    // strips.
    for (int32_t i = 0; i < np; ++i)
        if (tags[i] > FT_CURVE_TAG_CUBIC) return false;
    const uint8_t* ends = tags + np;
    int32_t last = -1;
    for (int32_t i = 0; i < nc; ++i) {
        const int32_t end = LoadI16(ends + 2 * size_t(i));
        // Each end must pass the one before it and stay inside the points: np = 6 with ends 2 and
        // 5 gives contours 0..2 and 3..5.
        if (end <= last || end >= np || !IsValidContour(tags, last + 1, end)) return false;
        last = end;
    }
    // The last end must reach np - 1, so that every point belongs to a contour.
    return last == np - 1;
}

int GlyphStore::Read(CArchive& ar) {
    uint32_t version;
    ar >> version;
    // Only versions up to 1 are known; the counts are not read.
    if (version > 1) return 0;
    int16_t np, nc;
    ar >> np >> nc;
    Free();
    // A record without points is accepted only when it also has no contours; negative counts are
    // refused.
    if (np < 1) return np == 0 && nc == 0 ? 1 : 0;
    // Counts and data come from the file: all of it must be there and make an
    // outline the engine accepts before the store takes it.
    const size_t bytes = 9 * size_t(np) + 2 * size_t(nc);
    // Comparing with the bytes left before allocating keeps a bogus count from asking for more
    // memory than the archive holds.
    if (nc < 1 || nc > np || bytes > ar.BytesLeft()) return 0;
    uint8_t* data = new (std::nothrow) uint8_t[bytes];
    if (!data) {
        ReportOutOfMemory();
        return 0;
    }
    if (ar.Read(data, bytes) != bytes || !IsValidData(data, np, nc)) {
        delete[] data;
        return 0;
    }
    // The old buffer was freed above, so any refusal leaves the store empty.
    buf = data;
    n_points = np;
    n_contours = nc;
    return 1;
}

void GlyphStore::Write(CArchive& ar) {
    // Zeroing the counts makes a reader take the empty-record case of Read.
    if (!buf) n_points = n_contours = 0;
    ar << uint32_t{1} << n_points << n_contours;
    if (buf) ar.Write(buf, DataSize());
}

int GlyphStore::IsEqual(const GlyphStore& other) const {
    // Two empty stores are equal; an empty store and a filled one are not.
    if (!buf || !other.buf) return !buf && !other.buf ? 1 : 0;
    // Equal counts mean equal DataSize, so the memcmp below stays inside both buffers.
    if (n_points != other.n_points || n_contours != other.n_contours) return 0;
    return std::memcmp(buf, other.buf, DataSize()) == 0 ? 1 : 0;
}

void GlyphStore::CopyFrom(const GlyphStore& other) {
    // Copying a store onto itself or from an empty store returns at once.
    if (!other.buf || &other == this) return;
    // The copy is made before Free, so a failed allocation leaves this store as it was.
    uint8_t* data = new (std::nothrow) uint8_t[other.DataSize()];
    if (!data) {
        ReportOutOfMemory();
        return;
    }
    std::memcpy(data, other.buf, other.DataSize());
    Free();
    buf = data;
    n_points = other.n_points;
    n_contours = other.n_contours;
}
