#pragma once

#include "scene/FiShadow.h"

// The inner shadow (key word "inshad"): the inverse of the shape's blurred,
// shifted mask, painted only on pixels already drawn.
struct FiInShad : FiShadow {
    FiInShad() : FiShadow("choke") { Init(); }

    void Init();

    // View-scaled values from A; grows no extent.
    void Prepare(const Mat4& A);
    // region and rclip for the visible rectangle V2. Only when on and rclip
    // (the visible part of the fill) is not empty.
    void Clip(CRect& rclip, const CRect& rshape, const CRect& V2);
    // The shadow into gimg through the shape's mask ai (lying over rclip).
    void Render(SImage& gimg, const KxAlpha& ai, const CRect& rclip, CPoint off, float objOpacity) const;
};
