#include "graphics/KxOutline.h"

#include "graphics/ClipOutline.h"
#include "graphics/FtLib.h"
#include "graphics/KxAlpha.h"
#include "graphics/Mat4.h"
#include "graphics/ReportError.h"
#include "graphics/StrokeBand.h"
#include "graphics/Truncate.h"
#include "platform/core/CRect.h"

#include FT_STROKER_H

#include <algorithm>
#include <climits>
#include <vector>

KxOutline::~KxOutline() {
    // After the handle is gone the engine cannot release the arrays any more.
    if (FtLib::library) Done();
}

void KxOutline::Done() {
    if (!points) return;
    VERIFY_STATUS_T("FT_Outline_Done(FtLib::library,(FT_Outline*)this)",
                    FT_Outline_Done(FtLib::library, this));
    static_cast<FT_Outline&>(*this) = FT_Outline{};
    dx = dy = 0;
}

void ReverseContours(FT_Outline& ol) {
    int first = 0;
    for (int n = 0; n < ol.n_contours; ++n) {
        const int last = ol.contours[n];
        if (last >= first && last < ol.n_points) {
            std::reverse(ol.points + first + 1, ol.points + last + 1);
            std::reverse(ol.tags + first + 1, ol.tags + last + 1);
        }
        first = last + 1;
    }
    ol.flags ^= FT_OUTLINE_REVERSE_FILL;
}

namespace {

// The engine's 16.16 product, rounded as it rounds, in 128 bits: on this
// platform the engine's own takes its factors and result as 32-bit values and
// wraps a scale past 32768 round.
__int128 MulFix(FT_Pos a, FT_Fixed b) {
    const __int128 ab = static_cast<__int128>(a) * b;
    return (ab + 0x8000 - (ab < 0)) >> 16;
}

// A point coordinate stops at the 32-bit range of the outline's points.
FT_Pos ToPoint(__int128 v) {
    return static_cast<FT_Pos>(std::clamp<__int128>(v, INT32_MIN, INT32_MAX));
}

} // namespace

void KxOutline::Transform(const Mat4& m) {
    FT_Matrix fm;
    fm.xx = TruncateTo<FT_Fixed>(m.m[0] * 65536);
    fm.xy = TruncateTo<FT_Fixed>(m.m[4] * 65536);
    fm.yx = TruncateTo<FT_Fixed>(m.m[1] * 65536);
    fm.yy = TruncateTo<FT_Fixed>(m.m[5] * 65536);
    for (int i = 0; i < n_points; ++i) {
        FT_Vector& p = points[i];
        const FT_Pos x = p.x, y = p.y;
        p.x = ToPoint(MulFix(x, fm.xx) + MulFix(y, fm.xy));
        p.y = ToPoint(MulFix(x, fm.yx) + MulFix(y, fm.yy));
    }
    if (FT_Outline_Get_Orientation(this) == FT_ORIENTATION_POSTSCRIPT) ReverseContours(*this);
    dx = TruncateTo<int32_t>(m.m[12] * 64);
    dy = TruncateTo<int32_t>(m.m[13] * 64);
}

