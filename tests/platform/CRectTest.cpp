/*
 * Checks CRect's geometry rules: exclusive right and bottom edges, emptiness and normalization,
 * intersection and union over a table of cases, and moving and growing.
 */
#include "platform/core/CRect.h"

#include <gtest/gtest.h>

TEST(CRect, RightAndBottomAreExclusive) {
    const CRect r(2, 3, 5, 7);
    // Width and height are right minus left and bottom minus top: 5 - 2 = 3 and 7 - 3 = 4.
    EXPECT_EQ(r.Width(), 3);
    EXPECT_EQ(r.Height(), 4);
    EXPECT_TRUE(r.PtInRect({2, 3}));
    EXPECT_TRUE(r.PtInRect({4, 6}));
    EXPECT_FALSE(r.PtInRect({5, 3}));
    EXPECT_FALSE(r.PtInRect({2, 7}));
    EXPECT_EQ(r.TopLeft(), CPoint(2, 3));
    EXPECT_EQ(r.BottomRight(), CPoint(5, 7));
}

TEST(CRect, Emptiness) {
    EXPECT_TRUE(CRect(0, 0, 0, 5).IsRectEmpty());
    EXPECT_TRUE(CRect(0, 0, 5, 0).IsRectEmpty());
    EXPECT_TRUE(CRect(5, 0, 2, 5).IsRectEmpty()); // inverted
    EXPECT_FALSE(CRect(0, 0, 1, 1).IsRectEmpty());
    CRect n(5, 6, 1, 2);
    n.NormalizeRect();
    EXPECT_EQ(n, CRect(1, 2, 5, 6));
}

TEST(CRect, IntersectAndUnion) {
    struct Case {
        CRect a, b, meet, join;
        bool meets;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, {0, 0, 15, 15}, true},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {}, {0, 0, 20, 10}, false}, // touching edges do not meet
        {{0, 0, 10, 10}, {2, 2, 4, 4}, {2, 2, 4, 4}, {0, 0, 10, 10}, true},
        {{0, 0, 0, 0}, {2, 2, 4, 4}, {}, {2, 2, 4, 4}, false}, // an empty operand is ignored by the union
        {{-5, -5, 1, 1}, {0, 0, 3, 3}, {0, 0, 1, 1}, {-5, -5, 3, 3}, true},
    };
    for (const Case& c : cases) {
        // m starts non-empty, so a failed intersection must still overwrite it with the empty
        // result the table expects; each case expects UnionRect to succeed, so u needs no seed.
        CRect m(9, 9, 9, 9), u;
        EXPECT_EQ(m.IntersectRect(c.a, c.b), c.meets);
        EXPECT_EQ(m, c.meet);
        EXPECT_EQ(c.a & c.b, c.meet);
        EXPECT_TRUE(u.UnionRect(c.a, c.b));
        EXPECT_EQ(u, c.join);
    }
}

TEST(CRect, MovingAndGrowing) {
    CRect r(1, 2, 3, 4);
    r.OffsetRect(10, 20);
    EXPECT_EQ(r, CRect(11, 22, 13, 24));
    r -= CPoint(11, 22);
    EXPECT_EQ(r, CRect(0, 0, 2, 2));
    // InflateRect moves each side outward, left and right by 1 and top and bottom by 2, so (0, 0,
    // 2, 2) becomes (-1, -2, 3, 4).
    r.InflateRect(1, 2);
    EXPECT_EQ(r, CRect(-1, -2, 3, 4));
    EXPECT_EQ(r + CPoint(1, 2), CRect(0, 0, 4, 6));
    EXPECT_EQ(-r.TopLeft(), CPoint(1, 2));
    EXPECT_EQ(CRect(CPoint(3, 4), CSize(5, 6)), CRect(3, 4, 8, 10));
}
