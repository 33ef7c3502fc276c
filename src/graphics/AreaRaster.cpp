#include "graphics/AreaRaster.h"

#include "graphics/KxAlpha.h"

#include <algorithm>
#include <cmath>

namespace {

// Rows drawn at a time.
constexpr int kStrip = 64;
// Curves are cut into chords as the engine's own rasterizer cuts them, in its
// units of kSub to a pixel, rounded down as it rounds: a conic into as many
// equal steps as halve its bend below a quarter pixel (each step quarters it),
// a cubic in halves while its controls lie further than half a pixel from the
// chord's thirds.
constexpr int64_t kSub = 256;
constexpr int64_t kConicBend = kSub / 4, kCubicBend = kSub / 2;
// At most 1024 chords a curve: as fine as that on any curve that fits a mask.
constexpr int kMaxHalvings = 10;
// A strip holds at most about this many sums.
constexpr size_t kStripSums = size_t{1} << 20;
// A thread keeps at most this much memory for the next render.
constexpr size_t kKeptBytes = size_t{32} << 20;

double Px(FT_Pos v) {
    return static_cast<double>(v) / 64;
}

// A point's coordinate, 26.6, in the engine's units.
int64_t Units(FT_Pos v) {
    return v * (kSub / 64);
}

// The pen's coordinate, on the grid of the engine's units, in them.
int64_t PenUnits(double px) {
    return std::llround(px * kSub);
}

// A pixel's coverage from the area summed in it, rounded as the engine
// rounds: down in 256ths, a negative area's one less than its size.
uint8_t Coverage(float sum) {
    const float y = sum * 256;
    const int t = static_cast<int>(std::min(y, 512.0f)); // toward zero
    const int v = y >= 0 ? t : static_cast<float>(t) == y ? -t - 1 : -t;
    return static_cast<uint8_t>(std::min(255, v));
}

// Pixels a mark on a row stands for: a row's pixels are summed one by one
// only in the blocks its edges touch.
constexpr int kBlock = 16;

} // namespace

AreaRaster::AreaRaster(KxAlpha& mask) : mask_(mask), buf_(ThreadBuffers()) {
    buf_.lines.clear();
}

AreaRaster::~AreaRaster() {
    // What a huge outline needed is not kept.
    if (buf_.lines.capacity() * sizeof(Line) + buf_.acc.capacity() * sizeof(float) > kKeptBytes) buf_ = {};
}

AreaRaster::Buffers& AreaRaster::ThreadBuffers() {
    thread_local Buffers buffers;
    return buffers;
}

FT_Error AreaRaster::Add(const FT_Outline& ol) {
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    return FT_Outline_Decompose(const_cast<FT_Outline*>(&ol), &funcs, this);
}

int AreaRaster::MoveTo(const FT_Vector* to, void* self) {
    auto& r = *static_cast<AreaRaster*>(self);
    r.penX_ = Px(to->x);
    r.penY_ = Px(to->y);
    return 0;
}

int AreaRaster::LineTo(const FT_Vector* to, void* self) {
    static_cast<AreaRaster*>(self)->To(Px(to->x), Px(to->y));
    return 0;
}

bool AreaRaster::Outside(std::initializer_list<double> xs, std::initializer_list<double> ys) const {
    const auto [x0, x1] = std::minmax(xs);
    const auto [y0, y1] = std::minmax(ys);
    return y1 <= 0 || y0 >= mask_.h || x1 <= 0 || x0 >= mask_.w;
}

int AreaRaster::ConicTo(const FT_Vector* c, const FT_Vector* to, void* self) {
    auto& r = *static_cast<AreaRaster*>(self);
    const double x0 = r.penX_, y0 = r.penY_, x1 = Px(c->x), y1 = Px(c->y), x2 = Px(to->x), y2 = Px(to->y);
    if (r.Outside({x0, x1, x2}, {y0, y1, y2})) {
        r.To(x2, y2);
        return 0;
    }
    const int64_t p0[2] = {PenUnits(x0), PenUnits(y0)};
    const int64_t b[2] = {Units(c->x) - p0[0], Units(c->y) - p0[1]};
    const int64_t a[2] = {Units(to->x) - Units(c->x) - b[0], Units(to->y) - Units(c->y) - b[1]};
    int shift = 0;
    for (int64_t bend = std::max(std::abs(a[0]), std::abs(a[1])); bend > kConicBend && shift < kMaxHalvings;
         bend >>= 2)
        ++shift;
    // The points at k / 2^shift, p0 + 2 b t + a t^2 in 2^-32 of a unit, by
    // forward differences.
    int64_t p[2], q[2], d2[2];
    for (int i = 0; i < 2; ++i) {
        p[i] = p0[i] * (int64_t{1} << 32);
        q[i] = b[i] * (int64_t{1} << (33 - shift)) + a[i] * (int64_t{1} << (32 - 2 * shift));
        d2[i] = a[i] * (int64_t{1} << (33 - 2 * shift));
    }
    for (int k = 1 << shift; k > 0; --k) {
        for (int i = 0; i < 2; ++i) {
            p[i] += q[i];
            q[i] += d2[i];
        }
        r.To(double(p[0] >> 32) / kSub, double(p[1] >> 32) / kSub);
    }
    return 0;
}

