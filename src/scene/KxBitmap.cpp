/*
 * Keeps an imported picture's drawing state. Update picks a level of the cached picture for the
 * current scale, derives wm from level pixels to view pixels, and computes the bounds the picture
 * covers. Render looks the level up again and warps it through wm into the cache image gimg, then
 * adds the colour shift, gloss and reflection and composes gimg onto the target. The cached flag
 * links the two: SetProp clears it, and Render rebuilds gimg only then or when the view rectangle
 * changes. Read and Write store the key, colour shift and opacity behind a version word.
 */
#include "scene/KxBitmap.h"

#include "graphics/Float3Archive.h"
#include "graphics/KxOutline.h"
#include "graphics/ReportError.h"
#include "platform/core/CArchive.h"
#include "platform/core/ImagePrims.h"
#include "scene/StBase.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::string_view kOpacityKey = "styles.general.opacity";

// v within lo..hi; a value that is not a number becomes neutral.
float Sanitize(float v, float lo, float hi, float neutral) {
    // Infinite and NaN values both become neutral, and a finite value out of range is clamped; for
    // example, opacity 1.7 becomes 1.
    if (!std::isfinite(v)) return neutral;
    return std::clamp(v, lo, hi);
}

} // namespace

KxBitmap::KxBitmap() {
    type = KXT_BITMAP;
}

void KxBitmap::CopyTo(KxObj* dst) {
    KxObj::CopyTo(dst);
    auto* b = static_cast<KxBitmap*>(dst);
    b->bmid = bmid;
    b->cshift = cshift;
    b->opacity = opacity;
}

int KxBitmap::IsEqual(const KxObj* other) const {
    if (!KxObj::IsEqual(other)) return 0;
    const auto* b = static_cast<const KxBitmap*>(other);
    // Floats are compared exactly, so opacities that differ only by rounding make the objects
    // unequal.
    return bmid == b->bmid && cshift.h == b->cshift.h && cshift.s == b->cshift.s && cshift.l == b->cshift.l &&
                   opacity == b->opacity
               ? 1
               : 0;
}

void KxBitmap::CollectColors(ColorList& list, int) {
    // A pointer is collected, so whoever edits the list changes this object's colour shift
    // directly.
    if (selected) list.push_back(&cshift);
}

int KxBitmap::GetProp(std::string_view key, PropValue& value) {
    if (!selected || key != kOpacityKey) return 0;
    // Opacity is stored as a fraction and shown as a percent: 0.5 reads as 50.
    value = PropRound(static_cast<double>(opacity) * 100);
    return 1;
}

void KxBitmap::SetProp(std::string_view key, PropValue value) {
    if (!selected || key != kOpacityKey) return;
    // Clearing cached makes the next Render rebuild gimg with the new opacity; a value of 50
    // becomes 0.5.
    cached = 0;
    opacity = static_cast<float>(value) / 100.0f;
}

int KxBitmap::Update(const Mat4& m0, const Mat4&, const Mat4& mo) {
    if (cached) return 0;
    const Mat4 M = mat * (selected ? mo : m0);
    float f = M.ScaleVal(1);
    BitmapEntry* entry = StBase::bitman.Find(bmid);
    // f is handed over by address, and the value it holds afterwards is the one kept in lscale and
    // used for wm.
    const SImage* L = StBase::bitman.GetMip(entry, bmid, &f);
    const bool found = L && L->buf && L->w > 0 && L->h > 0;
    if (!found) {
        // Reported once: the key stays missing at every later update.
        if (!missing) VERIFY_CALL_T("(si!=NULL)&&(si->IsValid()!=0)", false);
        missing = true;
        lw = lh = 0;
        return 0;
    }
    missing = false;
    lscale = f;
    lw = L->w;
    lh = L->h;
    // wm combines a shift of the level's centre to the origin, a scale by 1/f that undoes the
    // level's factor, and the object's matrix M.
    wm = MatTranslateXY(-lw / 2.0f, -lh / 2.0f) * MatScale(1 / f) * M;

    // det is the determinant of wm's x-y part; it and the translation terms must be finite, and
    // det must be non-zero.
    const float det = wm.m[0] * wm.m[5] - wm.m[1] * wm.m[4];
    if (!(std::isfinite(det) && det != 0 && std::isfinite(wm.m[12]) && std::isfinite(wm.m[13]))) {
        // A warp without area draws nothing.
        lw = lh = 0;
        bounds.SetRectEmpty();
        reflect.Prepare(bounds);
        return 0;
    }
    // The picture's corners in the level's pixels: the padding of the cache
    // is no part of it.
    const CRect& pic = entry->picture;
    // Example: a picture left edge of 16 at f 0.5 is level pixel 8.
    const float l = float(pic.left) * f, t = float(pic.top) * f, r = float(pic.right) * f,
                b = float(pic.bottom) * f;
    const float xs[4] = {l, r, r, l}, ys[4] = {t, t, b, b};
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        const Vec3 p = MatTransformPoint(wm, {xs[i], ys[i], 0});
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // Beyond the 32-bit range the picture cannot be shown anyway; corners
    // that are not numbers leave the box inverted.
    constexpr float lim = 1 << 30;
    // The negated form also rejects NaN corners, because every comparison with NaN is false.
    if (!(x0 >= -lim && y0 >= -lim && x1 <= lim && y1 <= lim && x0 <= x1 && y0 <= y1)) {
        lw = lh = 0;
        bounds.SetRectEmpty();
        reflect.Prepare(bounds);
        return 0;
    }
    // With a pixel of margin, and no farther than any object's bounds go.
    const auto edge = [](float v) { return std::clamp(static_cast<int32_t>(v), -kMaxPixel, kMaxPixel); };
    bounds = CRect(edge(std::floor(x0)) - 1, edge(std::floor(y0)) - 1, edge(std::ceil(x1)) + 1,
                   edge(std::ceil(y1)) + 1);
    glitter.Prepare(MatScale(1 / f) * M, lw / 2.0f, lh / 2.0f);
    reflect.Prepare(bounds);
    return 0;
}

