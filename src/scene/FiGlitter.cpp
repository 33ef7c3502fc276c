/*
 * Keeps the gloss block's style fields and turns them into a white highlight. Prepare builds the
 * outline from the four control points, carries it and the two fade end points into image space
 * through one matrix G, and records the outline's pixel box. Render masks that box, cut to the
 * cache image, and lays a two-stop white gradient from p1 to p2 through the mask. Of the colour
 * only color.l is read, written and compared. Render uses only the prepared shape, rgloss, p1 and
 * p2, so Prepare must run after any style change.
 */
#include "scene/FiGlitter.h"

#include "graphics/GradDef.h"
#include "graphics/GradientFill.h"
#include "graphics/KeyHelpers.h"
#include "graphics/KxAlpha.h"
#include "graphics/ReportError.h"
#include "graphics/SImage.h"
#include "platform/core/CArchive.h"
#include "scene/FiFrame.h"

#include <algorithm>
#include <cmath>

// SetProp walks the address given with "shape" as twelve consecutive floats into points, which
// holds only while Vec3 has no padding.
static_assert(sizeof(Vec3) == 3 * sizeof(float), "the gloss points travel as twelve floats");

void FiGlitter::Init() {
    enable = 0;
    color = {0, 0, 120};
    rotate = 0;
    grad = 0.5f;
    grada = 0;
    points[0] = {-1000, 500, 0};
    points[1] = {-500, -500, 0};
    points[2] = {500, -500, 0};
    points[3] = {1000, 500, 0};
    shape.Reset();
    rgloss.SetRectEmpty();
    p1 = {};
    p2 = {};
}

void FiGlitter::Free() {
    shape.Reset();
}

void FiGlitter::CopyFrom(const FiGlitter& src) {
    enable = src.enable;
    color = src.color;
    rotate = src.rotate;
    grad = src.grad;
    grada = src.grada;
    std::copy(std::begin(src.points), std::end(src.points), points);
}

int FiGlitter::IsEqual(const FiGlitter& o) const {
    return enable == o.enable && color.l == o.color.l && rotate == o.rotate && grad == o.grad &&
           grada == o.grada && std::equal(std::begin(points), std::end(points), o.points);
}

// Opacity is answered as a percent: color.l 240 / 2.4 gives 100, and grad 0.5 gives 50. An unknown
// word leaves value as it was.
int FiGlitter::GetProp(std::string_view word, PropValue& value) {
    if (KeyWordIs(word, "enable")) value = enable;
    else if (KeyWordIs(word, "shape")) value = PropFromPtr(&points[0].x);
    else if (KeyWordIs(word, "opacity")) value = PropRound(color.l / 2.4f);
    else if (KeyWordIs(word, "rotate")) value = PropRound(rotate);
    else if (KeyWordIs(word, "grad")) value = PropRound(grad * 100);
    else if (KeyWordIs(word, "grada")) value = PropRound(grada);
    return static_cast<int>(enable);
}

// Each word undoes GetProp's scaling: opacity 50 stores l = 120, and grad 50 stores 0.5. "shape"
// takes three floats per point in x, y, z order, and a null address leaves points unchanged.
void FiGlitter::SetProp(std::string_view word, PropValue value) {
    const float v = static_cast<float>(value);
    if (KeyWordIs(word, "enable")) enable = static_cast<uint32_t>(value);
    else if (KeyWordIs(word, "shape")) {
        if (const float* f = PropToPtr<const float>(value))
            for (Vec3& p : points) p = {*f++, *f++, *f++};
    } else if (KeyWordIs(word, "opacity")) color.l = static_cast<float>(value * 2.4);
    else if (KeyWordIs(word, "rotate")) rotate = v;
    else if (KeyWordIs(word, "grad")) grad = v / 100;
    else if (KeyWordIs(word, "grada")) grada = v;
}