void AreaRaster::Cubic(const int64_t (&p)[8], int depth) {
    const auto far = [](int64_t a, int64_t b, int64_t c) { return std::abs(2 * a - 3 * b + c) > kCubicBend; };
    if (depth < kMaxHalvings && (far(p[6], p[4], p[0]) || far(p[7], p[5], p[1]) || far(p[0], p[2], p[6]) ||
                                 far(p[1], p[3], p[7]))) {
        int64_t first[8], second[8];
        for (int i = 0; i < 2; ++i) {
            const int64_t a = p[i] + p[2 + i], b = p[2 + i] + p[4 + i], c = p[4 + i] + p[6 + i];
            const int64_t mid = (a + 2 * b + c) >> 3;
            first[i] = p[i], first[2 + i] = a >> 1, first[4 + i] = (a + b) >> 2, first[6 + i] = mid;
            second[i] = mid, second[2 + i] = (b + c) >> 2, second[4 + i] = c >> 1, second[6 + i] = p[6 + i];
        }
        Cubic(first, depth + 1);
        Cubic(second, depth + 1);
        return;
    }
    To(double(p[6]) / kSub, double(p[7]) / kSub);
}

int AreaRaster::CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* self) {
    auto& r = *static_cast<AreaRaster*>(self);
    if (r.Outside({r.penX_, Px(c1->x), Px(c2->x), Px(to->x)}, {r.penY_, Px(c1->y), Px(c2->y), Px(to->y)})) {
        r.To(Px(to->x), Px(to->y));
        return 0;
    }
    const int64_t p[8] = {PenUnits(r.penX_), PenUnits(r.penY_), Units(c1->x), Units(c1->y),
                          Units(c2->x),      Units(c2->y),      Units(to->x), Units(to->y)};
    r.Cubic(p, 0);
    return 0;
}

void AreaRaster::To(double x, double y) {
    const double x0 = penX_, y0 = penY_;
    penX_ = x;
    penY_ = y;
    if (y0 == y || std::max(y0, y) <= 0 || std::min(y0, y) >= mask_.h) return;
    // Cut where the edge crosses the mask's left and right sides.
    const double w = mask_.w;
    double cuts[2];
    int n = 0;
    for (double side : {0.0, w})
        if ((x0 < side) != (x < side)) cuts[n++] = (side - x0) / (x - x0);
    if (n == 2 && cuts[0] > cuts[1]) std::swap(cuts[0], cuts[1]);
    double px = x0, py = y0;
    for (int k = 0; k <= n; ++k) {
        const double t1 = k < n ? cuts[k] : 1;
        const double qx = k < n ? x0 + t1 * (x - x0) : x, qy = k < n ? y0 + t1 * (y - y0) : y;
        const double mid = 0.5 * (px + qx);
        if (mid < w) Keep(mid <= 0 ? 0 : std::clamp(px, 0.0, w), py, mid <= 0 ? 0 : std::clamp(qx, 0.0, w), qy);
        px = qx;
        py = qy;
    }
}

void AreaRaster::Keep(double x0, double y0, double x1, double y1) {
    if (y0 == y1) return;
    if (y0 < y1)
        buf_.lines.push_back({x0, y0, x1, y1, 1});
    else
        buf_.lines.push_back({x1, y1, x0, y0, -1});
}

