/*
 * Draws a band along a shape's outline in a solid colour or a gradient. Init and the property and
 * record methods hold the style. On each update, Prepare strokes the outline into ol, widens the
 * owner's extent by the band's pixel box rcont, and places the gradient end points in image space.
 * Render then makes a coverage mask of the band's part inside the cache image and paints it.
 * Render relies on ol, rcont, start and end from the latest Prepare.
 */
#include "scene/FiStroke.h"

#include "graphics/GradientFill.h"
#include "graphics/KeyHelpers.h"
#include "graphics/KxAlpha.h"
#include "graphics/ReportError.h"
#include "graphics/SImage.h"
#include "platform/core/CArchive.h"
#include "scene/FiFrame.h"

#include <algorithm>
#include <cmath>

namespace {

// The widest band radius drawn: 100 pixels in 26.6 units.
constexpr float kMaxRadius = 100 * 64;

} // namespace

void FiStroke::Init() {
    enable = 0;
    style = 1;
    fill = 0;
    opacity = 1.0f;
    size = 5.0f;
    color = {0, 0, 0};
    gd = GradDef();
    // The default gradient runs between two opaque stops at positions 0 and 1.
    AddGradientStop(gd, 0, 1, {0, 0, 0});
    AddGradientStop(gd, 1, 1, {0, 0, 240});
    gangle = 0;
    gscale = 1.0f;
    start = {-0.5f, 0, 0};
    end = {0.5f, 0, 0};
    rcont.SetRectEmpty();
}

void FiStroke::Free() {
    gd.colors.clear();
    gd.opacs.clear();
    ol.Done();
    rcont.SetRectEmpty();
}

// Copies style only, because Prepare rebuilds ol, rcont and the gradient points.
void FiStroke::CopyFrom(const FiStroke& src) {
    enable = src.enable;
    style = src.style;
    fill = src.fill;
    opacity = src.opacity;
    size = src.size;
    color = src.color;
    gd = src.gd;
    gangle = src.gangle;
    gscale = src.gscale;
}

int FiStroke::IsEqual(const FiStroke& o) const {
    return enable == o.enable && style == o.style && fill == o.fill && opacity == o.opacity && size == o.size &&
           !HlsDiffers(color, o.color) && !GradDef::Differs(gd, o.gd) && gangle == o.gangle && gscale == o.gscale;
}

int FiStroke::GetProp(std::string_view word, PropValue& value) const {
    if (KeyWordIs(word, "enable")) value = enable;
    else if (KeyWordIs(word, "style")) value = style;
    else if (KeyWordIs(word, "opacity")) value = PropRound(opacity * 100);
    else if (KeyWordIs(word, "size")) value = PropRound(size);
    else if (KeyWordIs(word, "fill")) value = fill;
    else if (KeyWordIs(word, "color")) value = PropFromPtr(&color);
    else if (KeyWordIs(word, "gd")) value = PropFromPtr(&gd);
    else if (KeyWordIs(word, "gangle")) value = PropRound(gangle * 180 / kBlockPi);
    else if (KeyWordIs(word, "gscale")) value = PropRound(gscale * 100);
    return static_cast<int>(enable);
}

void FiStroke::SetProp(std::string_view word, PropValue value) {
    const float v = static_cast<float>(value);
    if (KeyWordIs(word, "enable")) enable = static_cast<uint32_t>(value);
    else if (KeyWordIs(word, "style")) style = static_cast<uint32_t>(value);
    else if (KeyWordIs(word, "opacity")) opacity = v / 100;
    else if (KeyWordIs(word, "size")) size = v;
    else if (KeyWordIs(word, "fill")) fill = static_cast<uint32_t>(value);
    else if (KeyWordIs(word, "color")) {
        if (const HlsColor* c = PropToPtr<const HlsColor>(value)) color = *c;
    } else if (KeyWordIs(word, "gd")) {
        if (const GradDef* g = PropToPtr<const GradDef>(value)) gd = *g;
    } else if (KeyWordIs(word, "gangle")) gangle = v * kBlockPi / 180;
    else if (KeyWordIs(word, "gscale")) gscale = v / 100;
}

