#pragma once

#include <cstdint>

class SImage;
struct CPoint;

// 8-bit coverage mask: one byte a pixel (0 none, 255 full), rows top-down, no
// padding. Outlines are rendered into it; colours, gradients and bevel shading
// are painted through it into an SImage. The mask owns its data.
struct KxAlpha {
    uint8_t* data = nullptr;
    int32_t w = 0;
    int32_t h = 0;

    KxAlpha() = default;
    ~KxAlpha() { Free(); }
    KxAlpha(const KxAlpha&) = delete;
    KxAlpha& operator=(const KxAlpha&) = delete;

    // Frees the old data and makes a zero-filled w x h mask. Returns the data,
    // or null (and an empty mask) for negative or too large sizes or when the
    // memory cannot be had.
    uint8_t* Init(int32_t w, int32_t h);
    void Free();
    void Swap(KxAlpha& other);
    // Copies this mask into dst with its top-left at (x, y), clipped to dst.
    void Blit(KxAlpha& dst, int32_t x, int32_t y) const;

    // Paints a straight 0xAARRGGBB colour into image through this mask placed
    // at pos. mode: 0 replace, 1 over, 2 behind, 3 atop; table (256 bytes,
    // optional) maps coverage to alpha in modes 2 and 3.
    void PaintColor(const CPoint& pos, SImage& image, uint32_t colour, const uint8_t* table, int mode) const;

    // Shades the image pixels under this mask placed at pos from the slope of
    // heights[coverage] between two samples depth pixels apart along angle.
    void Emboss(SImage& image, const CPoint& pos, const int32_t* heights, float depth, float angle) const;

    // Box-blurs this mask twice with a (2r+1) square box into dst (which may be
    // this mask); the border of width r becomes 0. Returns 1, or 0 (dst as it
    // was) when the memory cannot be had.
    int Blur(KxAlpha& dst, float radius) const;
};
