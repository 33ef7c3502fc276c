/*
 * Holds a half-open integer rectangle with geometry queries, offsets, inflation, and intersection
 * and union. Intersection and union turn any empty result into the all-zero rectangle, so empty
 * results compare equal. The operators build on IntersectRect, UnionRect and OffsetRect.
 */
#pragma once

#include "platform/core/CPoint.h"
#include "platform/core/CSize.h"

#include <algorithm>
#include <cstdint>

// A rectangle with inclusive left/top and exclusive right/bottom. It is empty
// when its width or height is not positive.
struct CRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
    // A zero or negative size gives an empty rectangle.
    constexpr CRect(CPoint topLeft, CSize size)
        : left(topLeft.x), top(topLeft.y), right(topLeft.x + size.cx), bottom(topLeft.y + size.cy) {}
    constexpr CRect(CPoint topLeft, CPoint bottomRight)
        : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y) {}

    constexpr int32_t Width() const { return right - left; }
    constexpr int32_t Height() const { return bottom - top; }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    constexpr CPoint BottomRight() const { return {right, bottom}; }
    // Integer division truncates toward zero. For example, (0,0,5,5) gives (2,2), and (-5,-5,0,0)
    // gives (-2,-2).
    constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }

    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    // Null and empty differ: (3,3,3,3) is empty but not null.
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // The right and bottom edges are outside: (0,0,2,2) holds (1,1) but not (2,1).
    constexpr bool PtInRect(CPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    void SetRect(int32_t l, int32_t t, int32_t r, int32_t b) { left = l, top = t, right = r, bottom = b; }
    void SetRectEmpty() { left = top = right = bottom = 0; }

    void OffsetRect(int32_t dx, int32_t dy) { left += dx, right += dx, top += dy, bottom += dy; }
    void OffsetRect(CPoint p) { OffsetRect(p.x, p.y); }
    // Positive values grow the rectangle on both sides: InflateRect(1,2) turns (0,0,4,4) into
    // (-1,-2,5,6).
    void InflateRect(int32_t dx, int32_t dy) { left -= dx, right += dx, top -= dy, bottom += dy; }
    void InflateRect(int32_t l, int32_t t, int32_t r, int32_t b) { left -= l, top -= t, right += r, bottom += b; }
    void DeflateRect(int32_t dx, int32_t dy) { InflateRect(-dx, -dy); }
    // Swapping makes the width and height non-negative. For example, (5,0,1,3) becomes (1,0,5,3).
    void NormalizeRect() {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }

    // The common part of a and b; all zero and false when it is empty.
    bool IntersectRect(const CRect& a, const CRect& b) {
        *this = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
        // For example, (0,0,4,4) with (2,2,6,6) gives (2,2,4,4). (0,0,2,2) with (3,3,5,5) first
        // gives (3,3,2,2), which is empty and becomes all zero. a or b may be *this, because the
        // new value is built in full before it is assigned.
        if (IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        return true;
    }
    // The smallest rectangle holding both; an empty operand is ignored.
    bool UnionRect(const CRect& a, const CRect& b) {
        // If only one operand is empty, the other is taken whole; if both are empty, the result is
        // all zero and false.
        if (a.IsRectEmpty()) *this = b;
        else if (b.IsRectEmpty()) *this = a;
        else
            *this = {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                     std::max(a.bottom, b.bottom)};
        if (IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        return true;
    }

    constexpr CRect operator+(CPoint p) const { return {left + p.x, top + p.y, right + p.x, bottom + p.y}; }
    constexpr CRect operator-(CPoint p) const { return {left - p.x, top - p.y, right - p.x, bottom - p.y}; }
    CRect& operator+=(CPoint p) { return OffsetRect(p), *this; }
    // Offsetting by the negated point moves the rectangle back by p.
    CRect& operator-=(CPoint p) { return OffsetRect(-p), *this; }
    CRect operator&(const CRect& r) const {
        CRect out;
        out.IntersectRect(*this, r);
        return out;
    }
    CRect operator|(const CRect& r) const {
        CRect out;
        out.UnionRect(*this, r);
        return out;
    }
    // Passing *this as an operand is allowed, because IntersectRect and UnionRect compute the
    // result before assigning it.
    CRect& operator&=(const CRect& r) { return IntersectRect(*this, r), *this; }
    CRect& operator|=(const CRect& r) { return UnionRect(*this, r), *this; }
    constexpr bool operator==(const CRect&) const = default;
};