void AreaRaster::Draw(const Line& l, int top, int bottom) {
    const double dxdy = (l.x1 - l.x0) / (l.y1 - l.y0);
    const int from = std::max(top, static_cast<int>(std::floor(l.y0)));
    const int to = std::min(bottom, static_cast<int>(std::ceil(l.y1)));
    const double w = mask_.w;
    for (int row = from; row < to; ++row) {
        const double ty0 = std::max(l.y0, double(row)), ty1 = std::min(l.y1, double(row) + 1);
        if (ty1 <= ty0) continue;
        const double xa = std::clamp(l.x0 + (ty0 - l.y0) * dxdy, 0.0, w);
        const double xb = std::clamp(l.x0 + (ty1 - l.y0) * dxdy, 0.0, w);
        const float d = static_cast<float>((ty1 - ty0) * l.dir);
        const double xl = std::min(xa, xb), xr = std::max(xa, xb);
        float* a = buf_.acc.data() + size_t(row - top) * stride_;
        const int i0 = static_cast<int>(xl);
        int end;
        if (xr - i0 <= 1) {
            // Within one pixel: the share of its width right of the edge.
            const float xm = static_cast<float>(0.5 * (xl + xr) - i0);
            a[i0] += d * (1 - xm);
            a[i0 + 1] += d * xm;
            end = i0 + 1;
        } else {
            // Across pixels i0 to i1: the share of the edge left of each,
            // and of each pixel's width right of the edge within it.
            const int i1 = static_cast<int>(std::ceil(xr)) - 1;
            const double s = 1 / (xr - xl), f0 = xl - i0, f1 = xr - i1;
            const double a0 = 0.5 * s * (1 - f0) * (1 - f0), am = 0.5 * s * f1 * f1;
            a[i0] += static_cast<float>(d * a0);
            if (i1 == i0 + 1) {
                a[i0 + 1] += static_cast<float>(d * (1 - a0 - am));
            } else {
                const double a1 = s * (1.5 - f0);
                a[i0 + 1] += static_cast<float>(d * (a1 - a0));
                const float ds = static_cast<float>(d * s);
                for (int i = i0 + 2; i < i1; ++i)
                    a[i] += ds;
                const double a2 = a1 + (i1 - i0 - 2) * s;
                a[i1] += static_cast<float>(d * (1 - a2 - am));
            }
            a[i1 + 1] += static_cast<float>(d * am);
            end = i1 + 1;
        }
        uint8_t* marks = buf_.touched.data() + size_t(row - top) * blocks_;
        std::fill(marks + i0 / kBlock, marks + end / kBlock + 1, uint8_t{1});
    }
}

void AreaRaster::Render() {
    if (buf_.lines.empty() || mask_.w <= 0 || mask_.h <= 0) return;
    std::sort(buf_.lines.begin(), buf_.lines.end(), [](const Line& a, const Line& b) { return a.y0 < b.y0; });
    stride_ = size_t(mask_.w) + 2;
    blocks_ = stride_ / kBlock + 1;
    const int strip = static_cast<int>(std::clamp<size_t>(kStripSums / stride_, 1, kStrip));
    buf_.acc.assign(stride_ * size_t(strip), 0.0f);
    buf_.touched.assign(blocks_ * size_t(strip), 0);
    std::vector<const Line*> active;
    size_t next = 0;
    int top = std::max(0, static_cast<int>(std::floor(buf_.lines.front().y0)));
    while (top < mask_.h) {
        const int bottom = std::min(mask_.h, top + strip);
        std::erase_if(active, [&](const Line* l) { return l->y1 <= top; });
        while (next < buf_.lines.size() && buf_.lines[next].y0 < bottom)
            active.push_back(&buf_.lines[next++]);
        if (active.empty()) {
            // On to the next edge's rows.
            if (next == buf_.lines.size()) break;
            top = static_cast<int>(std::floor(buf_.lines[next].y0));
            continue;
        }
        for (const Line* l : active)
            Draw(*l, top, bottom);
        for (int row = top; row < bottom; ++row)
            Sweep(row, top);
        top = bottom;
    }
}

void AreaRaster::Sweep(int row, int top) {
    float* a = buf_.acc.data() + size_t(row - top) * stride_;
    uint8_t* marks = buf_.touched.data() + size_t(row - top) * blocks_;
    uint8_t* out = mask_.data + size_t(row) * size_t(mask_.w);
    float sum = 0;
    uint8_t v = 0; // the coverage of the last pixel summed
    for (size_t b = 0; b < blocks_; ++b) {
        const int x0 = int(b) * kBlock, x1 = std::min(x0 + kBlock, mask_.w);
        if (!marks[b]) {
            // No edge here: the coverage stays.
            if (v > 0 && x0 < x1) std::fill(out + x0, out + x1, v);
            continue;
        }
        marks[b] = 0;
        for (int x = x0; x < x1; ++x) {
            sum += a[x];
            v = Coverage(sum);
            if (v > 0) out[x] = v;
        }
        std::fill(a + x0, a + std::min<size_t>(size_t(x0) + kBlock, stride_), 0.0f);
    }
}
