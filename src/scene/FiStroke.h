#pragma once

#include "graphics/GradDef.h"
#include "graphics/HlsColor.h"
#include "graphics/KxOutline.h"
#include "graphics/Mat4.h"
#include "platform/core/CRect.h"
#include "scene/PropValue.h"

#include <cstdint>
#include <string_view>

class CArchive;
class SImage;

// The stroke (key word "stroke"): a band along the outline, solid or with a
// linear or radial gradient, drawn centred on it, outside it or inside it.
struct FiStroke {
    // Style fields, in declaration order.
    uint32_t enable;
    uint32_t style; // 0 "Center", 1 "Outside", 2 "Inside"
    uint32_t fill;  // 0 solid, 1 linear, 2 radial
    float opacity;  // 0..1
    float size;     // radius size / 10 of the unit box, in 26.6 units
    HlsColor color; // solid colour
    GradDef gd;
    float gangle;   // radians, direction of the linear gradient
    float gscale;   // length factor of the gradient

    // Run-time values.
    Vec3 start;   // gradient end points, image space once prepared
    Vec3 end;
    KxOutline ol; // the band, image space
    CRect rcont;  // its pixel box

    FiStroke() { Init(); }
    FiStroke(const FiStroke&) = delete;
    FiStroke& operator=(const FiStroke&) = delete;

    void Init();
    void Free();
    void CopyFrom(const FiStroke& src);
    int IsEqual(const FiStroke& other) const;

    // Answers the enable flag.
    int GetProp(std::string_view word, PropValue& value) const;
    void SetProp(std::string_view word, PropValue value);

    // Record version 1. Opacity is brought into 0..1.
    int Read(CArchive& ar);
    int Write(CArchive& ar) const;

    // Only when on: the band of the shape's image-space outline src, with the
    // radius O.ScaleVal(size / 10) brought into 0..100 pixels; rcont, R
    // united with rcont, and the gradient points from the unit box (half
    // extents halfw, halfh) carried by O.
    void Prepare(const Mat4& O, const KxOutline& src, CRect& R, float halfw, float halfh);
    // The band into gimg, off being the image-to-cache offset. Only the part
    // inside gimg gets a mask.
    void Render(SImage& gimg, CPoint off, float objOpacity);

    // The radius handed to the stroker, 26.6 units.
    float Radius(const Mat4& O) const;
};