int FiStroke::Read(CArchive& ar) {
    uint32_t version;
    if (!ReadBlockVersion(ar, 1, version)) return 0;
    ar >> enable >> style >> fill;
    // A failed opacity, size or colour read ends the record before the gradient is read.
    if (!ReadClamped(ar, opacity, 0, 1) || !ReadFinite(ar, size) || !ReadColour(ar, color)) return 0;
    gd.Read(ar);
    return ReadFinite(ar, gangle) && ReadFinite(ar, gscale);
}

int FiStroke::Write(CArchive& ar) const {
    ar << uint32_t(1) << enable << style << fill << opacity << size << color.h << color.s << color.l;
    gd.Write(ar);
    ar << gangle << gscale;
    return 1;
}

float FiStroke::Radius(const Mat4& O) const {
    const float r = O.ScaleVal(size / 10);
    // NaN from the matrix counts as 0, and large radii stop at kMaxRadius.
    return std::isnan(r) ? 0.0f : std::clamp(r, 0.0f, kMaxRadius);
}

void FiStroke::Prepare(const Mat4& O, const KxOutline& src, CRect& R, float halfw, float halfh) {
    if (!enable) return;
    VERIFY_STATUS_T("ol.Stroke(src,mat.ScaleVal(size/10))", ol.Stroke(src, Radius(O)));
    // An empty band leaves R unchanged and rcont empty, so Render draws nothing.
    if (ol.IsEmpty()) {
        rcont.SetRectEmpty();
    } else {
        ol.GetPixelBounds(0, rcont);
        VERIFY_CALL_T("rr.UnionRect(rr,rcont)", R.UnionRect(R, rcont));
    }
    if (fill == 1) {
        const float c = std::cos(gangle), s = std::sin(gangle);
        // For a linear fill, L is the box's half extent measured along the gradient direction.
        // With gangle 0, halfw 2, halfh 1 and gscale 1, L is 2, so the points run from (-2, 0) to
        // (2, 0).
        const float L = (std::fabs(c) * halfw + std::fabs(s) * halfh) * gscale;
        start = {-L * c, -L * s, 0};
        end = {L * c, L * s, 0};
    } else {
        start = {0, 0, 0};
        // Other fills start at the box centre and end at the half diagonal: halfw 3 and halfh 4
        // give 5 before gscale.
        end = {std::sqrt(halfw * halfw + halfh * halfh) * gscale, 0, 0};
    }
    start = MatTransformPoint(O, start);
    end = MatTransformPoint(O, end);
}

void FiStroke::Render(SImage& gimg, CPoint off, float objOpacity) {
    if (!enable || rcont.IsRectEmpty()) return;
    CRect ri;
    // rcont is moved into cache space by off and cut to gimg, so the mask covers only pixels that
    // exist.
    if (!ri.IntersectRect(rcont + off, CRect(0, 0, gimg.w, gimg.h))) return;
    KxAlpha ai;
    if (!VERIFY_CALL_T("ai.Init(ri.Width(),ri.Height())!=NULL", ai.Init(ri.Width(), ri.Height()) != nullptr))
        return;
    // The rendering origin is ri's top-left taken back to image space, where ol lives.
    VERIFY_STATUS_T("ol.Render(ai,-p+ri.TopLeft())", ol.Render(ai, ri.TopLeft() - off));
    // Style 1 (Outside) gives mode 2, style 2 (Inside) gives mode 3, and anything else gives mode
    // 1.
    const int mode = style == 1 ? 2 : style == 2 ? 3 : 1;
    const float op = std::clamp(opacity, 0.0f, 1.0f) * objOpacity;
    // fill 0 paints one colour. Fills 1 and 2 go through GradientFill, with fill 2 asking for the
    // radial form.
    if (fill == 0)
        ai.PaintColor(ri.TopLeft(), gimg, HlsToArgb(color, op), nullptr, mode);
    else
        GradientFill(gimg, ai, ri.TopLeft(), gd, start, end, op, mode, fill == 2, off);
}
