#pragma once

#include "graphics/Mat4.h"
#include "platform/core/CRect.h"
#include "scene/PropValue.h"

#include <cstdint>
#include <string_view>

class CArchive;
class SImage;
struct KxAlpha;

// The emboss (key word "emboss"): the shape's blurred mask taken as a height
// map, mapped through a contour curve, lightens or darkens the pixels already
// drawn where the height changes along the light direction.
struct FiEmboss {
    // Style fields, in declaration order (the record keeps soften before angle).
    uint32_t enable;
    float depth;      // strength, 255 the form's 100 %
    float size;       // distance between the two height samples, pixels at zoom 1
    float angle;      // radians, light direction
    float soften;     // blur radius of the height map, pixels at zoom 1
    uint32_t contour; // contour curve 0..7; any other value is drawn as 0 "Linear"

    // Run-time values.
    float size_;   // size, angle and soften scaled to the view
    float angle_;
    float soften_;
    CRect region;  // the part of the shape's mask the block reads, grown by the reach

    FiEmboss() { Init(); }

    void Init();
    void CopyFrom(const FiEmboss& src);
    int IsEqual(const FiEmboss& other) const;

    // Answers the enable flag.
    int GetProp(std::string_view word, PropValue& value) const;
    // Also copies size, angle and soften into their view-scaled values.
    void SetProp(std::string_view word, PropValue value);

    // Record version 1.
    int Read(CArchive& ar);
    int Write(CArchive& ar) const;

    // size_, angle_ and soften_ from the view matrix A; grows no extent.
    void Prepare(const Mat4& A);
    // region and rclip for the visible rectangle V2: the shape box and its
    // copies moved either way by the sample distance, cut to V2 grown by the
    // reach. Only when on and rclip (the visible part of the fill) is not empty.
    void Clip(CRect& rclip, const CRect& rshape, const CRect& V2);
    // Shades gimg through the blurred copy of the shape's mask ai (lying over
    // rclip), off being the image-to-cache offset.
    void Render(SImage& gimg, const KxAlpha& ai, const CRect& rclip, CPoint off, float objOpacity) const;

    // The blur radius of the height map: soften_ (at most 100), plus 1 when
    // depth is above 255, plus 1 for the U-shape, plus 2 for the W-shape, the
    // sine and the stairs.
    float Reach() const;
    // The sample distance, size_ brought into -100..100.
    float Distance() const;
    // The height table: entry i is the contour curve at i / 255 times depth
    // and objOpacity, truncated.
    void Heights(int32_t table[256], float objOpacity) const;
};