int FiGlitter::Read(CArchive& ar) {
    uint32_t version;
    if (!ReadBlockVersion(ar, 2, version)) return 0;
    ar >> enable;
    float opacity;
    if (!ReadFinite(ar, opacity)) return 0;
    if (version < 2) opacity *= 240; // older records keep it as 0..1
    // The clamp comes after the version-1 scaling, so an old value of 1.2 becomes 288 and then
    // 240.
    color.l = std::clamp(opacity, 0.0f, 240.0f);
    if (!ReadFinite(ar, rotate) || !ReadFinite(ar, grad) || !ReadFinite(ar, grada)) return 0;
    // A non-finite coordinate ends the read with 0, and the points read before it keep their new
    // values.
    for (Vec3& p : points)
        if (!ReadFinite(ar, p.x) || !ReadFinite(ar, p.y) || !ReadFinite(ar, p.z)) return 0;
    return 1;
}

int FiGlitter::Write(CArchive& ar) const {
    // Always writes version 2 with the opacity on the 0..240 scale, so Read converts nothing when
    // it loads its own output.
    ar << uint32_t(2) << enable << color.l << rotate << grad << grada;
    for (const Vec3& p : points) ar << p.x << p.y << p.z;
    return 1;
}

void FiGlitter::Prepare(const Mat4& O, float halfw, float halfh) {
    if (!enable) return;
    shape.BuildGlossShape(points);
    // G combines the rotation by rotate degrees, the scale and O. The scale takes x = 1000 to
    // halfw and y = 1000 to halfh, so the control square spans the unit box.
    const Mat4 G = MatRotateZ(rotate * kBlockPi / 180) * MatScaleXY(halfw * 0.001f, halfh * 0.001f) * O;
    shape.Transform(G);
    rgloss.SetRectEmpty();
    // An empty outline leaves rgloss empty. GetPixelBounds gets a zero margin.
    if (!shape.IsEmpty()) shape.GetPixelBounds(0, rgloss);

    const float a = grada * kBlockPi / 180 + 1.5707964f;
    float ymax = points[0].y;
    for (const Vec3& p : points) ymax = std::max(ymax, p.y);
    // c is half the distance from the top edge -1000 to the lowest control point (largest y). With
    // the defaults, ymax = 500 gives c = 750. At grada 0 (a = pi/2) this puts p1 at (0, 500) and
    // p2 at (0, -1000) in control space, so the fade spans from the lowest point to the top edge.
    const float c = (ymax + 1000) / 2;
    const float ca = std::cos(a), sa = std::sin(a);
    p1 = MatTransformPoint(G, {1000 * ca, (c - 1000) + c * sa, 0});
    p2 = MatTransformPoint(G, {-1000 * ca, (c - 1000) - c * sa, 0});
}

void FiGlitter::Render(SImage& gimg, CPoint off, float objOpacity) {
    if (!enable || shape.IsEmpty()) return;
    CRect ri;
    // The gloss box is moved into cache coordinates by off and cut to the cache image. If there is
    // no overlap, there is nothing to paint.
    if (!ri.IntersectRect(rgloss + off, CRect(0, 0, gimg.w, gimg.h))) return;
    KxAlpha ai;
    if (!VERIFY_CALL_T("ai.Init(ri.Width(),ri.Height())!=NULL", ai.Init(ri.Width(), ri.Height()) != nullptr)) return;
    // The mask covers ri, so the outline is rendered at ri's top-left taken back to image space.
    shape.Render(ai, ri.TopLeft() - off);

    const HlsColor white{0, 0, 240};
    // o maps color.l 0..240 to 0..1 and scales it by objOpacity. The far stop gets o x (1 - grad):
    // l 240, objOpacity 1 and grad 0.5 give stops of 1 and 0.5.
    const float o = color.l * objOpacity / 240;
    GradDef gd;
    AddGradientStop(gd, 0, o, white);
    AddGradientStop(gd, 1, o * (1 - grad), white);
    GradientFill(gimg, ai, ri.TopLeft(), gd, p1, p2, 1.0f, 3, 0, off);
}
