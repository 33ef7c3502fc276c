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

// What the drop shadow and the inner shadow share: one field layout, one
// record, copy, compare and property keys. The fourth number is the spread of
// the drop shadow and the choke of the inner shadow; spreadWord names it.
struct FiShadow {
    // Style fields, in record order.
    uint32_t enable;
    HlsColor color;
    float opacity;  // 0..1
    float size;     // blur radius, pixels at zoom 1
    float spread;   // spread or choke, percent 0..100
    float distance; // shift, pixels at zoom 1
    float angle;    // radians, from the image's +x axis toward +y (down)

    // Run-time values.
    float size_;     // size, angle and distance scaled to the view
    float angle_;
    float distance_;
    CRect region;    // the part of the shape's mask the block reads, grown by 3 n

    void CopyFrom(const FiShadow& src);
    int IsEqual(const FiShadow& other) const;

    // Answers the enable flag.
    int GetProp(std::string_view word, PropValue& value) const;
    // Also copies size, angle and distance into their view-scaled values.
    void SetProp(std::string_view word, PropValue value);

    // Record version 1. Opacity is brought into 0..1, spread or choke into 0..100.
    int Read(CArchive& ar);
    int Write(CArchive& ar) const;

    // size_, angle_ and distance_ from the view matrix A.
    void PrepareView(const Mat4& A);
    // The blur radius: size_ brought into 0..100.
    float Radius() const;
    // The whole-pixel shift along angle_ by distance_ (at most 100 pixels).
    CPoint Shift() const;
    // region for the visible rectangle V2: the part of rshape whose shifted
    // copy reaches V2 grown by 3 n; added to rclip, then grown by 3 n.
    void ClipRegion(CRect& rclip, const CRect& rshape, const CRect& V2);
    // The coverage table: spread (or choke, inverted) moved only when the
    // rounded radius is above 0, times the opacities.
    void Table(uint8_t table[256], int choke, float objOpacity) const;

    // Paints through the blurred copy of the shape's mask ai (lying over
    // rclip) at region's top-left + off + the shift, off being the
    // image-to-cache offset.
    void Paint(SImage& gimg, const KxAlpha& ai, const CRect& rclip, CPoint off, uint32_t colour,
               const uint8_t table[256], int mode) const;

  protected:
    explicit FiShadow(const char* word) : spreadWord(word) {}
    // The style fields as given, black, disabled; run-time values from them.
    void SetDefaults(float opacity, float size, float spread, float distance, float angle);

  private:
    const char* spreadWord; // "spread" or "choke"
};
