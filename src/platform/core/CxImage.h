#pragma once

#include "platform/core/BitmapInfo.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

// A decoded picture as the raster-image library hands it over: rows stored
// bottom-up (row 0 is the bottom of the picture), three bytes a pixel in the
// order B, G, R with no row padding, and an optional alpha plane of one byte
// a pixel in the same row order.
class CxImage {
public:
    // Makes a black w x h picture without alpha plane; false when w or h is
    // not positive or the memory cannot be had.
    bool Create(int32_t w, int32_t h) {
        Destroy();
        if (w <= 0 || h <= 0) return false;
        try {
            bits_.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 3, 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        w_ = w, h_ = h;
        return true;
    }
    void Destroy() {
        bits_.clear();
        alpha_.clear();
        w_ = h_ = 0;
    }
    bool IsValid() const { return !bits_.empty(); }
    int32_t GetWidth() const { return w_; }
    int32_t GetHeight() const { return h_; }

    // Adds an opaque alpha plane.
    bool AlphaCreate() {
        if (!IsValid()) return false;
        try {
            alpha_.assign(static_cast<size_t>(w_) * static_cast<size_t>(h_), 255);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
    void AlphaDelete() { alpha_.clear(); }
    bool AlphaIsValid() const { return !alpha_.empty(); }

    // Row y (0 = bottom), 3 bytes a pixel; null outside the picture.
    uint8_t* GetRow(int32_t y) { return Inside(0, y) ? bits_.data() + Index(0, y) * 3 : nullptr; }
    const uint8_t* GetRow(int32_t y) const { return Inside(0, y) ? bits_.data() + Index(0, y) * 3 : nullptr; }
    // Alpha row y (0 = bottom); null without an alpha plane.
    uint8_t* GetAlphaRow(int32_t y) { return AlphaIsValid() && Inside(0, y) ? alpha_.data() + Index(0, y) : nullptr; }
    const uint8_t* GetAlphaRow(int32_t y) const {
        return AlphaIsValid() && Inside(0, y) ? alpha_.data() + Index(0, y) : nullptr;
    }

    // Pixel (x, y) with y counted from the bottom (alpha in rgbReserved); alpha 255 without an
    // alpha plane, all zero outside the picture.
    RGBQUAD GetPixelColor(int32_t x, int32_t y) const {
        RGBQUAD q = {0, 0, 0, 0};
        if (!Inside(x, y)) return q;
        const uint8_t* p = bits_.data() + Index(x, y) * 3;
        q.rgbBlue = p[0], q.rgbGreen = p[1], q.rgbRed = p[2];
        q.rgbReserved = AlphaIsValid() ? alpha_[Index(x, y)] : 255;
        return q;
    }
    void SetPixelColor(int32_t x, int32_t y, RGBQUAD c) {
        if (!Inside(x, y)) return;
        uint8_t* p = bits_.data() + Index(x, y) * 3;
        p[0] = c.rgbBlue, p[1] = c.rgbGreen, p[2] = c.rgbRed;
        if (AlphaIsValid()) alpha_[Index(x, y)] = c.rgbReserved;
    }

private:
    bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    size_t Index(int32_t x, int32_t y) const { return static_cast<size_t>(y) * static_cast<size_t>(w_) + x; }

    int32_t w_ = 0;
    int32_t h_ = 0;
    std::vector<uint8_t> bits_;
    std::vector<uint8_t> alpha_;
};
