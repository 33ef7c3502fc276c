/*
 * Checks how the size grip paints: sunken dots in a triangle in the bottom-right corner, and a
 * whiter face while hovered.
 */
#include "controls/SizeGrip.h"

#include "ControlFixture.h"

namespace {

class SizeGripTest : public ControlTest {};

TEST_F(SizeGripTest, SixSunkenDotsInTheCorner) {
    SizeGrip g;
    ASSERT_TRUE(g.Create(&parent, CRect(0, 0, 20, 20), 6));
    g.RedrawWindow();
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j) {
            // Dots sit 4 pixels apart from 5 pixels in from the right and bottom edges, and i + j
            // <= 2 picks six of the nine places: (2,0) has a dot, (2,1) has none.
            const int x = 20 - 5 - 4 * i, y = 20 - 5 - 4 * j;
            // A dot's top-left pixel is darker by about 50 than the gap left of it.
            const int drop = qRed(At(g, x - 1, y)) - qRed(At(g, x, y));
            EXPECT_EQ(drop > 30, i + j <= 2) << i << "," << j << " drop " << drop;
        }
}

TEST_F(SizeGripTest, HoverWashesWhiter) {
    SizeGrip g;
    ASSERT_TRUE(g.Create(&parent, CRect(0, 0, 20, 20), 6));
    const QRgb plain = Painted(g, 5, 5);
    g.hover = 1;
    const QRgb hovered = Painted(g, 5, 5);
    EXPECT_GT(qRed(hovered), qRed(plain));
    EXPECT_GT(qGreen(hovered), qGreen(plain));
}

} // namespace
