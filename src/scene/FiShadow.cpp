/*
 * Holds the style shared by the drop shadow and the inner shadow, and turns it into drawing
 * inputs. PrepareView carries size, angle and distance through the view matrix. ClipRegion finds
 * which part of the shape's mask the visible rectangle needs, and Table builds the coverage table.
 * Paint blurs that part of the mask and paints it shifted. Radius and Shift read the view-scaled
 * values, which PrepareView sets from the matrix and SetProp and SetDefaults set unscaled.
 */
#include "scene/FiShadow.h"

#include "graphics/KeyHelpers.h"
#include "graphics/KxAlpha.h"
#include "graphics/SImage.h"
#include "platform/core/CArchive.h"
#include "scene/FiFrame.h"
#include "scene/FiRegion.h"
#include "scene/SpreadTable.h"

#include <algorithm>
#include <cmath>

void FiShadow::SetDefaults(float op, float sz, float sp, float dist, float ang) {
    enable = 0;
    color = {0, 0, 0};
    opacity = op;
    size = sz;
    spread = sp;
    distance = dist;
    angle = ang;
    // The view-scaled values start unscaled, so Radius and Shift give usable results before any
    // PrepareView.
    size_ = size;
    angle_ = angle;
    distance_ = distance;
    region.SetRectEmpty();
}

void FiShadow::CopyFrom(const FiShadow& src) {
    enable = src.enable;
    color = src.color;
    opacity = src.opacity;
    size = src.size;
    spread = src.spread;
    distance = src.distance;
    angle = src.angle;
}

int FiShadow::IsEqual(const FiShadow& o) const {
    return enable == o.enable && !HlsDiffers(color, o.color) && opacity == o.opacity && size == o.size &&
           spread == o.spread && distance == o.distance && angle == o.angle;
}

int FiShadow::GetProp(std::string_view word, PropValue& value) const {
    // Size goes out in quarter pixels, so size 2.5 reads as 10, and angle goes out in whole
    // degrees.
    if (KeyWordIs(word, "enable")) value = enable;
    else if (KeyWordIs(word, "color")) value = PropFromPtr(&color);
    else if (KeyWordIs(word, "opacity")) value = PropRound(opacity * 100);
    else if (KeyWordIs(word, "size")) value = PropRound(size * 4);
    else if (KeyWordIs(word, spreadWord)) value = PropRound(spread);
    else if (KeyWordIs(word, "distance")) value = PropRound(distance);
    else if (KeyWordIs(word, "angle")) value = PropRound(angle * 180 / kBlockPi);
    return static_cast<int>(enable);
}

void FiShadow::SetProp(std::string_view word, PropValue value) {
    const float v = static_cast<float>(value);
    if (KeyWordIs(word, "enable")) enable = static_cast<uint32_t>(value);
    else if (KeyWordIs(word, "color")) {
        if (const HlsColor* c = PropToPtr<const HlsColor>(value)) color = *c;
    } else if (KeyWordIs(word, "opacity")) opacity = v / 100;
    else if (KeyWordIs(word, "size")) size = v * 0.25f;
    else if (KeyWordIs(word, spreadWord)) spread = v;
    else if (KeyWordIs(word, "distance")) distance = v;
    else if (KeyWordIs(word, "angle")) angle = v * kBlockPi / 180;
    // These run for every word, so any set drops the view scaling until PrepareView runs again.
    size_ = size;
    angle_ = angle;
    distance_ = distance;
}

int FiShadow::Read(CArchive& ar) {
    uint32_t version;
    if (!ReadBlockVersion(ar, 1, version)) return 0;
    ar >> enable;
    return ReadColour(ar, color) && ReadClamped(ar, opacity, 0, 1) && ReadFinite(ar, size) &&
           ReadClamped(ar, spread, 0, 100) && ReadFinite(ar, distance) && ReadFinite(ar, angle);
}

int FiShadow::Write(CArchive& ar) const {
    ar << uint32_t(1) << enable << color.h << color.s << color.l << opacity << size << spread << distance
       << angle;
    return 1;
}

void FiShadow::PrepareView(const Mat4& A) {
    angle_ = angle;
    distance_ = distance;
    MatTransformPolar(A, angle_, distance_);
    size_ = A.ScaleVal(size);
}

float FiShadow::Radius() const {
    // NaN counts as 0, so the blur always gets a radius inside 0..100.
    return std::isnan(size_) ? 0.0f : std::clamp(size_, 0.0f, 100.0f);
}

CPoint FiShadow::Shift() const {
    // Example: angle_ pi/2 with distance_ 10 gives a shift of (0, 10), straight down.
    const float t = std::isnan(distance_) ? 0.0f : std::clamp(distance_, -100.0f, 100.0f);
    return {static_cast<int32_t>(PropRound(std::cos(angle_) * t)),
            static_cast<int32_t>(PropRound(std::sin(angle_) * t))};
}

void FiShadow::ClipRegion(CRect& rclip, const CRect& rshape, const CRect& V2) {
    const int32_t n = RegionSteps(Radius());
    const CPoint d = Shift();
    CRect v2g = V2;
    v2g.InflateRect(3 * n, 3 * n);
    // Moves the shape to where its shadow falls and keeps the part that reaches the grown view.
    // When there is no overlap, rclip is left as it was.
    if (!region.IntersectRect(rshape + d, v2g)) return;
    // This takes the part back into the unshifted mask's coordinates, where the mask is read.
    region -= d;
    AddRegion(rclip, region, n);
}

void FiShadow::Table(uint8_t table[256], int choke, float objOpacity) const {
    // A radius under 0.5 rounds to 0, and then spread or choke has no effect.
    const bool moved = PropRound(Radius()) > 0;
    const float amount = moved ? spread : 0;
    const float factor = std::clamp(opacity, 0.0f, 1.0f) * objOpacity;
    // Choke passes the amount as the second argument with the inverting flag set; spread passes it
    // first with the flag clear.
    if (choke)
        BuildSpreadTable(table, 0, amount, 1, factor);
    else
        BuildSpreadTable(table, amount, 0, 0, factor);
}

void FiShadow::Paint(SImage& gimg, const KxAlpha& ai, const CRect& rclip, CPoint off, uint32_t colour,
                     const uint8_t table[256], int mode) const {
    KxAlpha m2;
    if (!RegionMask(ai, rclip, region, Radius(), m2)) return;
    // The blurred mask sits at region's place in the cache, moved by the shadow's shift.
    m2.PaintColor(region.TopLeft() + off + Shift(), gimg, colour, table, mode);
}
