/*
 * Holds a width and height with componentwise sum and difference; nothing keeps the values
 * positive.
 */
#pragma once

#include <cstdint>

// A width and height (cx, cy).
struct CSize {
    int32_t cx = 0;
    int32_t cy = 0;

    constexpr CSize() = default;
    constexpr CSize(int32_t cx_, int32_t cy_) : cx(cx_), cy(cy_) {}

    constexpr CSize operator+(CSize s) const { return {cx + s.cx, cy + s.cy}; }
    constexpr CSize operator-(CSize s) const { return {cx - s.cx, cy - s.cy}; }
    constexpr bool operator==(const CSize&) const = default;
};
