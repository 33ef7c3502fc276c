/*
 * Holds an emboss effect's style, its record form and its drawing. Prepare scales size, angle and
 * soften to the view. Clip uses those values to work out which part of the shape's mask is read,
 * and grows the clip to match. Render turns the blurred mask into heights through the contour
 * curve and shades the image with them. GetProp and SetProp work in form units: depth as a percent
 * and angle in degrees.
 */
#include "scene/FiEmboss.h"

#include "graphics/CubicSpline.h"
#include "graphics/KeyHelpers.h"
#include "graphics/KxAlpha.h"
#include "graphics/SImage.h"
#include "platform/core/CArchive.h"
#include "scene/FiFrame.h"
#include "scene/FiRegion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A contour curve as n control points (x, y) on 0..1; only the first n entries are used.
struct Contour {
    int n;
    double x[8], y[8];
};

// The contour curves by number: "Linear", "Exponent", "Logarithm",
// "U-shape", "W-shape", "Sine", "Stairs", "Gaussian".
constexpr Contour kContours[8] = {
    {3, {0, 0.5, 1}, {0, 0.5, 1}},
    {3, {0, 0.1, 1}, {0, 0.26, 1}},
    {3, {0, 0.79, 1}, {0, 0.51, 1}},
    {3, {0, 0.5, 1}, {1, 0, 1}},
    {5, {0, 0.25, 0.5, 0.75, 1}, {1, 0, 0.5, 0, 1}},
    {4, {0, 0.33, 0.67, 1}, {0, 1, 0, 1}},
    {8, {0, 0.14, 0.29, 0.43, 0.57, 0.71, 0.86, 1}, {0, 0.3, 0.2, 0.5, 0.4, 0.7, 0.6, 1}},
    {4, {0, 0.4, 0.6, 1}, {0, 0.25, 0.75, 1}},
};

} // namespace

void FiEmboss::Init() {
    enable = 0;
    depth = 255.0f;
    size = 1.0f;
    // The default light direction is a quarter turn (about pi / 2 radians), and the default
    // contour is 3.
    angle = 1.5707964f;
    soften = 1.0f;
    contour = 3;
    size_ = size;
    angle_ = angle;
    soften_ = soften;
    region.SetRectEmpty();
}

void FiEmboss::CopyFrom(const FiEmboss& src) {
    enable = src.enable;
    depth = src.depth;
    size = src.size;
    angle = src.angle;
    soften = src.soften;
    contour = src.contour;
}

int FiEmboss::IsEqual(const FiEmboss& o) const {
    return enable == o.enable && depth == o.depth && size == o.size && angle == o.angle && soften == o.soften &&
           contour == o.contour;
}

int FiEmboss::GetProp(std::string_view word, PropValue& value) const {
    // Depth is shown as a percent of 255 (255 gives 100) and angle in degrees (pi / 2 gives 90).
    // An unknown word leaves value untouched.
    if (KeyWordIs(word, "enable")) value = enable;
    else if (KeyWordIs(word, "depth")) value = PropRound(depth / 2.55f);
    else if (KeyWordIs(word, "size")) value = PropRound(size);
    else if (KeyWordIs(word, "angle")) value = PropRound(angle * 180 / kBlockPi);
    else if (KeyWordIs(word, "soften")) value = PropRound(soften);
    else if (KeyWordIs(word, "contour")) value = contour;
    return static_cast<int>(enable);
}

void FiEmboss::SetProp(std::string_view word, PropValue value) {
    const float v = static_cast<float>(value);
    if (KeyWordIs(word, "enable")) enable = static_cast<uint32_t>(value);
    else if (KeyWordIs(word, "depth")) depth = v * 2.55f;
    else if (KeyWordIs(word, "size")) size = v;
    else if (KeyWordIs(word, "angle")) angle = v * kBlockPi / 180;
    else if (KeyWordIs(word, "soften")) soften = v;
    else if (KeyWordIs(word, "contour")) contour = static_cast<uint32_t>(value);
    // The view-scaled values are reset whichever word was set, so they hold the unscaled style
    // until Prepare runs again.
    size_ = size;
    angle_ = angle;
    soften_ = soften;
}

