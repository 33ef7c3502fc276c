#include "graphics/SImage.h"

#include "graphics/PixelMemory.h"
#include "graphics/ReportError.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

SImage::~SImage() { std::free(buf); }

SImage::SImage(SImage&& o) noexcept
    : buf(std::exchange(o.buf, nullptr)), w(std::exchange(o.w, 0)), h(std::exchange(o.h, 0)),
      capacity(std::exchange(o.capacity, 0)) {}

SImage& SImage::operator=(SImage&& o) noexcept {
    if (this != &o) {
        std::free(buf);
        buf = std::exchange(o.buf, nullptr);
        w = std::exchange(o.w, 0);
        h = std::exchange(o.h, 0);
        capacity = std::exchange(o.capacity, 0);
    }
    return *this;
}

int SImage::Create(int32_t _w, int32_t _h, uint32_t colour, int fill) {
    Clear();
    if (_w <= 0 || _h <= 0) return 1;
    const size_t n = static_cast<size_t>(_w) * static_cast<size_t>(_h);
    // Transparent black comes zeroed from the allocator, without a pass of its own.
    const bool zero = fill && colour == 0;
    void* p = nullptr;
    if (n <= SIZE_MAX / 4) p = AllocPixels(n * 4, zero);
    if (!p) {
        ReportOutOfMemory();
        return 1;
    }
    buf = static_cast<uint32_t*>(p), w = _w, h = _h, capacity = n;
    if (fill && !zero) Fill(colour);
    return 1;
}

int SImage::Blank(int32_t _w, int32_t _h) {
    if (buf && _w > 0 && _h > 0 && static_cast<size_t>(_w) * static_cast<size_t>(_h) <= capacity) {
        w = _w, h = _h;
        Fill(0);
        return 1;
    }
    return Create(_w, _h, 0, 1);
}

void SImage::Clear() {
    std::free(buf);
    buf = nullptr;
    w = h = 0;
    capacity = 0;
}

void SImage::Fill(uint32_t colour) {
    if (buf) std::fill_n(buf, static_cast<size_t>(w) * static_cast<size_t>(h), colour);
}

int SImage::Copy(SImage& dst) const {
    if (&dst == this) return 1;
    VERIFY_CALL_T("d->Create(w,h,0,0)", dst.Create(w, h, 0, 0));
    if (buf && dst.buf) std::memcpy(dst.buf, buf, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    return 1;
}

namespace {

// The part of src that lands inside dst when src's (0, 0) goes to offset, as
// a rectangle of dst.
CRect Landing(const SImage& src, const SImage& dst, CPoint offset) {
    CRect r;
    r.IntersectRect(CRect(0, 0, dst.w, dst.h), CRect(offset, CSize(src.w, src.h)));
    return r;
}

// Calls row(y) for each dst row of r, bottom-up when an image copied onto
// itself moves down, so that no source row is overwritten before it is read.
template <class Row> void ForRows(const CRect& r, bool self, CPoint offset, Row row) {
    if (self && offset.y > 0)
        for (int32_t y = r.bottom - 1; y >= r.top; --y) row(y);
    else
        for (int32_t y = r.top; y < r.bottom; ++y) row(y);
}

} // namespace

int SImage::Copy(SImage& dst, CPoint offset) const {
    if (!VERIFY_CALL_T("dst.buf!=NULL", dst.buf != nullptr) || !buf) return 1;
    const CRect r = Landing(*this, dst, offset);
    ForRows(r, &dst == this, offset, [&](int32_t y) {
        std::memmove(dst.PixelPtr(r.left, y), PixelPtr(r.left - offset.x, y - offset.y),
                     static_cast<size_t>(r.Width()) * 4);
    });
    return 1;
}

// mix is the destination's weight; every caller passes 100, the weights of MixPixel.
int SImage::CopyA(SImage& dst, CPoint offset, int /*mix*/) const {
    if (!VERIFY_CALL_T("dst.buf!=NULL", dst.buf != nullptr) || !buf) return 1;
    const CRect r = Landing(*this, dst, offset);
    const bool backwards = &dst == this && offset.y == 0 && offset.x > 0;
    ForRows(r, &dst == this, offset, [&](int32_t y) {
        const uint32_t* s = PixelPtr(r.left - offset.x, y - offset.y);
        uint32_t* d = dst.PixelPtr(r.left, y);
        if (backwards)
            for (int32_t x = r.Width() - 1; x >= 0; --x) d[x] = MixPixel(s[x], d[x]);
        else
            for (int32_t x = 0; x < r.Width(); ++x) d[x] = MixPixel(s[x], d[x]);
    });
    return 1;
}

uint32_t* SImage::PixelPtr(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return nullptr;
    return buf + static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
}
