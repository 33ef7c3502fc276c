/*
 * Draws a mirrored copy of an object's rows below it, in four steps the owner calls in order.
 * Prepare places the reflection rectangle from the object's extent. MapView cuts it to the view
 * and widens the view by the object rows it mirrors. Render builds rimg from the cached object
 * image, and Overlay lays it on the target. rdone records which visible rectangle rimg was built
 * for, so rimg is never laid down for a different one.
 */
#include "scene/FiReflect.h"

#include "graphics/KeyHelpers.h"
#include "graphics/KxOutline.h"
#include "graphics/ReportError.h"
#include "graphics/Truncate.h"
#include "platform/core/CArchive.h"
#include "scene/FiFrame.h"

#include <algorithm>
#include <limits>

namespace {

// An edge of the reflection, no farther from the origin than object bounds go.
int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, -kMaxPixel, kMaxPixel));
}

// (H x fraction) truncated, H being a rectangle's height.
int32_t PartOf(const CRect& r, float fraction) {
    return TruncateTo<int32_t>(static_cast<float>(r.Height()) * fraction);
}

} // namespace

void FiReflect::Init() {
    enable = 0;
    opacity = 0.25f;
    size = 0.5f;
    pos = 0;
    robj.SetRectEmpty();
    rrefl.SetRectEmpty();
    r2c.SetRectEmpty();
    r2c_.SetRectEmpty();
    rdone.SetRectEmpty();
    rimg.Clear();
}

void FiReflect::Free() {
    rimg.Clear();
    rdone.SetRectEmpty();
}

void FiReflect::CopyFrom(const FiReflect& src) {
    enable = src.enable;
    opacity = src.opacity;
    size = src.size;
    pos = src.pos;
}

int FiReflect::IsEqual(const FiReflect& o) const {
    return enable == o.enable && opacity == o.opacity && size == o.size && pos == o.pos;
}

int FiReflect::GetProp(std::string_view word, PropValue& value) {
    // Fractions go out as whole numbers: opacity and size in percent, pos in quarters of a
    // percent, so pos 0.25 reads as 100.
    if (KeyWordIs(word, "enable")) value = enable;
    else if (KeyWordIs(word, "opacity")) value = PropRound(opacity * 100);
    else if (KeyWordIs(word, "size")) value = PropRound(size * 100);
    else if (KeyWordIs(word, "pos")) value = PropRound(pos * 400);
    return static_cast<int>(enable);
}

void FiReflect::SetProp(std::string_view word, PropValue value) {
    // These are the inverse of GetProp's scales: 50 gives opacity or size 0.5, and 100 gives pos
    // 0.25. An unknown word changes nothing.
    const float v = static_cast<float>(value);
    if (KeyWordIs(word, "enable")) enable = static_cast<uint32_t>(value);
    else if (KeyWordIs(word, "opacity")) opacity = v / 100;
    else if (KeyWordIs(word, "size")) size = v / 100;
    else if (KeyWordIs(word, "pos")) pos = v / 400;
}

int FiReflect::Read(CArchive& ar) {
    uint32_t version;
    if (!ReadBlockVersion(ar, 1, version)) return 0;
    ar >> enable;
    // A reflection taller than the object would mirror rows the object never drew.
    return ReadClamped(ar, opacity, 0, 1) && ReadClamped(ar, size, -std::numeric_limits<float>::max(), 1) &&
           ReadFinite(ar, pos);
}

int FiReflect::Write(CArchive& ar) const {
    ar << uint32_t(1) << enable << opacity << size << pos;
    return 1;
}

void FiReflect::Prepare(const CRect& R) {
    if (!enable) return;
    robj = R;
    // Example: R from y 0 to 100 with pos 0.1 and size 0.5 gives top 110 and bottom 160.
    const int32_t top = Saturate(int64_t(R.bottom) + PartOf(R, pos));
    int32_t bottom = Saturate(int64_t(top) + PartOf(R, size));
    // A zero or negative size is raised to a one-row reflection.
    if (bottom <= top) bottom = Saturate(int64_t(top) + 1);
    rrefl.SetRect(R.left, top, R.right, bottom);
}

void FiReflect::MapView(CRect& V) {
    r2c.SetRectEmpty();
    if (!enable || !r2c.IntersectRect(V, rrefl)) return;
    const int32_t gap = PartOf(robj, pos);
    const int64_t axis2 = 2 * int64_t(robj.bottom);
    // Mirrors r2c about robj.bottom after taking the gap out. With robj.bottom 100, gap 10 and r2c
    // rows 110..160, r2c_ spans rows 50..100, the object's lower half.
    r2c_.SetRect(r2c.left, Saturate(axis2 - (int64_t(r2c.bottom) - gap)), r2c.right,
                 Saturate(axis2 - (int64_t(r2c.top) - gap)));
    VERIFY_CALL_T("r2c_.IsRectEmpty()==0", r2c_.IsRectEmpty() == 0);
    // The union makes the owner render those object rows even when the view does not reach them.
    V.UnionRect(V, r2c_);
}

void FiReflect::Render(const SImage& gimg, CPoint off, float objOpacity) {
    rdone.SetRectEmpty();
    if (!enable || r2c.IsRectEmpty()) {
        rimg.Clear();
        return;
    }
    rimg.Blank(r2c.Width(), r2c.Height());
    // If the image could not be had, rdone stays empty and Overlay skips.
    if (!rimg.buf) return;
    // a and b place the reflection's top and bottom relative to rimg's first row, so the fade
    // follows rrefl, not the visible part. rrefl 110..160 with r2c starting at 130 gives a = -20
    // and b = 30.
    const float a = static_cast<float>(rrefl.top - r2c.top);
    const float b = a + static_cast<float>(rrefl.Height());
    // Reading starts at r2c_'s last row, moved by off into cache space, so the row next to the
    // mirror axis lands in rimg's first row.
    gimg.ReflectRows(rimg, r2c_.bottom + off.y - 1, a, b, opacity * objOpacity);
    rdone = r2c;
}

bool FiReflect::IsStale() const {
    return enable && !r2c.IsRectEmpty() && rdone != r2c;
}

int FiReflect::Overlay(SImage& img, CPoint zpos, int blend) const {
    if (!enable || r2c.IsRectEmpty() || rdone != r2c) return 1;
    VERIFY_CALL_T("img.Overlay(rimg,r2c.TopLeft()+zpos,blend)", img.Overlay(rimg, r2c.TopLeft() + zpos, blend));
    return 1;
}
