#pragma once

#include "scene/FiShadow.h"

// The drop shadow (key word "outshad"): the shape's blurred mask, shifted,
// painted behind everything drawn before it.
struct FiOutShad : FiShadow {
    FiOutShad() : FiShadow("spread") { Init(); }

    void Init();

    // View-scaled values from A; when on, R grows by the shifted shape box
    // grown by 2 n, otherwise by rshape.
    void Prepare(const Mat4& A, CRect& R, const CRect& rshape);
    // region and rclip for the visible rectangle V2. Only when on.
    void Clip(CRect& rclip, const CRect& rshape, const CRect& V2);
    // The shadow into gimg through the shape's mask ai (lying over rclip).
    void Render(SImage& gimg, const KxAlpha& ai, const CRect& rclip, CPoint off, float objOpacity) const;
};