namespace {

// Whether the control box moved by (tx, ty) lies where the engine renders it.
bool WithinEngineRange(const FT_Outline& ol, FT_Pos tx, FT_Pos ty) {
    FT_BBox box;
    FT_Outline_Get_CBox(&ol, &box);
    const double range = static_cast<double>(kEngineRange);
    const double x0 = static_cast<double>(box.xMin) + static_cast<double>(tx);
    const double x1 = static_cast<double>(box.xMax) + static_cast<double>(tx);
    const double y0 = static_cast<double>(box.yMin) + static_cast<double>(ty);
    const double y1 = static_cast<double>(box.yMax) + static_cast<double>(ty);
    return x0 >= -range && y0 >= -range && x1 <= range && y1 <= range;
}

// Renders ol moved by (tx, ty), cut down to the engine's range around the
// target bitmap.
FT_Error RenderClipped(const FT_Outline& ol, FT_Raster_Params& ftrp, FT_Pos tx, FT_Pos ty) {
    const auto& bm = *static_cast<const FT_Bitmap*>(ftrp.target);
    ClippedOutline clipped;
    if (const FT_Error status = clipped.Build(ol, tx, ty, FT_Pos{64} * bm.width, FT_Pos{64} * bm.rows))
        return status;
    auto* source = const_cast<FT_Outline*>(&clipped.Outline()); // the engine only reads it
    ftrp.source = source;
    return FT_Outline_Render(FtLib::library, source, &ftrp);
}

// A batch's spans laid into the mask, each pixel keeping the larger coverage.
void LargerCoverage(int y, int count, const FT_Span* spans, void* user) {
    const KxAlpha& mask = *static_cast<const KxAlpha*>(user);
    if (y < 0 || y >= mask.h) return;
    uint8_t* row = mask.data + size_t(y) * size_t(mask.w);
    for (int i = 0; i < count; ++i) {
        const int x0 = std::max(0, int{spans[i].x}), x1 = std::min(mask.w, spans[i].x + int{spans[i].len});
        for (int x = x0; x < x1; ++x)
            row[x] = std::max(row[x], spans[i].coverage);
    }
}

// The control box of contour c of ol.
FT_BBox ContourBox(const FT_Outline& ol, int c) {
    const int first = c == 0 ? 0 : ol.contours[c - 1] + 1, last = ol.contours[c];
    FT_BBox b{ol.points[first].x, ol.points[first].y, ol.points[first].x, ol.points[first].y};
    for (int i = first + 1; i <= last; ++i) {
        b.xMin = std::min(b.xMin, ol.points[i].x);
        b.yMin = std::min(b.yMin, ol.points[i].y);
        b.xMax = std::max(b.xMax, ol.points[i].x);
        b.yMax = std::max(b.yMax, ol.points[i].y);
    }
    return b;
}

bool Encloses(const FT_BBox& a, const FT_BBox& b) {
    return a.xMin <= b.xMin && a.yMin <= b.yMin && a.xMax >= b.xMax && a.yMax >= b.yMax;
}

// Renders ol, already moved onto the mask, a few contours at a time: the
// engine runs out of cells on a row that many overlapping contours cross. A
// batch never ends between two contours one of which encloses the other's
// box, as a hole follows the contour round it.
FT_Error RenderInBatches(const FT_Outline& ol, KxAlpha& mask) {
    constexpr int kBatch = 32;
    FT_Raster_Params params{};
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
    params.gray_spans = LargerCoverage;
    params.user = &mask;
    params.clip_box = {0, 0, mask.w, mask.h};
    std::vector<short> ends;
    for (int c = 0; c < ol.n_contours;) {
        const int first = c == 0 ? 0 : ol.contours[c - 1] + 1;
        int stop = std::min(int{ol.n_contours}, c + kBatch);
        for (; stop < ol.n_contours; ++stop) {
            const FT_BBox before = ContourBox(ol, stop - 1), after = ContourBox(ol, stop);
            if (!Encloses(before, after) && !Encloses(after, before)) break;
        }
        ends.clear();
        for (int k = c; k < stop; ++k)
            ends.push_back(static_cast<short>(ol.contours[k] - first));
        FT_Outline part{};
        part.n_contours = static_cast<short>(stop - c);
        part.n_points = static_cast<short>(ends.back() + 1);
        part.points = ol.points + first;
        part.tags = ol.tags + first;
        part.contours = ends.data();
        part.flags = ol.flags;
        params.source = &part;
        if (const FT_Error status = FT_Outline_Render(FtLib::library, &part, &params)) return status;
        c = stop;
    }
    return 0;
}

} // namespace

int KxOutline::Render(KxAlpha& mask, CPoint pos) {
    if (IsEmpty()) return VERIFY_STATUS_T("IsEmpty()", 1);
    if (!mask.data || mask.w <= 0 || mask.h <= 0) return 0;
    FT_Bitmap bm{};
    bm.rows = static_cast<unsigned>(mask.h);
    bm.width = static_cast<unsigned>(mask.w);
    bm.pitch = -mask.w; // rows bottom-up for the engine: outline y grows with the row index
    bm.buffer = mask.data;
    bm.num_grays = 256;
    bm.pixel_mode = FT_PIXEL_MODE_GRAY;
    FT_Raster_Params ftrp{};
    ftrp.target = &bm;
    ftrp.source = this;
    ftrp.flags = FT_RASTER_FLAG_AA;
    const FT_Pos tx = int64_t{dx} - 64 * int64_t{pos.x}, ty = int64_t{dy} - 64 * int64_t{pos.y};
    if (!WithinEngineRange(*this, tx, ty))
        return VERIFY_STATUS_T("FT_Outline_Render(FtLib::library,(FT_Outline*)this,&ftrp)",
                               RenderClipped(*this, ftrp, tx, ty));
    FT_Outline_Translate(this, tx, ty);
    const FT_Error status = VERIFY_STATUS_T("FT_Outline_Render(FtLib::library,(FT_Outline*)this,&ftrp)", [&] {
        const FT_Error whole = FT_Outline_Render(FtLib::library, this, &ftrp);
        return whole == FT_Err_Raster_Overflow ? RenderInBatches(*this, mask) : whole;
    }());
    FT_Outline_Translate(this, -tx, -ty);
    return status;
}

namespace {

// A box edge v moved by d, 26.6, to whole pixels (halves away from zero). A
// huge transform can leave points anywhere in the engine's range: the result
// stops at kMaxPixel from the origin, so that margins and widths stay in range.
int32_t RoundPixels(FT_Pos v, int32_t d) {
    // Twice the limit in 26.6: d (at most 2^25 pixels) cannot bring it back.
    const int64_t s = std::clamp<int64_t>(v, -int64_t{kMaxPixel} * 128, int64_t{kMaxPixel} * 128) + d;
    return static_cast<int32_t>(
        std::clamp<int64_t>(s >= 0 ? (s + 32) / 64 : (s - 32) / 64, -kMaxPixel, kMaxPixel));
}

} // namespace

