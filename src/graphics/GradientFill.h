#pragma once

#include "graphics/Mat4.h"
#include "platform/core/CPoint.h"

#include <cstdint>

class SImage;
struct CRect;
struct GradDef;
struct KxAlpha;

// Paints the gradient from start (position 0) to end (position 1) into image
// through mask placed at maskPos, every opacity scaled by opacity. start and
// end are in the space whose (0, 0) lies at origin in image: the pixels do not
// depend on origin, so an image cut from a larger one gets the same pixels. mode: 0
// copy, 1 over, 2 behind, 3 atop; any other mode changes nothing. radial != 0
// runs the gradient over the distance from start instead of along the line.
// A gradient shorter than 1/64 pixel draws nothing.
void GradientFill(SImage& image, const KxAlpha& mask, const CPoint& maskPos, const GradDef& gd,
                  const Vec3& start, const Vec3& end, float opacity, int mode, int radial,
                  CPoint origin = CPoint(0, 0));

// SImage::GradientRect over rect.
void GradientFillRect(const CRect& rect, SImage& image, uint32_t c1, uint32_t c2, float angle, float curve);