int KxBitmap::Render(SImage& img, CPoint zpos) {
    CRect v, v2;
    RenderView(img, zpos, v, v2);
    if (v.IsRectEmpty()) {
        // With blend 2 the target is filled with zero even when nothing of the picture is seen.
        if (blend == 2) img.Fill(0);
        cached = 1;
        grect.SetRectEmpty();
        DropKeptCache();
        return 0;
    }
    float f = lscale;
    const SImage* L = lw > 0 ? StBase::bitman.GetMip(StBase::bitman.Find(bmid), bmid, &f) : nullptr;
    // A level of another size than the one Update chose would not fit wm, so nothing is drawn.
    if (!L || !L->buf || L->w != lw || L->h != lh) {
        cached = 1;
        grect.SetRectEmpty();
        return 0;
    }
    // gimg is sized and offset by grect, so a changed view rectangle invalidates it.
    if (grect != v) {
        grect = v;
        cached = 0;
    }
    if (!cached) {
        // Without its image the object would be missing from the picture.
        if (!RebuildCache(*L)) return 1;
    } else if (reflect.IsStale()) {
        // When only the reflection is stale, it is drawn again onto the existing gimg without a
        // new warp.
        reflect.Render(gimg, -grect.TopLeft(), 1.0f);
    }
    ComposeOnto(img, zpos);
    return 0;
}

bool KxBitmap::RebuildCache(const SImage& level) {
    gimg.Blank(grect.Width(), grect.Height());
    // A null buffer means gimg could not be made, and cached keeps its cleared value.
    if (!gimg.buf) return false;
    // The rows are wm's x and y mappings with the view offset subtracted. With an identity wm and
    // grect.left 10, level pixel (10, 0) lands at gimg column 0.
    const double coeffs[2][3] = {
        {wm.m[0], wm.m[4], double(wm.m[12]) - grect.left},
        {wm.m[1], wm.m[5], double(wm.m[13]) - grect.top},
    };
    // A singular matrix is refused by the warp and leaves the image clear.
    ippiWarpAffine_8u_C4R(reinterpret_cast<const Ipp8u*>(level.buf), {level.w, level.h}, level.w * 4,
                          {0, 0, level.w, level.h}, reinterpret_cast<Ipp8u*>(gimg.buf), gimg.w * 4,
                          {0, 0, gimg.w, gimg.h}, coeffs, IPPI_INTER_CUBIC);
    // The steps run in order: warp, colour shift with opacity, gloss faded by opacity, then
    // reflection at full strength.
    VERIFY_CALL_T("gimg.ColorShift(cshift,opacity)", gimg.ColorShift(cshift, opacity));
    const CPoint off = -grect.TopLeft();
    glitter.Render(gimg, off, opacity);
    reflect.Render(gimg, off, 1.0f);
    cached = 1;
    return true;
}

int KxBitmap::Read(CArchive& ar) {
    if (!KxObj::Read(ar)) return 0;
    uint32_t version;
    ar >> version;
    // A newer version is refused before any of its fields are read.
    if (version > 1) return 0;
    ar >> bmid;
    ReadFloat3(ar, cshift);
    ar >> opacity;
    // Hue 119.5 and saturation and lightness 120 are the no-shift values that a NaN falls back to.
    cshift.h = Sanitize(cshift.h, 0, 240, 119.5f);
    cshift.s = Sanitize(cshift.s, 0, 240, 120);
    cshift.l = Sanitize(cshift.l, 0, 240, 120);
    opacity = Sanitize(opacity, 0, 1, 1);
    return 1;
}

int KxBitmap::Write(CArchive& ar) {
    KxObj::Write(ar);
    // The version is always written as 1, the highest one Read accepts.
    ar << uint32_t(1) << bmid;
    WriteFloat3(ar, cshift);
    ar << opacity;
    return 1;
}

std::string KxBitmap::GetBmid() const {
    VERIFY_CALL_T("bmid.IsEmpty()==0", !bmid.empty());
    return bmid;
}
