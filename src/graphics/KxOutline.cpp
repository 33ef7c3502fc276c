#include "graphics/KxOutline.h"

#include "graphics/AreaRaster.h"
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
#include <cstdint>
#include <cmath>
#include <vector>

KxOutline::~KxOutline() {
    // After the handle is gone the engine cannot release the arrays any more.
    if (FtLib::library) Done();
}

void KxOutline::Done() {
    if (!points) return;
    more.reset();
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
    if (more) more->Transform(m);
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

// The engine keeps the cells of the rows it renders in a pool of
// FT_RENDER_POOL_SIZE bytes, a cell being two ints, an area (no wider than a
// long) and a link, less the null cell and a one-row band's row head: a
// single row that needs more cells than this may overflow it, and the engine
// goes over the whole outline once for each poolful of cells.
constexpr double kRowCells = double(FT_RENDER_POOL_SIZE) / (2 * sizeof(int) + sizeof(long) + sizeof(void*)) - 2;
// Rendered whole, an outline whose points times the engine's passes over
// them pass this costs more than its edges' areas added up (AreaRaster).
constexpr double kWholeWork = 16384;

// Whether the engine can render ol, moved onto a w x h mask, whole and at no
// greater cost than adding up its edges' areas: no row likely needs more
// cells than the engine holds for a row, and it goes over the outline's
// points few times. Each side of a contour's control polygon (no shorter
// than its curve either way) walks about |dx| + |dy| + 1 cells, taken as
// spread evenly over its rows; a row has no more cells than the mask is wide.
bool RenderWhole(const FT_Outline& ol, int w, int h) {
    std::vector<double> rows(size_t(h) + 1, 0.0); // differences from row to row
    int first = 0;
    for (int c = 0; c < ol.n_contours; ++c) {
        const int last = ol.contours[c];
        for (int i = first; i <= last && last < ol.n_points; ++i) {
            const FT_Vector &p = ol.points[i], &q = ol.points[i == last ? first : i + 1];
            const double y0 = double(std::min(p.y, q.y)) / 64, y1 = double(std::max(p.y, q.y)) / 64;
            if (y1 < 0 || y0 >= h) continue;
            const int r0 = std::max(0, int(y0)), r1 = std::min(h - 1, int(y1));
            const double each = (std::fabs(double(q.x - p.x)) / 64 + (y1 - y0) + 1) / (r1 - r0 + 1);
            rows[size_t(r0)] += each;
            rows[size_t(r1) + 1] -= each;
        }
        first = last + 1;
    }
    double row = 0, all = 0;
    for (int y = 0; y < h; ++y) {
        row += rows[size_t(y)];
        const double cells = std::min(row, double(w) + 2);
        if (cells > kRowCells) return false;
        all += cells;
    }
    return std::ceil(all / kRowCells) * ol.n_points <= kWholeWork;
}

// Renders the parts, moved onto the mask: whole when the engine can, else
// (or when it could not after all) by adding up their edges' areas.
FT_Error RenderMoved(const std::vector<FT_Outline>& parts, KxAlpha& mask) {
    if (parts.size() == 1 && RenderWhole(parts[0], mask.w, mask.h)) {
        FT_Bitmap bm{};
        bm.rows = static_cast<unsigned>(mask.h);
        bm.width = static_cast<unsigned>(mask.w);
        bm.pitch = -mask.w; // rows bottom-up for the engine: outline y grows with the row index
        bm.buffer = mask.data;
        bm.num_grays = 256;
        bm.pixel_mode = FT_PIXEL_MODE_GRAY;
        FT_Outline ol = parts[0]; // the engine only reads it
        FT_Raster_Params params{};
        params.target = &bm;
        params.source = &ol;
        params.flags = FT_RASTER_FLAG_AA;
        const FT_Error whole = FT_Outline_Render(FtLib::library, &ol, &params);
        if (whole != FT_Err_Raster_Overflow) return whole;
    }
    AreaRaster raster(mask);
    for (const FT_Outline& ol : parts)
        if (const FT_Error e = raster.Add(ol)) return e;
    raster.Render();
    return 0;
}

} // namespace

int KxOutline::Render(KxAlpha& mask, CPoint pos) {
    if (IsEmpty()) return VERIFY_STATUS_T("IsEmpty()", 1);
    if (!mask.data || mask.w <= 0 || mask.h <= 0) return 0;
    const FT_Pos tx = int64_t{dx} - 64 * int64_t{pos.x}, ty = int64_t{dy} - 64 * int64_t{pos.y};
    // Every part moved onto the mask: in place, or cut down to the engine's
    // range around the mask when it reaches further.
    std::vector<FT_Outline> parts;
    std::vector<KxOutline*> moved;
    std::vector<std::unique_ptr<ClippedOutline>> clipped;
    FT_Error status = 0;
    for (KxOutline* part = this; part && !status; part = part->more.get()) {
        if (WithinEngineRange(*part, tx, ty)) {
            FT_Outline_Translate(part, tx, ty);
            moved.push_back(part);
            parts.push_back(*part);
        } else {
            clipped.push_back(std::make_unique<ClippedOutline>());
            status = clipped.back()->Build(*part, tx, ty, FT_Pos{64} * mask.w, FT_Pos{64} * mask.h);
            parts.push_back(clipped.back()->Outline());
        }
    }
    if (!status) status = RenderMoved(parts, mask);
    for (KxOutline* part : moved)
        FT_Outline_Translate(part, -tx, -ty);
    return VERIFY_STATUS_T("FT_Outline_Render(FtLib::library,(FT_Outline*)this,&ftrp)", status);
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

FT_BBox KxOutline::ControlBox() const {
    FT_BBox box;
    FT_Outline_Get_CBox(this, &box);
    for (const KxOutline* part = more.get(); part; part = part->more.get()) {
        FT_BBox b;
        FT_Outline_Get_CBox(part, &b);
        box = {std::min(box.xMin, b.xMin), std::min(box.yMin, b.yMin), std::max(box.xMax, b.xMax),
               std::max(box.yMax, b.yMax)};
    }
    return box;
}

void KxOutline::GetPixelBounds(int32_t margin, CRect& rect) const {
    const FT_BBox box = ControlBox();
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
    FT_Error built = 0;
    for (const KxOutline* from = &src; from && !built; from = from->more.get()) built = band.Build(*from);
    VERIFY_STATUS_T("FT_Stroker_ParseOutline(stroker,(FT_Outline*)&src,0)", built);
    KxOutline* part = this;
    size_t first = 0;
    // A band without contours (an outline without area or extent) is an
    // empty stroke.
    while (first < band.Contours()) {
        const size_t end = band.PartEnd(first);
        if (!part->NewStroke(band.Points(first, end), end - first, src)) {
            Done();
            break;
        }
        band.Export(*part, first, end);
        first = end;
        if (first < band.Contours()) part = (part->more = std::make_unique<KxOutline>()).get();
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
