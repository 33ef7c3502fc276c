#pragma once

#include "graphics/SImage.h"
#include "platform/core/CRect.h"
#include "scene/PropValue.h"

#include <cstdint>
#include <string_view>

class CArchive;

// The reflection (key word "reflect"): a mirrored copy of the object's
// rendered image below it, fading out downward, laid onto the target before
// the object itself.
struct FiReflect {
    // Style fields, in record order.
    uint32_t enable;
    float opacity; // of the first reflected row, 0..1
    float size;    // height as a fraction of the object's height, at most 1
    float pos;     // gap under the object as a fraction of its height

    // Run-time values, image space.
    CRect robj;  // the object's extent
    CRect rrefl; // the reflection's rectangle
    CRect r2c;   // the visible part of rrefl
    CRect r2c_;  // the part of the object that r2c mirrors
    SImage rimg; // the mirrored image over rdone
    CRect rdone; // the r2c that rimg was built for

    FiReflect() { Init(); }
    FiReflect(const FiReflect&) = delete;
    FiReflect& operator=(const FiReflect&) = delete;

    void Init();
    void Free();
    void CopyFrom(const FiReflect& src);
    int IsEqual(const FiReflect& other) const;

    // Answers the enable flag.
    int GetProp(std::string_view word, PropValue& value);
    void SetProp(std::string_view word, PropValue value);

    // Record version 1. Opacity is brought into 0..1, size to at most 1.
    int Read(CArchive& ar);
    int Write(CArchive& ar) const;

    // At the end of the owner's update, R being its extent without the
    // reflection: robj and rrefl. Only when on.
    void Prepare(const CRect& R);
    // At the start of the owner's render, before V is cut to the object's
    // bounds: r2c, r2c_, and V united with r2c_ so that the mirrored rows get
    // rendered. Only when on (otherwise r2c becomes empty).
    void MapView(CRect& V);
    // After every other layer: rimg from the owner's cache image gimg, off
    // being the image-to-cache offset.
    void Render(const SImage& gimg, CPoint off, float objOpacity);
    // True when rimg does not show the current r2c: the view moved over the
    // reflection while the object's visible part stayed the same. The owner
    // then runs Render again from its cached image before Overlay.
    bool IsStale() const;
    // rimg onto the target at r2c's top-left + zpos with the object's
    // composition code. Returns 1.
    int Overlay(SImage& img, CPoint zpos, int blend) const;
};
