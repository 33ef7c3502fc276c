/*
 * Keeps the inner glow's style and paints it. Prepare scales the size to the view. Clip works out
 * from the radius which part of the shape's mask the glow reads, and widens rclip to include it.
 * Render builds a mask of that radius over region and paints the colour through a spread table.
 * Render reads region from the last Clip, and both steps read size_, which SetProp and Prepare
 * refresh.
 */
#include "scene/FiInGlow.h"

#include "graphics/KeyHelpers.h"
#include "graphics/KxAlpha.h"
#include "graphics/SImage.h"
#include "platform/core/CArchive.h"
#include "scene/FiFrame.h"
#include "scene/FiRegion.h"
#include "scene/SpreadTable.h"

#include <algorithm>
#include <cmath>

void FiInGlow::Init() {
    enable = 0;
    color = {0, 120, 240};
    opacity = 0.75f;
    size = 1.0f;
    choke = 50;
    style = 0;
    // size_ starts unscaled, so Radius has a value before the first Prepare.
    size_ = size;
    region.SetRectEmpty();
}

void FiInGlow::CopyFrom(const FiInGlow& src) {
    enable = src.enable;
    color = src.color;
    opacity = src.opacity;
    size = src.size;
    choke = src.choke;
    style = src.style;
}

int FiInGlow::IsEqual(const FiInGlow& o) const {
    return enable == o.enable && !HlsDiffers(color, o.color) && opacity == o.opacity && size == o.size &&
           choke == o.choke && style == o.style;
}

// size is answered in quarter pixels: 1.0 gives 4, and SetProp divides back.
int FiInGlow::GetProp(std::string_view word, PropValue& value) const {
    if (KeyWordIs(word, "enable")) value = enable;
    else if (KeyWordIs(word, "color")) value = PropFromPtr(&color);
    else if (KeyWordIs(word, "opacity")) value = PropRound(opacity * 100);
    else if (KeyWordIs(word, "size")) value = PropRound(size * 4);
    else if (KeyWordIs(word, "choke")) value = PropRound(choke);
    else if (KeyWordIs(word, "style")) value = style;
    return static_cast<int>(enable);
}

void FiInGlow::SetProp(std::string_view word, PropValue value) {
    const float v = static_cast<float>(value);
    if (KeyWordIs(word, "enable")) enable = static_cast<uint32_t>(value);
    else if (KeyWordIs(word, "color")) {
        if (const HlsColor* c = PropToPtr<const HlsColor>(value)) color = *c;
    } else if (KeyWordIs(word, "opacity")) opacity = v / 100;
    else if (KeyWordIs(word, "size")) size = v * 0.25f;
    else if (KeyWordIs(word, "choke")) choke = v;
    else if (KeyWordIs(word, "style")) style = static_cast<uint32_t>(value);
    // size_ is reset after every word, not only "size", which drops the view scale until the next
    // Prepare.
    size_ = size;
}

int FiInGlow::Read(CArchive& ar) {
    uint32_t version;
    if (!ReadBlockVersion(ar, 1, version)) return 0;
    ar >> enable;
    if (!ReadColour(ar, color) || !ReadClamped(ar, opacity, 0, 1) || !ReadFinite(ar, size) ||
        !ReadClamped(ar, choke, 0, 100))
        return 0;
    // style is read as it stands. Render treats every value other than 0 as it treats 1.
    ar >> style;
    return 1;
}

int FiInGlow::Write(CArchive& ar) const {
    ar << uint32_t(1) << enable << color.h << color.s << color.l << opacity << size << choke << style;
    return 1;
}

void FiInGlow::Prepare(const Mat4& A) {
    size_ = A.ScaleVal(size);
}

float FiInGlow::Radius() const {
    // NaN is turned into 0 because std::clamp would pass it through. A size_ of 150 gives 100, and
    // -2 gives 0.
    return std::isnan(size_) ? 0.0f : std::clamp(size_, 0.0f, 100.0f);
}

void FiInGlow::Clip(CRect& rclip, const CRect& rshape, const CRect& V2) {
    region.SetRectEmpty();
    // An empty rclip means no part of the fill is visible, so the glow has nothing to be painted
    // on.
    if (!enable || rclip.IsRectEmpty()) return;
    const int32_t n = RegionSteps(Radius());
    CRect v2g = V2;
    // The view grows by 3 n on each side, so shape pixels just outside it still reach the glow.
    v2g.InflateRect(3 * n, 3 * n);
    // Only when the shape box meets the grown view is region kept and rclip widened by AddRegion.
    if (region.IntersectRect(rshape, v2g)) AddRegion(rclip, region, n);
}

void FiInGlow::Render(SImage& gimg, const KxAlpha& ai, const CRect& rclip, CPoint off, float objOpacity) const {
    if (!enable || region.IsRectEmpty()) return;
    const float s = Radius();
    KxAlpha m2;
    if (!RegionMask(ai, rclip, region, s, m2)) return;
    uint8_t table[256];
    // A radius that rounds to 0 drops the choke to 0.
    const float amount = PropRound(s) > 0 ? choke : 0;
    BuildSpreadTable(table, 0, amount, style == 0, std::clamp(opacity, 0.0f, 1.0f) * objOpacity);
    // The alpha byte is forced to 255. The opacity, clamped to 0..1 and multiplied by objOpacity,
    // is carried by the table instead.
    m2.PaintColor(region.TopLeft() + off, gimg, 0xFF000000u | PackRgb(HlsToRgb(color)), table, 3);
}
