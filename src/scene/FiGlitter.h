#pragma once

#include "graphics/CuShape.h"
#include "graphics/HlsColor.h"
#include "graphics/Mat4.h"
#include "platform/core/CRect.h"
#include "scene/PropValue.h"

#include <cstdint>
#include <string_view>

class CArchive;
class SImage;

// The gloss (key word "glitter"): a white highlight over the part of the
// object above a curve through four control points, fading along a chosen
// direction, painted only where the object is already drawn. The control
// points live in a square -1000..1000 (y downward) mapped onto the unit box.
struct FiGlitter {
    // Style fields.
    uint32_t enable;
    HlsColor color;  // l is the opacity 0..240; h and s are copied only
    float rotate;    // degrees, about the centre of the control space
    float grad;      // the far end of the fade has opacity x (1 - grad)
    float grada;     // degrees, direction of the fade from the vertical
    Vec3 points[4];  // control points (x, y, 0)

    // Run-time values.
    CuShape shape; // the gloss outline, image space once prepared
    CRect rgloss;  // its pixel box
    Vec3 p1;       // fade start and end, image space
    Vec3 p2;

    FiGlitter() { Init(); }
    FiGlitter(const FiGlitter&) = delete;
    FiGlitter& operator=(const FiGlitter&) = delete;

    void Init();
    void Free();
    // Copies enable, the whole colour triple, rotate, grad, grada and points.
    void CopyFrom(const FiGlitter& src);
    // Compares enable, the opacity, rotate, grad, grada and the points.
    int IsEqual(const FiGlitter& other) const;

    // Answers the enable flag. "shape" carries the address of the twelve
    // floats of points.
    int GetProp(std::string_view word, PropValue& value);
    void SetProp(std::string_view word, PropValue value);

    // Record version 2; version 1 (opacity 0..1) is read too. The opacity is
    // brought into 0..240.
    int Read(CArchive& ar);
    int Write(CArchive& ar) const;

    // The gloss outline and fade points carried to image space by O (object
    // matrix x view matrix), the control space stretched over the unit box
    // of half extents halfw, halfh. Only when on.
    void Prepare(const Mat4& O, float halfw, float halfh);
    // The white fade through the gloss outline onto the pixels already drawn
    // in gimg, off being the image-to-cache offset. Only when on.
    void Render(SImage& gimg, CPoint off, float objOpacity);
};
