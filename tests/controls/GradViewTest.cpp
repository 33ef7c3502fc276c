#include "controls/GradView.h"

#include "controls/ControlFixture.h"
#include "graphics/GradDef.h"

namespace {

TEST_F(ControlTest, GradViewDrawsTheGradientAcrossItsWidthOverACheckerboard) {
    GradDef gd;
    GradView v;
    v.gd = &gd;
    ASSERT_TRUE(v.Create(&parent, CRect(0, 0, 100, 20), 1335));

    // Transparent: the checkerboard of 5-pixel squares from (1, 1) shows.
    AddGradientStop(gd, 0, 0, {0, 240, 120});
    AddGradientStop(gd, 1, 0, {0, 240, 120});
    v.RedrawWindow();
    EXPECT_EQ(gd.rct, CRect(1, 1, 99, 19));
    EXPECT_EQ(gd.p1, CPoint(0, 10));
    EXPECT_EQ(gd.p2, CPoint(100, 10));
    const QRgb light = qRgb(0xE6, 0xE6, 0xE6), dark = qRgb(0x80, 0x80, 0x80);
    EXPECT_EQ(At(v, 2, 2), light);
    EXPECT_EQ(At(v, 6, 2), dark);
    EXPECT_EQ(At(v, 2, 6), dark);
    EXPECT_EQ(At(v, 97, 7), light);

    // Opaque red over it, inside a frame darkened by 100 on the button face
    // 240 and a frame brightened by 100 just inside.
    gd.opacs[0].opacity = gd.opacs[1].opacity = 1;
    v.RedrawWindow();
    EXPECT_EQ(At(v, 50, 10), qRgb(255, 0, 0));
    EXPECT_EQ(At(v, 97, 17), qRgb(255, 0, 0));
    for (const CPoint p : {CPoint(50, 0), CPoint(0, 10), CPoint(99, 10), CPoint(50, 19)})
        EXPECT_EQ(At(v, p.x, p.y), qRgb(140, 140, 140)) << p.x << "," << p.y;
    for (const CPoint p : {CPoint(50, 1), CPoint(1, 10), CPoint(98, 10), CPoint(50, 18)})
        EXPECT_EQ(At(v, p.x, p.y), qRgb(255, 100, 100)) << p.x << "," << p.y;
}

} // namespace
