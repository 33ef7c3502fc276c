#pragma once

#include "graphics/HlsColor.h"
#include "graphics/Mat4.h"
#include "platform/core/CRect.h"
#include "scene/PropValue.h"

#include <cstdint>
#include <string_view>

class CArchive;
class SImage;
struct KxAlpha;

// The inner glow (key word "inglow"): a blurred light inside the shape,
// along its edge ("Edge") or in its middle ("Center"), painted only on
// pixels already drawn.
struct FiInGlow {
    // Style fields, in record order.
    uint32_t enable;
    HlsColor color;
    float opacity; // 0..1
    float size;    // blur radius, pixels at zoom 1
    float choke;   // percent 0..100
    uint32_t style; // 0 "Edge", 1 "Center"

    // Run-time values.
    float size_;  // size scaled to the view
    CRect region; // the part of the shape's mask the block reads, grown by 3 n

    FiInGlow() { Init(); }

    void Init();
    void CopyFrom(const FiInGlow& src);
    int IsEqual(const FiInGlow& other) const;

    // Answers the enable flag.
    int GetProp(std::string_view word, PropValue& value) const;
    // Also copies size into size_.
    void SetProp(std::string_view word, PropValue value);

    // Record version 1. Opacity is brought into 0..1, choke into 0..100.
    int Read(CArchive& ar);
    int Write(CArchive& ar) const;

    // size_ from the view matrix A; grows no extent.
    void Prepare(const Mat4& A);
    // region and rclip for the visible rectangle V2. Only when on and rclip
    // (the visible part of the fill) is not empty.
    void Clip(CRect& rclip, const CRect& rshape, const CRect& V2);
    // The glow into gimg through the shape's mask ai (lying over rclip).
    void Render(SImage& gimg, const KxAlpha& ai, const CRect& rclip, CPoint off, float objOpacity) const;

    // The blur radius: size_ brought into 0..100.
    float Radius() const;
};
