/*
 * Keeps the outer glow's style and builds the halo in three steps. Prepare copies the shape's
 * outline part by part into fill, strokes a spread band into ol, records their pixel box rcont
 * with a 3 r margin and grows the owner's extent R. Clip cuts rcont to the view, giving rglow.
 * Render draws fill and band into a mask over rglow, blurs it by the radius and paints the colour
 * through a spread table.
 */
#include "scene/FiOutGlow.h"

#include "graphics/KeyHelpers.h"
#include "graphics/KxAlpha.h"
#include "graphics/ReportError.h"
#include "graphics/SImage.h"
#include "platform/core/CArchive.h"
#include "scene/FiFrame.h"
#include "scene/PropValue.h"
#include "scene/SpreadTable.h"

#include <algorithm>
#include <memory>
#include <cmath>


void FiOutGlow::Init() {
    enable = 0;
    color = {0, 240, 120};
    opacity = 0.75f;
    size = 5.0f;
    spread = 0;
    size_ = size;
    rcont.SetRectEmpty();
    rglow.SetRectEmpty();
}

// Releases both outlines and empties both boxes, so Render and Cover draw nothing until the next
// Prepare.
void FiOutGlow::Free() {
    ol.Done();
    fill.Done();
    rcont.SetRectEmpty();
    rglow.SetRectEmpty();
}

void FiOutGlow::CopyFrom(const FiOutGlow& src) {
    enable = src.enable;
    color = src.color;
    opacity = src.opacity;
    size = src.size;
    spread = src.spread;
}

int FiOutGlow::IsEqual(const FiOutGlow& o) const {
    return enable == o.enable && !HlsDiffers(color, o.color) && opacity == o.opacity && size == o.size &&
           spread == o.spread;
}

int FiOutGlow::GetProp(std::string_view word, PropValue& value) const {
    if (KeyWordIs(word, "enable")) value = enable;
    else if (KeyWordIs(word, "color")) value = PropFromPtr(&color);
    else if (KeyWordIs(word, "opacity")) value = PropRound(opacity * 100);
    else if (KeyWordIs(word, "size")) value = PropRound(size * 4);
    else if (KeyWordIs(word, "spread")) value = PropRound(spread);
    return static_cast<int>(enable);
}

void FiOutGlow::SetProp(std::string_view word, PropValue value) {
    const float v = static_cast<float>(value);
    if (KeyWordIs(word, "enable")) enable = static_cast<uint32_t>(value);
    else if (KeyWordIs(word, "color")) {
        if (const HlsColor* c = PropToPtr<const HlsColor>(value)) color = *c;
    } else if (KeyWordIs(word, "opacity")) opacity = v / 100;
    else if (KeyWordIs(word, "size")) size = v * 0.25f;
    else if (KeyWordIs(word, "spread")) spread = v;
}

int FiOutGlow::Read(CArchive& ar) {
    uint32_t version;
    if (!ReadBlockVersion(ar, 1, version)) return 0;
    ar >> enable;
    return ReadColour(ar, color) && ReadClamped(ar, opacity, 0, 1) && ReadFinite(ar, size) &&
           ReadClamped(ar, spread, 0, 100);
}

int FiOutGlow::Write(CArchive& ar) const {
    ar << uint32_t(1) << enable << color.h << color.s << color.l << opacity << size << spread;
    return 1;
}

float FiOutGlow::Radius() const {
    // NaN becomes 0 here, since clamping alone would keep it.
    return std::isnan(size_) ? 0.0f : std::clamp(size_, 0.0f, 100.0f);
}

