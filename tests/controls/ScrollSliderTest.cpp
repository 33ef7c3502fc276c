#include "controls/ScrollSlider.h"

#include "ControlFixture.h"

namespace {

class ScrollSliderTest : public ControlTest {};

TEST_F(ScrollSliderTest, KnobTwiceTheThicknessWithGripMarksAndStates) {
    ScrollSlider s;
    s.orient = 0;
    ASSERT_TRUE(s.Create(&parent, CRect(0, 0, 200, 16), 1001));
    // The default page leaves the shortest knob: 32 pixels, from x = 1 at
    // fraction 0 and from x = 169 at fraction 1.
    const QRgb track = Painted(s, 100, 8), knob = At(s, 25, 8);
    EXPECT_NE(knob, track);
    s.fx = 1;
    const QRgb left = Painted(s, 25, 8);
    EXPECT_EQ(left, At(s, 100, 8));
    EXPECT_NE(At(s, 169 + 24, 8), At(s, 100, 8));
    EXPECT_EQ(At(s, 169 + 24, 8), knob);

    // Grip marks 2 pixels wide from (32 - 10) / 2 into the knob, 4 apart,
    // in the middle third across: raised on their right column, sunk while pressed.
    s.fx = 0;
    for (int x : {12, 16, 20}) {
        s.pressed = 0;
        const QRgb up = Painted(s, x, 7);
        EXPECT_GT(qRed(up), qRed(At(s, x + 1, 7))) << x;
        EXPECT_EQ(At(s, x, 3), At(s, x + 2, 3)) << "outside the middle third";
        s.pressed = 1;
        EXPECT_LT(qRed(Painted(s, x, 7)), qRed(up)) << x;
    }
    s.pressed = 0;
    s.hover = 1;
    EXPECT_GT(qRed(Painted(s, 25, 8)), qRed(knob)) << "hovered knob is lighter";

    // A shorter page lengthens the knob.
    s.hover = 0;
    s.page = 100;
    const QRgb far = Painted(s, 95, 8);
    EXPECT_EQ(far, At(s, 25, 8));
    EXPECT_NE(far, At(s, 110, 8));
}

} // namespace
