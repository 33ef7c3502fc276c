/*
 * Small painting helpers: gradient definitions from packed colours, colour shading, outlines and
 * stroke bands rendered to masks, mask union and intersection, and compositing of gradients,
 * shadows and cut-outs into an SImage. MaskUnion and MaskIntersect walk a's w x h pixels in b as
 * well, so both masks must have one size.
 */
#include "ires/Paint.h"

#include "graphics/GradientFill.h"
#include "graphics/HlsColor.h"
#include "graphics/SImage.h"
#include "platform/core/CPoint.h"

#include <algorithm>
#include <cstring>

namespace ires {

GradDef Gradient(const std::vector<std::pair<float, uint32_t>>& stops) {
    GradDef gd;
    gd.smooth = 0;
    for (const auto& [pos, c] : stops) {
        // 0xAARRGGBB is unpacked into alpha 0..1 and RGB, which is converted to HLS; 0x80FF0000
        // gives alpha 128/255 and RGB (255, 0, 0).
        RgbColor rgb{float((c >> 16) & 255), float((c >> 8) & 255), float(c & 255)};
        AddGradientStop(gd, pos, float(c >> 24) / 255, RgbToHls(rgb));
    }
    return gd;
}

uint32_t Shade(uint32_t c, float t) {
    // |t| is capped at 1; Shade(0xFF204080, 0.5) moves red from 32 halfway to 255, which gives
    // 143.5 and rounds to 144.
    const float target = t > 0 ? 255.0f : 0.0f, k = std::min(t > 0 ? t : -t, 1.0f);
    uint32_t out = c & 0xFF000000u;
    for (int s = 0; s < 24; s += 8) {
        const float v = float((c >> s) & 255);
        out |= uint32_t(v + (target - v) * k + 0.5f) << s;
    }
    return out;
}

void MaskOf(KxOutline& outline, int32_t w, int32_t h, KxAlpha& mask) {
    mask.Init(w, h);
    // An empty outline leaves the freshly initialised mask unrendered.
    if (!outline.IsEmpty()) outline.Render(mask, CPoint(0, 0));
}

void StrokeMask(const KxOutline& outline, float radius, int32_t w, int32_t h, KxAlpha& mask) {
    KxOutline band;
    band.Stroke(outline, radius * 64);
    MaskOf(band, w, h, mask);
}

void MaskUnion(KxAlpha& a, const KxAlpha& b) {
    const size_t n = size_t(a.w) * size_t(a.h);
    for (size_t i = 0; i < n; ++i)
        a.data[i] = std::max(a.data[i], b.data[i]);
}

void MaskIntersect(KxAlpha& a, const KxAlpha& b) {
    const size_t n = size_t(a.w) * size_t(a.h);
    for (size_t i = 0; i < n; ++i)
        a.data[i] = std::min(a.data[i], b.data[i]);
}

void FillGradient(SImage& image, const KxAlpha& mask, const GradDef& gd, Vec3 from, Vec3 to, float opacity) {
    GradientFill(image, mask, CPoint(0, 0), gd, from, to, opacity, 1, 0);
}

void FillRadial(SImage& image, const KxAlpha& mask, const GradDef& gd, Vec3 centre, float radius,
                float opacity) {
    GradientFill(image, mask, CPoint(0, 0), gd, centre, {centre.x + radius, centre.y, 0}, opacity, 1, 1);
}

void DropShadow(SImage& image, const KxAlpha& mask, int32_t dx, int32_t dy, int32_t radius, uint32_t colour) {
    // Padding of twice the radius gives the blur room beyond the mask's edges, and painting at (dx
    // - pad, dy - pad) puts it back in register; radius 1 gives pad 2 and a mask 4 pixels larger
    // each way.
    const int32_t pad = 2 * radius;
    KxAlpha soft;
    soft.Init(mask.w + 2 * pad, mask.h + 2 * pad);
    mask.Blit(soft, pad, pad);
    if (radius > 0) soft.Blur(soft, float(radius));
    soft.PaintColor(CPoint(dx - pad, dy - pad), image, colour, nullptr, 1);
}

void Knockout(SImage& image, const KxAlpha& mask) {
    SImage cut;
    cut.Create(mask.w, mask.h);
    // The cut image carries only the mask as alpha; Overlay with mode 1 applies it to image.
    for (int32_t i = 0; i < mask.w * mask.h; ++i)
        cut.buf[i] = uint32_t(mask.data[i]) << 24;
    image.Overlay(cut, CPoint(0, 0), 1);
}

void FullMask(int32_t w, int32_t h, KxAlpha& mask) {
    // The mask is filled only when Init succeeds.
    if (mask.Init(w, h)) std::memset(mask.data, 255, size_t(w) * size_t(h));
}

} // namespace ires