void FiOutGlow::Prepare(const Mat4& A, const Mat4& O, const KxOutline& src, CRect& R) {
    if (!enable) return;
    size_ = A.ScaleVal(size);
    fill.Done();
    // Each part of src in a part of its own.
    KxOutline* to = &fill;
    for (const KxOutline* part = &src; part; part = part->more.get()) {
        if (part->IsEmpty()) continue;
        // A new part is chained on only once the current one holds something. The first non-empty
        // part goes into fill itself, and empty source parts leave no empty links.
        if (!to->IsEmpty()) to = (to->more = std::make_unique<KxOutline>()).get();
        to->Append(*part);
    }
    // The offsets are taken from src as a whole, not from each part.
    fill.dx = src.dx;
    fill.dy = src.dy;
    // m is the stroke radius in image space: spread 50 gives 10 before O's scale, for example 20
    // at a scale of 2.
    const float m = O.ScaleVal(std::clamp(spread, 0.0f, 100.0f) / 5);
    // Below 1/64 pixel the band adds nothing.
    if (m >= 1)
        VERIFY_STATUS_T("ol.Stroke(src,m.ScaleVal(spread/5))", ol.Stroke(src, m));
    else
        ol.Done();
    rglow.SetRectEmpty();
    // The box comes from the band when there is one, otherwise from the fill. With neither, rcont
    // is emptied and R is left as it was.
    const KxOutline& outer = ol.IsEmpty() ? fill : ol;
    if (outer.IsEmpty()) {
        rcont.SetRectEmpty();
        return;
    }
    // The margin is three times the rounded radius: radius 5 widens the box by 15 on each side.
    outer.GetPixelBounds(3 * static_cast<int32_t>(PropRound(Radius())), rcont);
    VERIFY_CALL_T("rr.UnionRect(rr,rcont)", R.UnionRect(R, rcont));
}

void FiOutGlow::Clip(const CRect& V2) {
    rglow.SetRectEmpty();
    if (!enable) return;
    // n keeps a margin of at least 2 pixels when the radius rounds to 0.
    const int32_t r = static_cast<int32_t>(PropRound(Radius())), n = std::max(1, r);
    CRect v2g = V2;
    v2g.InflateRect(2 * n, 2 * n);
    if (!rglow.IntersectRect(rcont, v2g)) return;
    // A cut narrower or lower than 3 r is dropped: with r = 5, a 14-pixel-wide cut draws nothing.
    if (rglow.Width() < 3 * r || rglow.Height() < 3 * r) rglow.SetRectEmpty();
}

void FiOutGlow::Cover(KxAlpha& mask, CPoint pos) {
    if (!fill.IsEmpty()) VERIFY_STATUS_T("ol.Render(_ai,rcont.TopLeft())", fill.Render(mask, pos));
    if (ol.IsEmpty()) return;
    KxAlpha band;
    // The band gets its own mask of the same size, so its coverage can be merged with the fill's
    // pixel by pixel.
    if (!VERIFY_CALL_T("_ai.Init(rcont.Width(),rcont.Height())!=NULL", band.Init(mask.w, mask.h) != nullptr)) return;
    VERIFY_STATUS_T("ol.Render(_ai,rcont.TopLeft())", ol.Render(band, pos));
    const size_t n = size_t(mask.w) * size_t(mask.h);
    // Keeping the larger value per pixel joins fill and band without letting their overlap add up.
    for (size_t k = 0; k < n; ++k)
        mask.data[k] = std::max(mask.data[k], band.data[k]);
}

void FiOutGlow::Render(SImage& gimg, float objOpacity, CPoint off) {
    if (!enable || rglow.IsRectEmpty()) return;
    KxAlpha m1;
    if (!VERIFY_CALL_T("_ai.Init(rcont.Width(),rcont.Height())!=NULL",
                       m1.Init(rglow.Width(), rglow.Height()) != nullptr))
        return;
    Cover(m1, rglow.TopLeft());
    uint8_t table[256];
    // The table takes the spread and the opacity, clamped to 0..1 and multiplied by objOpacity.
    // The blur that follows works on the coverage mask alone.
    BuildSpreadTable(table, spread, 0, 0, std::clamp(opacity, 0.0f, 1.0f) * objOpacity);
    m1.Blur(m1, Radius());
    m1.PaintColor(rglow.TopLeft() + off, gimg, PackRgb(HlsToRgb(color)), table, 2);
}