void KxOutline::GetPixelBounds(int32_t margin, CRect& rect) const {
    FT_BBox box;
    FT_Outline_Get_CBox(this, &box);
    const int32_t grow = margin + 1;
    rect.left = RoundPixels(box.xMin, dx) - grow;
    rect.top = RoundPixels(box.yMin, dy) - grow;
    rect.right = RoundPixels(box.xMax, dx) + grow;
    rect.bottom = RoundPixels(box.yMax, dy) + grow;
}

int KxOutline::Stroke(const KxOutline& src, float radius) {
    Done();
    FT_Stroker stroker = nullptr;
    if (VERIFY_STATUS_T("FT_Stroker_New(FtLib::library,&stroker)", FT_Stroker_New(FtLib::library, &stroker)))
        return 0;
    StrokeBand band(stroker, TruncateTo<FT_Fixed>(radius));
    VERIFY_STATUS_T("FT_Stroker_ParseOutline(stroker,(FT_Outline*)&src,0)", band.Build(src));
    if (NewStroke(band.Points(), band.Contours(), src)) band.Export(*this);
    FT_Stroker_Done(stroker);
    return 0;
}

int KxOutline::StrokeBorder(const KxOutline& src, float radius) {
    Done();
    FT_Stroker stroker = nullptr;
    if (VERIFY_STATUS_T("FT_Stroker_New(FtLib::library,&stroker)", FT_Stroker_New(FtLib::library, &stroker)))
        return 0;
    FT_Stroker_Set(stroker, TruncateTo<FT_Fixed>(radius), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND,
                   0);
    FT_Outline* in = const_cast<KxOutline*>(&src); // the engine only reads it
    VERIFY_STATUS_T("FT_Stroker_ParseOutline(stroker,(FT_Outline*)&src,0)",
                    FT_Stroker_ParseOutline(stroker, in, 0));

    FT_UInt np = 0, nc = 0;
    const FT_StrokerBorder sb = FT_STROKER_BORDER_LEFT;
    VERIFY_STATUS_T("FT_Stroker_GetBorderCounts(stroker,sb,&np,&nc)",
                    FT_Stroker_GetBorderCounts(stroker, sb, &np, &nc));
    if (NewStroke(np, nc, src)) {
        n_points = 0;
        n_contours = 0;
        FT_Stroker_ExportBorder(stroker, sb, this);
    }
    FT_Stroker_Done(stroker);
    return 0;
}

bool KxOutline::NewStroke(size_t np, size_t nc, const KxOutline& src) {
    if (VERIFY_CALL_T("(np<32000)&&(np>0)&&(nc<32000)&&(nc>0)",
                      (np < 32000) && (np > 0) && (nc < 32000) && (nc > 0)) &&
        !VERIFY_STATUS_T(
            "FT_Outline_New(FtLib::library,np,nc,(FT_Outline*)this)",
            FT_Outline_New(FtLib::library, static_cast<FT_UInt>(np), static_cast<FT_Int>(nc), this))) {
        dx = src.dx;
        dy = src.dy;
        return true;
    }
    static_cast<FT_Outline&>(*this) = FT_Outline{};
    return false;
}

int KxOutline::Append(const FT_Outline& other) {
    const int32_t p1 = n_points, c1 = n_contours, p2 = other.n_points, c2 = other.n_contours;
    if (p1 + p2 >= 32768 || c1 + c2 >= 32768) return -1;
    if (!VERIFY_CALL_T("(p1>=0)&&(c1>=0)&&(p2>0)&&(c2>0)", (p1 >= 0) && (c1 >= 0) && (p2 > 0) && (c2 > 0)))
        return -1;

    FT_Outline o3{};
    if (VERIFY_STATUS_T("FT_Outline_New(FtLib::library,p1+p2,c1+c2,&o3)",
                        FT_Outline_New(FtLib::library, static_cast<FT_UInt>(p1 + p2), c1 + c2, &o3))) {
        Done();
        return -1;
    }
    if (points && contours) {
        std::copy_n(points, p1, o3.points);
        std::copy_n(tags, p1, o3.tags);
        std::copy_n(contours, c1, o3.contours);
    }
    std::copy_n(other.points, p2, o3.points + p1);
    std::copy_n(other.tags, p2, o3.tags + p1);
    for (int32_t i = 0; i < c2; ++i)
        o3.contours[c1 + i] = static_cast<short>(other.contours[i] + p1);

    if (points)
        VERIFY_STATUS_T("FT_Outline_Done(FtLib::library,(FT_Outline*)this)",
                        FT_Outline_Done(FtLib::library, this));
    static_cast<FT_Outline&>(*this) = o3;
    return 0;
}
