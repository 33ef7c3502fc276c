#pragma once

#include "graphics/Mat4.h"

#include <cstdint>

class SImage;
struct CPoint;
struct CRect;
struct GradDef;
struct KxAlpha;

// Paints the gradient from start (position 0) to end (position 1) into image
// through mask placed at maskPos, every opacity scaled by opacity. mode: 0
// copy, 1 over, 2 behind, 3 atop; any other mode changes nothing. radial != 0
// runs the gradient over the distance from start instead of along the line.
// A gradient shorter than 1/64 pixel draws nothing.
void GradientFill(SImage& image, const KxAlpha& mask, const CPoint& maskPos, const GradDef& gd,
                  const Vec3& start, const Vec3& end, float opacity, int mode, int radial);

// SImage::GradientRect over rect.
void GradientFillRect(const CRect& rect, SImage& image, uint32_t c1, uint32_t c2, float angle, float curve);
