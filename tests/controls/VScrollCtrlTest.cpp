/*
 * Tests the vertical scroll control. Arrow clicks step its fraction within 0 to 1, using its own
 * step or an outside one, and a press on the knob track sets the fraction. Each change posts
 * WM_SCROLL_CHANGED to the owner when one is set, otherwise to the parent.
 */
#include "controls/VScrollCtrl.h"

#include "ControlFixture.h"
#include "controls/ControlMessages.h"

namespace {

class VScrollCtrlTest : public ControlTest {
  protected:
    // A press and a release on an arrow make one click.
    void Click(Wnd& arrow) {
        UserMouse(arrow, QEvent::MouseButtonPress, 3, 3);
        UserMouse(arrow, QEvent::MouseButtonRelease, 3, 3);
    }
};

TEST_F(VScrollCtrlTest, ArrowsStepTheFractionWithinZeroToOne) {
    parent.only = {WM_SCROLL_CHANGED};
    VScrollCtrl bar;
    ASSERT_TRUE(bar.Create(&parent, CRect(0, 0, 20, 120), 1339));
    bar.step = 0.1f;
    for (int i = 0; i < 10; ++i)
        Click(bar.btn2);
    EXPECT_FLOAT_EQ(bar.pos, 1);
    Click(bar.btn2);
    EXPECT_EQ(bar.pos, 1.0f) << "stays at the bottom";
    EXPECT_EQ(bar.slider.fy, 1.0f);
    // Eleven clicks give eleven reports, the last one even though pos stayed at 1.
    EXPECT_EQ(parent.got.size(), 11u);

    // An outside step wins over the own one.
    float outside = 0.75f;
    // pstep points at a float the caller keeps. From 1, one up-click of 0.75 gives 0.25, and the
    // next clamps at 0.
    bar.pstep = &outside;
    Click(bar.btn1);
    EXPECT_FLOAT_EQ(bar.pos, 0.25f);
    Click(bar.btn1);
    EXPECT_EQ(bar.pos, 0.0f);
    EXPECT_EQ(bar.slider.fx, 0.0f);
}

TEST_F(VScrollCtrlTest, DragTakesTheKnobFractionAndReportsToTheOwner) {
    parent.only = {WM_SCROLL_CHANGED};
    RecordingWnd owner;
    owner.only = {WM_SCROLL_CHANGED};
    ASSERT_TRUE(owner.CreateEx(0, "", "", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    VScrollCtrl bar;
    ASSERT_TRUE(bar.Create(&parent, CRect(0, 0, 20, 141), 1339));
    bar.SetOwner(&owner);
    // The track runs from 20 to 121: 101 pixels.
    UserMouse(bar.slider, QEvent::MouseButtonPress, 5, 25);
    UserMouse(bar.slider, QEvent::MouseButtonRelease, 5, 25);
    EXPECT_FLOAT_EQ(bar.pos, 0.25f);
    // With an owner set, the owner gets the single report and the parent gets none.
    EXPECT_EQ(owner.got.size(), 1u);
    EXPECT_TRUE(parent.got.empty());
}

} // namespace
