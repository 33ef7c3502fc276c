#pragma once

// What every layer-style block shares. A block is a plain value record
// embedded in its object; its operations, called by the owner, are:
//   Init()                      the defaults (the constructor runs it too)
//   Free()                      releases owned images and outlines
//   CopyFrom(src)               the style fields only
//   IsEqual(other)              1 when the style fields are equal; run-time
//                               values (view-scaled copies, rectangles,
//                               owned images and outlines) are never compared
//   GetProp(word, value)        the field in form units (a data address for
//                               "color", "gd", "shape"); answers the enable flag
//                               (the shape fill answers 1)
//   SetProp(word, value)        stores the value (copies the data at an address)
//   Read(ar) / Write(ar)        the record: u32 version, then the fields; a
//                               newer version or a value that is not a finite
//                               number makes Read return 0
//   Prepare(...)                during the owner's update: view-scaled values,
//                               extents grown (each block takes the matrices
//                               and rectangles it needs)
//   Clip(rclip, rshape, V2)     during the owner's render, for the blocks that
//                               read the shape's mask: the part they read, in
//                               image space, added to the mask rectangle rclip
//   Render(gimg, ai, rclip, off, objOpacity)
//                               the block's layer into the owner's cache image
//                               gimg through the shape's mask ai lying over
//                               rclip; off is the image-to-cache offset (blocks
//                               with an outline of their own take no mask)
// Field words are compared without regard to case.

#include "graphics/HlsColor.h"
#include "graphics/Mat4.h"
#include "platform/core/CPoint.h"

#include <cstdint>

class CArchive;

// Pi as the blocks convert angles between degrees and radians.
constexpr float kBlockPi = 3.1415927f;

// HlsToRgb and PackRgb of the colour, alpha byte opacity x 255 truncated
// (clamped to 0..255).
uint32_t HlsToArgb(const HlsColor& colour, float opacity);

// 1 when any of the three components differs.
int HlsDiffers(const HlsColor& a, const HlsColor& b);

// Record reading. Each throws what the archive throws at the end of data and
// returns false for a value the block must refuse.

// The version word; false when it is above max.
bool ReadBlockVersion(CArchive& ar, uint32_t max, uint32_t& version);
// A float that must be a finite number.
bool ReadFinite(CArchive& ar, float& v);
// A finite float brought into lo..hi.
bool ReadClamped(CArchive& ar, float& v, float lo, float hi);
// A colour whose three components are finite.
bool ReadColour(CArchive& ar, HlsColor& c);
