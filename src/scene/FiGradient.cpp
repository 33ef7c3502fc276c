/*
 * Keeps the shape fill's style and paints it. Prepare turns angle, scale and the origin into two
 * end points and carries them to image space by O. Clip fixes the covered rectangle as the visible
 * part of the shape's box. Render paints either the solid colour or the gradient through the
 * shape's mask. Render tests rfill from the last Clip, so Clip must run before it on each render.
 */
#include "scene/FiGradient.h"

#include "graphics/GradientFill.h"
#include "graphics/KeyHelpers.h"
#include "graphics/KxAlpha.h"
#include "graphics/SImage.h"
#include "platform/core/CArchive.h"
#include "scene/FiFrame.h"

#include <cmath>

void FiGradient::Init() {
    fill = 0;
    color = {0, 240, 120};
    gd = GradDef();
    // The default gradient runs from black (l 0) to white (l 240), both stops fully opaque.
    AddGradientStop(gd, 0, 1, {0, 0, 0});
    AddGradientStop(gd, 1, 1, {0, 0, 240});
    opacity = 1.0f;
    // An angle of pi/2 makes the default linear gradient run along y.
    angle = 1.5707964f;
    scale = 1.0f;
    horg = 0;
    vorg = 0;
    start = {-0.5f, 0, 0};
    end = {0.5f, 0, 0};
    rfill.SetRectEmpty();
}

// Empties only the stop lists; the other style values stay as they are.
void FiGradient::Free() {
    gd.colors.clear();
    gd.opacs.clear();
}

// start, end and rfill are not copied, so the copy needs its own Prepare and Clip.
void FiGradient::CopyFrom(const FiGradient& src) {
    fill = src.fill;
    color = src.color;
    gd = src.gd;
    opacity = src.opacity;
    angle = src.angle;
    scale = src.scale;
    horg = src.horg;
    vorg = src.vorg;
}

int FiGradient::IsEqual(const FiGradient& o) const {
    return fill == o.fill && !HlsDiffers(color, o.color) && !GradDef::Differs(gd, o.gd) && opacity == o.opacity &&
           angle == o.angle && scale == o.scale && horg == o.horg && vorg == o.vorg;
}

// Angles are answered in whole degrees (pi/2 gives 90), and opacity, scale, horg and vorg as
// percents. The words "color" and "gd" answer the field's address.
int FiGradient::GetProp(std::string_view word, PropValue& value) {
    if (KeyWordIs(word, "fill")) value = fill;
    else if (KeyWordIs(word, "color")) value = PropFromPtr(&color);
    else if (KeyWordIs(word, "opacity")) value = PropRound(opacity * 100);
    else if (KeyWordIs(word, "angle")) value = PropRound(angle * 180 / kBlockPi);
    else if (KeyWordIs(word, "gd")) value = PropFromPtr(&gd);
    else if (KeyWordIs(word, "scale")) value = PropRound(scale * 100);
    else if (KeyWordIs(word, "horg")) value = PropRound(horg * 100);
    else if (KeyWordIs(word, "vorg")) value = PropRound(vorg * 100);
    return 1;
}

// "color" and "gd" copy the record at the address, and a null address changes nothing. Percent
// words are divided by 100, so scale 150 stores 1.5.
void FiGradient::SetProp(std::string_view word, PropValue value) {
    const float v = static_cast<float>(value);
    if (KeyWordIs(word, "fill")) fill = static_cast<uint32_t>(value);
    else if (KeyWordIs(word, "color")) {
        if (const HlsColor* c = PropToPtr<const HlsColor>(value)) color = *c;
    } else if (KeyWordIs(word, "opacity")) opacity = v / 100;
    else if (KeyWordIs(word, "angle")) angle = v * kBlockPi / 180;
    else if (KeyWordIs(word, "gd")) {
        if (const GradDef* g = PropToPtr<const GradDef>(value)) gd = *g;
    } else if (KeyWordIs(word, "scale")) scale = v / 100;
    else if (KeyWordIs(word, "horg")) horg = v / 100;
    else if (KeyWordIs(word, "vorg")) vorg = v / 100;
}

int FiGradient::Read(CArchive& ar) {
    uint32_t version;
    if (!ReadBlockVersion(ar, 1, version)) return 0;
    ar >> fill;
    if (!ReadColour(ar, color)) return 0;
    gd.Read(ar);
    // The floats after the stops are read left to right. && stops at the first refused value, and
    // Read returns 0.
    return ReadClamped(ar, opacity, 0, 1) && ReadFinite(ar, angle) && ReadFinite(ar, scale) &&
           ReadFinite(ar, horg) && ReadFinite(ar, vorg);
}

int FiGradient::Write(CArchive& ar) const {
    ar << uint32_t(1) << fill << color.h << color.s << color.l;
    gd.Write(ar);
    ar << opacity << angle << scale << horg << vorg;
    return 1;
}

void FiGradient::Prepare(const Mat4& O, float halfw, float halfh) {
    // For a linear fill, L is the box's half extent along the direction, times scale. For example,
    // angle 0, halfw 50 and scale 1 give L = 50, so start is horg - 50 and end is horg + 50.
    if (fill == 1) {
        const float c = std::cos(angle), s = std::sin(angle);
        const float L = (std::fabs(c) * halfw + std::fabs(s) * halfh) * scale;
        start = {horg - L * c, vorg - L * s, 0};
        end = {horg + L * c, vorg + L * s, 0};
    } else {
        start = {horg, vorg, 0};
        end = {horg + std::sqrt(halfw * halfw + halfh * halfh) * scale, vorg, 0};
    }
    start = MatTransformPoint(O, start);
    end = MatTransformPoint(O, end);
}

void FiGradient::Clip(CRect& rclip, const CRect& rshape, const CRect& V2) {
    rclip.IntersectRect(V2, rshape);
    // rfill keeps the covered rectangle so that Render can skip an empty one.
    rfill = rclip;
}

void FiGradient::Render(SImage& gimg, const KxAlpha& ai, const CRect& rclip, CPoint off, float objOpacity) const {
    if (rfill.IsRectEmpty()) return;
    const float op = opacity * objOpacity;
    // ai lies over rclip in image space, so off moves its top-left into the cache. Fill 0 paints
    // the solid colour. Every other value goes to GradientFill, which gets the radial flag only
    // for fill 2.
    if (fill == 0)
        ai.PaintColor(rclip.TopLeft() + off, gimg, HlsToArgb(color, op), nullptr, 0);
    else
        GradientFill(gimg, ai, rclip.TopLeft() + off, gd, start, end, op, 0, fill == 2, off);
}
