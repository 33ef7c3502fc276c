#pragma once

#include "graphics/GradDef.h"
#include "graphics/KxAlpha.h"
#include "graphics/KxOutline.h"
#include "graphics/Mat4.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class SImage;

// Drawing steps shared by the interface images. Colours are straight
// 0xAARRGGBB; masks cover the whole image they are painted into, top-left at
// (0, 0).
namespace ires {

// A gradient through (position, colour) stops, positions 0..1 in order.
GradDef Gradient(const std::vector<std::pair<float, uint32_t>>& stops);

// The colour c with its red, green and blue moved toward white (t > 0) or
// black (t < 0) by |t| (0..1); alpha kept.
uint32_t Shade(uint32_t c, float t);

// A w x h mask of the outline (rendered at its own translation).
void MaskOf(KxOutline& outline, int32_t w, int32_t h, KxAlpha& mask);

// The band of width 2 radius (pixels) along the outline's contours, as a mask.
void StrokeMask(const KxOutline& outline, float radius, int32_t w, int32_t h, KxAlpha& mask);

// Pixel-wise maximum (union) or minimum (intersection) of two masks of one
// size, into a.
void MaskUnion(KxAlpha& a, const KxAlpha& b);
void MaskIntersect(KxAlpha& a, const KxAlpha& b);

// Paints the gradient from `from` to `to` (pixels) through the mask, source-over.
void FillGradient(SImage& image, const KxAlpha& mask, const GradDef& gd, Vec3 from, Vec3 to,
                  float opacity = 1);

// Paints a radial gradient centred at centre, reaching its last stop at radius.
void FillRadial(SImage& image, const KxAlpha& mask, const GradDef& gd, Vec3 centre, float radius,
                float opacity = 1);

// A soft shadow of the mask: blurred by radius (whole pixels), moved by
// (dx, dy) and painted in colour over what the image holds (so it goes first).
void DropShadow(SImage& image, const KxAlpha& mask, int32_t dx, int32_t dy, int32_t radius, uint32_t colour);

// Clears the image under the mask (a gap around what is drawn on top next).
void Knockout(SImage& image, const KxAlpha& mask);

// A mask covering the whole w x h image.
void FullMask(int32_t w, int32_t h, KxAlpha& mask);

} // namespace ires