int FiEmboss::Read(CArchive& ar) {
    uint32_t version;
    // Versions above 1 fail. The four floats must be finite and come in the same order that Write
    // puts them.
    if (!ReadBlockVersion(ar, 1, version)) return 0;
    ar >> enable;
    if (!ReadFinite(ar, depth) || !ReadFinite(ar, size) || !ReadFinite(ar, soften) || !ReadFinite(ar, angle))
        return 0;
    ar >> contour;
    return 1;
}

int FiEmboss::Write(CArchive& ar) const {
    ar << uint32_t(1) << enable << depth << size << soften << angle << contour;
    return 1;
}

void FiEmboss::Prepare(const Mat4& A) {
    angle_ = angle;
    size_ = size;
    // angle_ and size_ start from the style and are passed together to MatTransformPolar, while
    // soften_ is scaled on its own.
    MatTransformPolar(A, angle_, size_);
    soften_ = A.ScaleVal(soften);
}

float FiEmboss::Reach() const {
    // A NaN soften_ counts as 0. For example, soften_ 3 with depth 300 and contour 4 gives 3 + 1 +
    // 2 = 6.
    float reach = std::isnan(soften_) ? 0.0f : std::clamp(soften_, 0.0f, 100.0f);
    if (depth > 255) reach += 1;
    if (contour == 3) reach += 1;
    else if (contour >= 4 && contour <= 6) reach += 2;
    return reach;
}

float FiEmboss::Distance() const {
    // A NaN size_ gives 0, so both samples fall on the same pixel.
    return std::isnan(size_) ? 0.0f : std::clamp(size_, -100.0f, 100.0f);
}

void FiEmboss::Clip(CRect& rclip, const CRect& rshape, const CRect& V2) {
    region.SetRectEmpty();
    if (!enable || rclip.IsRectEmpty()) return;
    const int32_t n = RegionSteps(Reach());
    CRect v2g = V2;
    // The view is grown by three region steps on each side before anything is cut to it.
    v2g.InflateRect(3 * n, 3 * n);
    const float s = Distance();
    // The whole-pixel sample offset; angle_ pi / 2 with s 4 gives about (0, 4).
    const CPoint d(static_cast<int32_t>(PropRound(std::cos(angle_) * s)),
                   static_cast<int32_t>(PropRound(std::sin(angle_) * s)));
    // The shape box itself, and the parts of it whose samples either way lie
    // on the shape and in view.
    CRect r;
    if (r.IntersectRect(rshape, v2g)) region |= r;
    // The part of the shape whose sample, moved by d, lands on the shape again, shifted back to
    // where that sample comes from. The next line does the same for -d.
    if (r.IntersectRect(rshape + d, rshape) && r.IntersectRect(r, v2g)) region |= r - d;
    if (r.IntersectRect(rshape - d, rshape) && r.IntersectRect(r, v2g)) region |= r + d;
    // rclip is grown only when some part lies in view.
    if (!region.IsRectEmpty()) AddRegion(rclip, region, n);
}

void FiEmboss::Heights(int32_t table[256], float objOpacity) const {
    // Contour values of 8 or more are drawn with curve 0.
    const Contour& c = kContours[contour < 8 ? contour : 0];
    CubicSpline s;
    s.Build(c.x, c.y, c.n);
    const double k = double(depth) * objOpacity;
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    for (int i = 0; i < 256; ++i) {
        // The value is clamped to the int32 range before the cast, so a large depth or opacity
        // cannot overflow the conversion.
        const double v = std::clamp(s.Get(i / 255.0) * k, lo, hi);
        table[i] = static_cast<int32_t>(v);
    }
}

void FiEmboss::Render(SImage& gimg, const KxAlpha& ai, const CRect& rclip, CPoint off, float objOpacity) const {
    if (!enable || region.IsRectEmpty()) return;
    KxAlpha m2;
    // When no mask can be made for the region, nothing is drawn.
    if (!RegionMask(ai, rclip, region, Reach(), m2)) return;
    int32_t heights[256];
    Heights(heights, objOpacity);
    m2.Emboss(gimg, region.TopLeft() + off, heights, Distance(), angle_);
}
