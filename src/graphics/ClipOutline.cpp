#include "graphics/ClipOutline.h"

#include <algorithm>
#include <cmath>

namespace {

// Points stay within two pixels of the box.
constexpr double kNear = 128;
// Halving a piece this often brings any 64-bit coordinate near the box.
constexpr int kMaxDepth = 64;
constexpr size_t kMaxPoints = 32767;

} // namespace

ClippedOutline::Point ClippedOutline::Pulled(const Point& p) const {
    return {std::clamp(p.x, -kNear, w_ + kNear), std::clamp(p.y, -kNear, h_ + kNear)};
}

ClippedOutline::Point ClippedOutline::Moved(const FT_Vector& v) const {
    return {static_cast<double>(v.x) + tx_, static_cast<double>(v.y) + ty_};
}

void ClippedOutline::Emit(const Point& p, char tag) {
    const FT_Vector v = {std::lround(p.x), std::lround(p.y)};
    if (points_.size() > kMaxPoints) return; // too many already: Build refuses the result
    const size_t first = contours_.empty() ? 0 : static_cast<size_t>(contours_.back()) + 1;
    // A line that goes nowhere is left out.
    if (tag == FT_CURVE_TAG_ON && points_.size() > first && tags_.back() == FT_CURVE_TAG_ON &&
        points_.back().x == v.x && points_.back().y == v.y)
        return;
    points_.push_back(v);
    tags_.push_back(tag);
}

void ClippedOutline::EndContour() {
    const size_t first = contours_.empty() ? 0 : static_cast<size_t>(contours_.back()) + 1;
    if (points_.size() == first) return;
    // The contour closes by itself: a last point on the first is not needed.
    if (points_.size() > first + 1 && tags_.back() == FT_CURVE_TAG_ON &&
        points_.back().x == points_[first].x && points_.back().y == points_[first].y) {
        points_.pop_back();
        tags_.pop_back();
    }
    contours_.push_back(static_cast<short>(std::min(points_.size() - 1, kMaxPoints)));
}

void ClippedOutline::AddPiece(const Point* p, int n, int depth) {
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, p[i].x);
        x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y);
        y1 = std::max(y1, p[i].y);
    }
    if (x0 >= -kNear && x1 <= w_ + kNear && y0 >= -kNear && y1 <= h_ + kNear) {
        const char tag = n == 3 ? FT_CURVE_TAG_CONIC : FT_CURVE_TAG_CUBIC;
        for (int i = 1; i < n - 1; ++i)
            Emit(p[i], tag);
        Emit(p[n - 1], FT_CURVE_TAG_ON);
        return;
    }
    // The piece lies on one side of the box, and so do its pulled ends and the
    // line between them: within the box's rows that line crosses each row on
    // the left as far as the piece does, and elsewhere neither adds anything.
    const bool clear = x1 < 0 || x0 > w_ || y1 < 0 || y0 > h_;
    if (clear || depth == kMaxDepth) {
        Emit(Pulled(p[n - 1]), FT_CURVE_TAG_ON);
        return;
    }
    // De Casteljau halves: q[0..n-1] the first half, q[n-1..2n-2] the second.
    Point q[7]{}, r[4]{};
    std::copy_n(p, n, r);
    q[0] = r[0];
    q[2 * n - 2] = r[n - 1];
    for (int level = 1; level < n; ++level) {
        for (int i = 0; i < n - level; ++i)
            r[i] = {(r[i].x + r[i + 1].x) / 2, (r[i].y + r[i + 1].y) / 2};
        q[level] = r[0];
        q[2 * n - 2 - level] = r[n - level - 1];
    }
    AddPiece(q, n, depth + 1);
    AddPiece(q + n - 1, n, depth + 1);
}

int ClippedOutline::MoveTo(const FT_Vector* to, void* self) {
    auto& c = *static_cast<ClippedOutline*>(self);
    c.EndContour();
    const Point p = c.Moved(*to);
    c.Emit(c.Pulled(p), FT_CURVE_TAG_ON);
    c.current_ = p;
    return 0;
}

int ClippedOutline::LineTo(const FT_Vector* to, void* self) {
    auto& c = *static_cast<ClippedOutline*>(self);
    const Point p[2] = {c.current_, c.Moved(*to)};
    c.AddPiece(p, 2, 0);
    c.current_ = p[1];
    return 0;
}

int ClippedOutline::ConicTo(const FT_Vector* ctrl, const FT_Vector* to, void* self) {
    auto& c = *static_cast<ClippedOutline*>(self);
    const Point p[3] = {c.current_, c.Moved(*ctrl), c.Moved(*to)};
    c.AddPiece(p, 3, 0);
    c.current_ = p[2];
    return 0;
}

int ClippedOutline::CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* self) {
    auto& c = *static_cast<ClippedOutline*>(self);
    const Point p[4] = {c.current_, c.Moved(*c1), c.Moved(*c2), c.Moved(*to)};
    c.AddPiece(p, 4, 0);
    c.current_ = p[3];
    return 0;
}

FT_Error ClippedOutline::Build(const FT_Outline& src, FT_Pos tx, FT_Pos ty, FT_Pos w, FT_Pos h) {
    tx_ = static_cast<double>(tx);
    ty_ = static_cast<double>(ty);
    w_ = static_cast<double>(w);
    h_ = static_cast<double>(h);
    points_.clear();
    tags_.clear();
    contours_.clear();
    outline_ = FT_Outline{};
    const FT_Outline_Funcs funcs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    if (const FT_Error status = FT_Outline_Decompose(const_cast<FT_Outline*>(&src), &funcs, this))
        return status;
    EndContour();
    if (points_.size() > kMaxPoints || contours_.size() > kMaxPoints) return FT_Err_Array_Too_Large;
    outline_.n_points = static_cast<short>(points_.size());
    outline_.n_contours = static_cast<short>(contours_.size());
    outline_.points = points_.data();
    outline_.tags = tags_.data();
    outline_.contours = contours_.data();
    outline_.flags = src.flags & ~FT_OUTLINE_OWNER;
    return 0;
}
