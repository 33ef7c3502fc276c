#pragma once

// The region pattern of the blocks that blur the shape's own mask (emboss,
// drop shadow, inner shadow, inner glow). In Clip a block finds the part of
// the shape's pixel box whose effect can reach the visible rectangle (grown
// by 3 n first), adds it to the mask rectangle rclip and grows it by 3 n; in
// Render it copies the mask into a mask of the region's size, blurs it and
// paints through it at the region's top-left.

#include "platform/core/CRect.h"

#include <cstdint>

struct KxAlpha;

// n = max(1, reach rounded), capped so that 3 n stays far inside int range.
int32_t RegionSteps(float reach);

// Grows region by 3 n on every side. An empty region is reported
// ("rclip.IsRectEmpty()", code 1) and grown all the same.
void GrowRegion(CRect& region, int32_t n);

// rclip = rclip united with region, then GrowRegion(region, n).
void AddRegion(CRect& rclip, CRect& region, int32_t n);

// The shape's mask ai (lying over rclip) copied into a zero mask of region's
// size and blurred with radius into out. False (out empty) when the mask
// cannot be had.
bool RegionMask(const KxAlpha& ai, const CRect& rclip, const CRect& region, float radius, KxAlpha& out);
