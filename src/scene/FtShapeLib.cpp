/*
 * Builds the two outline categories of the shapes and icons library from the point records of
 * "outf.dat", with a project file's shapes in front of category 0, and renders a grey thumbnail
 * for each outline. ReadOllib names the categories, reads "outm.dat" into a scene and passes both
 * to ReadShapeLib. ReadShapeLib checks each record and splits it into the outlines its flag words
 * select. The outlines collect in local lists and move into prlibd only after both categories are
 * read, so a damaged archive leaves prlibd's outline lists as they were. ReadOllib then fills
 * prlibd.thumbs with one cell per outline, in list order.
 */
#include "scene/FtLib.h"

#include "graphics/DataEnvelope.h"
#include "graphics/DataFileFailure.h"
#include "graphics/ReportError.h"
#include "platform/core/CArchive.h"
#include "scene/KxScene.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

namespace FtLib {

namespace {

// A record needs at least its two counts, one point and two part words.
constexpr uint64_t kMinRecordBytes = 2 + 2 + 4 + 4;
constexpr uint16_t kOwnOutline = 0x4000; // bit 14: a library outline
constexpr uint16_t kSecondSet = 0x8000;  // bit 15: kept for a second set, not here
constexpr uint16_t kEndMask = 0x3FFF;

using OutlineList = std::vector<std::unique_ptr<KxOutline>>;

// One point record of "outf.dat".
struct ShapeRecord {
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<uint16_t> parts; // word 0, then one word per contour
    int End(size_t i) const { return parts[i] & kEndMask; }
};

[[noreturn]] void Damaged() { throw CArchiveException(CArchiveException::badSchema); }

// A word counts only with bit 14 set and bit 15 clear: 0x4003 yields an outline ending at point 3,
// and 0xC003 yields none.
bool IsLibraryOutline(uint16_t word) { return (word & (kOwnOutline | kSecondSet)) == kOwnOutline; }

void ReadShapeRecord(CArchive& ar, ShapeRecord& rec) {
    uint16_t np, nparts;
    ar >> np >> nparts;
    // The record's size is checked before anything is allocated: np 4-byte points plus nparts+1
    // two-byte words. For example, np 3 and nparts 1 need 16 bytes.
    if (np == 0 || nparts == 0 || uint64_t{np} * 4 + (uint64_t{nparts} + 1) * 2 > ar.BytesLeft()) Damaged();
    rec.points.resize(np);
    rec.tags.resize(np);
    for (size_t i = 0; i < np; ++i) {
        uint16_t x, y;
        ar >> x >> y;
        // Each coordinate keeps its low 15 bits. Bit 15 of x marks an on-curve point, otherwise
        // the point is a conic control point; bit 15 of y is dropped.
        rec.points[i] = {x & 0x7FFF, y & 0x7FFF};
        rec.tags[i] = (x & 0x8000) ? FT_CURVE_TAG_ON : FT_CURVE_TAG_CONIC;
    }
    rec.parts.resize(size_t{nparts} + 1);
    for (uint16_t& w : rec.parts) ar >> w;
    // Contour ends rise strictly and the last one closes the points.
    for (size_t i = 1; i <= nparts; ++i)
        if ((i > 1 && rec.End(i) <= rec.End(i - 1)) || rec.End(i) >= np) Damaged();
    // Example: with np 5 and two contours, the end words must read 2 then 4. Ends 2 and 3 fail
    // here because point 4 would belong to no contour.
    if (rec.End(nparts) != np - 1) Damaged();
}

// A failed allocation throws, so ReadShapeLib gives up the whole library just as it does for a
// damaged archive.
std::unique_ptr<KxOutline> NewOutline(int np, int nc) {
    auto ol = std::make_unique<KxOutline>();
    if (VERIFY_STATUS_T("FT_Outline_New(library,np,nc,ol)",
                        FT_Outline_New(library, static_cast<FT_UInt>(np), nc, ol.get())) != 0)
        throw CArchiveException(CArchiveException::genericException);
    return ol;
}

// The whole record as one outline, coordinates as stored.
std::unique_ptr<KxOutline> RecordOutline(const ShapeRecord& rec) {
    const int np = static_cast<int>(rec.points.size());
    const int nc = static_cast<int>(rec.parts.size()) - 1;
    auto ol = NewOutline(np, nc);
    std::copy(rec.points.begin(), rec.points.end(), ol->points);
    std::copy(rec.tags.begin(), rec.tags.end(), ol->tags);
    // The contour ends come from words 1 to nc, masked, so the flag bits never reach the outline.
    for (int i = 0; i < nc; ++i) ol->contours[i] = static_cast<short>(rec.End(i + 1));
    return ol;
}

// Contour i (from 1) alone, moved so that its control box starts at (0, 0).
std::unique_ptr<KxOutline> ContourOutline(const ShapeRecord& rec, size_t i) {
    // Contour i starts one past the end of contour i-1. With ends 2 and 4, contour 2 covers points
    // 3 and 4, so n is 2.
    const int first = i == 1 ? 0 : rec.End(i - 1) + 1;
    const int n = rec.End(i) - first + 1;
    auto ol = NewOutline(n, 1);
    std::copy_n(rec.points.begin() + first, n, ol->points);
    std::copy_n(rec.tags.begin() + first, n, ol->tags);
    ol->contours[0] = static_cast<short>(n - 1);
    FT_BBox box;
    FT_Outline_Get_CBox(ol.get(), &box);
    // After the move, the box's maximum equals the contour's width and height, which are the sizes
    // RenderThumbnail scales by.
    FT_Outline_Translate(ol.get(), -box.xMin, -box.yMin);
    return ol;
}

void SplitShapeRecord(const ShapeRecord& rec, OutlineList& out) {
    // Word 0 selects the whole record as one outline, placed ahead of the single contours the
    // other words select. One record can therefore add none, one or several outlines.
    if (IsLibraryOutline(rec.parts[0])) out.push_back(RecordOutline(rec));
    for (size_t i = 1; i < rec.parts.size(); ++i)
        if (IsLibraryOutline(rec.parts[i])) out.push_back(ContourOutline(rec, i));
}

// Renders the outline scaled so that its larger side is 39 pixels, centred
// in a zeroed cell of kThumbSize x kThumbSize bytes.
void RenderThumbnail(const KxOutline& ol, uint8_t* cell) {
    KxOutline copy;
    if (VERIFY_STATUS_T("FT_Outline_New(library,ol.n_points,ol.n_contours,&copy)",
                        FT_Outline_New(library, static_cast<FT_UInt>(ol.n_points), ol.n_contours, &copy)) != 0)
        return;
    FT_Outline_Copy(&ol, &copy);
    FT_BBox box;
    FT_Outline_Get_CBox(&copy, &box);
    if (box.xMax <= 0 || box.yMax <= 0) return; // nothing to scale
    // Coordinates are 26.6 fixed point, so 2496 is 39 pixels times 64. Example: xMax 6400 and yMax
    // 3200 give s 0.39, w 39 and h 20 pixels.
    const double s = std::min(2496.0 / static_cast<double>(box.xMax), 2496.0 / static_cast<double>(box.yMax));
    const auto w = static_cast<FT_Pos>(std::ceil(static_cast<double>(box.xMax) * s / 64));
    const auto h = static_cast<FT_Pos>(std::ceil(static_cast<double>(box.yMax) * s / 64));
    const auto scale = static_cast<FT_Fixed>(s * 65536);
    FT_Matrix m = {scale, 0, 0, scale};
    FT_Outline_Transform(&copy, &m);
    // Half of each spare pixel count, in 26.6 units, centres the result. For w 39 and h 20 the
    // shift is 32 and 640, that is half a pixel and ten pixels.
    FT_Outline_Translate(&copy, (kThumbSize - w) * 32, (kThumbSize - h) * 32);
    // The bitmap writes straight into the caller's cell, and FT_Outline_Get_Bitmap draws onto the
    // bytes already there.
    FT_Bitmap bmp{};
    bmp.rows = kThumbSize;
    bmp.width = kThumbSize;
    bmp.pitch = kThumbSize;
    bmp.buffer = cell;
    bmp.num_grays = 256;
    bmp.pixel_mode = FT_PIXEL_MODE_GRAY;
    VERIFY_STATUS_T("FT_Outline_Render(library,&ol,&params)", FT_Outline_Get_Bitmap(library, &copy, &bmp));
}

} // namespace

void ReadShapeLib(CArchive& ar, const KxGroup* shapes) {
    OutlineList cats[2];
    uint32_t first, secondSet;
    ar >> first >> secondSet;
    for (OutlineList& cat : cats) {
        uint32_t records, ngs2;
        // records is the number of point records, and ngs2 is the number of outlines they must
        // yield. An empty category must expect none.
        ar >> records >> ngs2;
        if (records < 1) {
            if (ngs2 != 0) Damaged();
            continue;
        }
        // Every record takes at least 12 bytes, so a count that cannot fit in the bytes left fails
        // before any record is read.
        if (records > ar.BytesLeft() / kMinRecordBytes) Damaged();
        // The project's shapes are not counted against ngs2; loaded marks where the counted
        // outlines begin.
        if (shapes && &cat == &cats[0]) VERIFY_STATUS_T("outm.LoadShapes(glib)", shapes->LoadShapes(cat));
        const size_t loaded = cat.size();
        for (uint32_t r = 0; r < records; ++r) {
            ShapeRecord rec;
            ReadShapeRecord(ar, rec);
            SplitShapeRecord(rec, cat);
            // This check stops an archive that overshoots as soon as it does; the check after the
            // loop then requires an exact match.
            if (cat.size() - loaded > ngs2) Damaged();
        }
        if (cat.size() - loaded != ngs2) Damaged();
    }
    for (int n = 0; n < 2; ++n) {
        prlibd.ollib[n] = std::move(cats[n]);
        prlibd.nols[n] = static_cast<int>(prlibd.ollib[n].size());
    }
}

int ReadOllib(const std::string& programFolder) {
    cattags[0] = "SHP1";
    catnames[0] = "Free Shapes";
    cattags[1] = "ICO1";
    catnames[1] = "Free Icons";
    // The shapes stored as a project file come first in category 0; without
    // them, told by the reader with its reason, start-up goes on.
    KxScene outm;
    // A project file that fails to read is cleared, so no partly read shapes enter the library.
    if (!outm.Read(programFolder + "/data/outm.dat")) outm.Clear();
    EnvelopeContents contents;
    if (!LoadEnvelope(programFolder + "/data/outf.dat", DataFileKind::ShapePoints, contents))
        DataFileFailure("outf.dat");
    // A damaged archive is reported, and prlibd keeps the outlines it held before.
    try {
        CArchive ar(contents.data.get(), contents.size);
        ReadShapeLib(ar, &outm);
    } catch (const CException&) {
        DataFileFailure("outf.dat");
    }
    prlibd.ncats = 2;
    prlibd.thumbw = prlibd.thumbh = kThumbSize;
    constexpr size_t cellBytes = kThumbSize * kThumbSize;
    for (int n = 0; n < prlibd.ncats; ++n) {
        // The cells start zeroed because rendering draws onto them; an outline that fails to
        // render leaves its cell blank.
        prlibd.thumbs[n].assign(prlibd.ollib[n].size() * cellBytes, 0);
        for (size_t i = 0; i < prlibd.ollib[n].size(); ++i)
            RenderThumbnail(*prlibd.ollib[n][i], prlibd.thumbs[n].data() + i * cellBytes);
    }
    return 0;
}

const KxOutline* GetShape(int cat, int ng, std::string& name) {
    if (!VERIFY_CALL_T("cat>=0&&cat<prlibd.ncats", cat >= 0 && cat < prlibd.ncats)) return nullptr;
    if (!VERIFY_CALL_T("ng>=0&&ng<nols[cat]", ng >= 0 && ng < prlibd.nols[cat])) return nullptr;
    // Example: category 1, index 7 gives "ICO1-7".
    name = cattags[cat] + "-" + std::to_string(ng);
    return prlibd.ollib[cat][static_cast<size_t>(ng)].get();
}

} // namespace FtLib
