#pragma once

#include "graphics/GradDef.h"
#include "graphics/HlsColor.h"
#include "graphics/Mat4.h"
#include "platform/core/CRect.h"
#include "scene/PropValue.h"

#include <cstdint>
#include <string_view>

class CArchive;
class SImage;
struct KxAlpha;

// The shape fill (key word "gradient"): a solid colour or a linear or radial
// gradient painted through the shape's mask, replacing what is under it.
struct FiGradient {
    // Style fields, in record order.
    uint32_t fill;   // 0 solid, 1 linear, 2 radial (3 and above: linear between the radial points)
    HlsColor color;  // solid colour
    GradDef gd;      // gradient stops
    float opacity;   // 0..1
    float angle;     // radians, direction of the linear gradient
    float scale;     // length factor of the gradient
    float horg;      // origin in the unit box
    float vorg;

    // Run-time values.
    Vec3 start;  // image space once prepared
    Vec3 end;
    CRect rfill; // the part of the mask the fill covers

    FiGradient() { Init(); }
    FiGradient(const FiGradient&) = delete;
    FiGradient& operator=(const FiGradient&) = delete;

    void Init();
    void Free();
    void CopyFrom(const FiGradient& src);
    int IsEqual(const FiGradient& other) const;

    // Answers 1 for every word; an unknown word leaves value untouched.
    int GetProp(std::string_view word, PropValue& value);
    void SetProp(std::string_view word, PropValue value);

    // Record version 1. Opacity is brought into 0..1.
    int Read(CArchive& ar);
    int Write(CArchive& ar) const;

    // The gradient's end points from the unit box (half extents halfw, halfh)
    // carried to image space by O (object matrix x view matrix).
    void Prepare(const Mat4& O, float halfw, float halfh);
    // rclip = V2 intersected with rshape; the fill covers the same.
    void Clip(CRect& rclip, const CRect& rshape, const CRect& V2);
    // Paints through ai (lying over rclip in image space) into gimg, off being
    // the image-to-cache offset, the opacity multiplied by objOpacity.
    void Render(SImage& gimg, const KxAlpha& ai, const CRect& rclip, CPoint off, float objOpacity) const;
};
