#pragma once

#include "graphics/FtLib.h"
#include "graphics/KxOutline.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// A point of an outline as the tests write it: 26.6 coordinates and a tag.
struct Pt {
    long x, y;
    int tag = 1;
    bool operator==(const Pt&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Pt& p) {
    return os << '(' << p.x << ',' << p.y << (p.tag ? "" : " conic") << ')';
}

// Contours of points, compared as a whole.
using Contours = std::vector<std::vector<Pt>>;

inline Contours ContoursOf(const FT_Outline& o) {
    Contours out;
    int first = 0;
    for (int c = 0; c < o.n_contours; ++c) {
        std::vector<Pt> pts;
        for (int i = first; i <= o.contours[c]; ++i)
            pts.push_back({o.points[i].x, o.points[i].y, o.tags[i]});
        out.push_back(pts);
        first = o.contours[c] + 1;
    }
    EXPECT_EQ(first, o.n_points) << "points behind the last contour";
    return out;
}

// Fills an empty outline with the given contours and translation.
inline void MakeOutline(KxOutline& ol, const Contours& contours, int32_t dx = 0, int32_t dy = 0) {
    ol.dx = dx;
    ol.dy = dy;
    int np = 0;
    for (const auto& c : contours)
        np += static_cast<int>(c.size());
    ASSERT_EQ(FT_Outline_New(FtLib::library, np, static_cast<FT_Int>(contours.size()), &ol), 0);
    int i = 0, c = 0;
    for (const auto& contour : contours) {
        for (const Pt& p : contour) {
            ol.points[i] = {p.x, p.y};
            ol.tags[i] = static_cast<char>(p.tag);
            ++i;
        }
        ol.contours[c++] = static_cast<short>(i - 1);
    }
}

// A square from (x, y) to (x + s, y + s), clockwise with y growing upward.
inline std::vector<Pt> Square(long x, long y, long s) {
    return {{x, y}, {x, y + s}, {x + s, y + s}, {x + s, y}};
}

// Every outline test runs with the font engine's handle.
class OutlineTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(FtLib::InitLibrary(), 0); }
};
