#pragma once

#include "graphics/HlsColor.h"
#include "graphics/KxOutline.h"
#include "graphics/Mat4.h"
#include "platform/core/CRect.h"
#include "scene/PropValue.h"

#include <cstdint>
#include <string_view>

class CArchive;
class SImage;
struct KxAlpha;

// The outer glow (key word "outglow"): a blurred halo behind the shape,
// grown outward from its filled area widened by the spread.
struct FiOutGlow {
    // Style fields, in record order.
    uint32_t enable;
    HlsColor color;
    float opacity; // 0..1
    float size;    // blur radius, pixels at zoom 1
    float spread;  // percent 0..100: widens the outline and hardens the halo

    // Run-time values.
    float size_;   // size scaled to the view
    KxOutline fill; // the shape's outline, image space
    KxOutline ol;   // the band within the spread of its contours (none at 0)
    CRect rcont;   // its pixel box with the blur margin, as prepared
    CRect rglow;   // the part of rcont the last clip kept

    FiOutGlow() { Init(); }
    FiOutGlow(const FiOutGlow&) = delete;
    FiOutGlow& operator=(const FiOutGlow&) = delete;

    void Init();
    void Free();
    void CopyFrom(const FiOutGlow& src);
    int IsEqual(const FiOutGlow& other) const;

    // Answers the enable flag.
    int GetProp(std::string_view word, PropValue& value) const;
    // Refreshes nothing until the next Prepare.
    void SetProp(std::string_view word, PropValue value);

    // Record version 1. Opacity is brought into 0..1, spread into 0..100.
    int Read(CArchive& ar);
    int Write(CArchive& ar) const;

    // Only when on: size_ from the view matrix A; the widened outline from the
    // shape's image-space outline src: a copy of it and its stroke band of
    // radius O.ScaleVal(spread / 5) (the engine's outer border alone folds
    // over holes the band reaches across); rcont, and R united with rcont.
    void Prepare(const Mat4& A, const Mat4& O, const KxOutline& src, CRect& R);
    // rglow = rcont cut to the visible rectangle V2 grown by 2 n; empty when
    // narrower or lower than 3 r. Leaves rcont (and the shape's mask) alone,
    // so a later view starts again from the whole glow.
    void Clip(const CRect& V2);
    // The widened outline into a zero mask whose top-left pixel lies at pos:
    // the fill and the band rendered apart, each pixel keeping the larger
    // coverage, as their contours may turn either way.
    void Cover(KxAlpha& mask, CPoint pos);
    // The glow behind the pixels of gimg, off being the image-to-cache offset.
    void Render(SImage& gimg, float objOpacity, CPoint off);

    // The blur radius: size_ brought into 0..100.
    float Radius() const;
};
