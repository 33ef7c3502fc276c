/*
 * Holds an integer point with in-place offsets and componentwise arithmetic; CRect builds its
 * offsets on it.
 */
#pragma once

#include <cstdint>

// A point in pixels or device units.
struct CPoint {
    int32_t x = 0;
    int32_t y = 0;

    constexpr CPoint() = default;
    constexpr CPoint(int32_t x_, int32_t y_) : x(x_), y(y_) {}

    void Offset(int32_t dx, int32_t dy) { x += dx, y += dy; }
    void Offset(CPoint p) { x += p.x, y += p.y; }

    // Negation is what lets CRect::operator-= offset by -p.
    constexpr CPoint operator-() const { return {-x, -y}; }
    constexpr CPoint operator+(CPoint p) const { return {x + p.x, y + p.y}; }
    constexpr CPoint operator-(CPoint p) const { return {x - p.x, y - p.y}; }
    CPoint& operator+=(CPoint p) { return x += p.x, y += p.y, *this; }
    CPoint& operator-=(CPoint p) { return x -= p.x, y -= p.y, *this; }
    constexpr bool operator==(const CPoint&) const = default;
};
