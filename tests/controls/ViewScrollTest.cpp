/*
 * Tests the scroll bar of two arrow buttons around a slider track. It covers layout in either
 * orientation and after an empty creation, and SetRange widening to the position and disabling an
 * empty range. It also covers SetPos clamping, with the knob fraction counted from the maximum,
 * and arrow steps and knob drags that report WM_SCROLL_CHANGED to the parent or the owner. Changes
 * made from code post nothing.
 */
#include "controls/ViewScroll.h"

#include "ControlFixture.h"
#include "controls/ControlMessages.h"
#include "support/ReportRecorder.h"

#include <vector>

namespace {

class ViewScrollTest : public ControlTest {
  protected:
    void SetUp() override {
        ControlTest::SetUp();
        // Only scroll reports are recorded, so Changes() counts exactly those.
        parent.only = {WM_SCROLL_CHANGED};
    }
    // The part's rectangle in the bar's client area.
    static CRect Placed(const ViewScroll& bar, const Wnd& part) {
        CRect r;
        part.GetWindowRect(&r);
        bar.ScreenToClient(&r);
        return r;
    }
    // Returns the number of reports since the last call and clears them.
    int Changes() {
        const int n = static_cast<int>(parent.got.size());
        parent.got.clear();
        return n;
    }
};

TEST_F(ViewScrollTest, ArrowsAtBothEndsAndTheTrackBetween) {
    ViewScroll v, h, later;
    // The last argument picks vertical (1) or horizontal (0). The arrows take squares the bar's
    // thickness at both ends, so 16 by 200 leaves the track from 16 to 184.
    ASSERT_TRUE(v.Create(&parent, CRect(0, 0, 16, 200), 9, 1));
    EXPECT_EQ(Placed(v, v.btn1), CRect(0, 0, 16, 16));
    EXPECT_EQ(Placed(v, v.slider), CRect(0, 16, 16, 184));
    EXPECT_EQ(Placed(v, v.btn2), CRect(0, 184, 16, 200));
    EXPECT_EQ(v.btn1.param1, ArrBtn::kUp);
    EXPECT_EQ(v.btn2.param1, ArrBtn::kDown);
    EXPECT_EQ(v.slider.orient, 1);

    ASSERT_TRUE(h.Create(&parent, CRect(20, 0, 220, 16), 10, 0));
    EXPECT_EQ(Placed(h, h.btn1), CRect(0, 0, 16, 16));
    EXPECT_EQ(Placed(h, h.slider), CRect(16, 0, 184, 16));
    EXPECT_EQ(Placed(h, h.btn2), CRect(184, 0, 200, 16));
    EXPECT_EQ(h.btn1.param1, ArrBtn::kLeft);
    EXPECT_EQ(h.btn2.param1, ArrBtn::kRight);
    EXPECT_EQ(h.slider.orient, 0);

    // Created empty, placed at the first size.
    ASSERT_TRUE(later.Create(&parent, CRect(), 11, 1));
    EXPECT_TRUE(Placed(later, later.slider).IsRectEmpty());
    later.MoveWindow(0, 0, 20, 100);
    EXPECT_EQ(Placed(later, later.slider), CRect(0, 20, 20, 80));
    EXPECT_EQ(Placed(later, later.btn2), CRect(0, 80, 20, 100));
}

TEST_F(ViewScrollTest, SetRangeWidensToThePositionAndDisablesWhenEmpty) {
    ViewScroll bar;
    ASSERT_TRUE(bar.Create(&parent, CRect(0, 0, 16, 200), 9, 1));
    // The arguments are step, minimum and maximum.
    bar.SetRange(1, 0, 200);
    bar.SetPos(150);
    // A maximum of 100 below the position 150 is widened to 150, and the knob page becomes 150
    // too.
    bar.SetRange(10, 0, 100);
    EXPECT_EQ(bar.pos, 150);
    EXPECT_EQ(bar.rmin, 0);
    EXPECT_EQ(bar.rmax, 150);
    EXPECT_EQ(bar.slider.page, 150);
    EXPECT_EQ(bar.step, 10);

    // The same ends with another step change only the step.
    bar.slider.page = 7;
    // Ends equal to the current ones change only the step, so the page set by hand stays 7.
    bar.SetRange(25, 0, 150);
    EXPECT_EQ(bar.step, 25);
    EXPECT_EQ(bar.slider.page, 7);

    // An empty range disables the parts; a later one enables them again.
    bar.SetPos(0);
    // The empty range 0 to 0 disables the bar and all three parts.
    bar.SetRange(1, 0, 0);
    EXPECT_EQ(bar.enabled, 0);
    EXPECT_EQ(bar.slider.enabled, 0);
    EXPECT_EQ(bar.btn1.enabled, 0);
    EXPECT_EQ(bar.btn2.enabled, 0);
    bar.SetRange(1, -50, 50);
    EXPECT_EQ(bar.enabled, 1);
    EXPECT_EQ(bar.slider.enabled, 1);
    EXPECT_EQ(bar.btn1.enabled, 1);
    EXPECT_EQ(bar.btn2.enabled, 1);
    // Position 0 lies mid-way in -50 to 50, so the knob fraction is 0.5.
    EXPECT_FLOAT_EQ(bar.slider.fy, 0.5f) << "the knob follows the new range";

    // A reversed range is reported and changes nothing but the step.
    ReportRecorder reports;
    // A minimum above the maximum fails the check "_r2>=_r1". The old range stays as it was.
    bar.SetRange(3, 10, -10);
    EXPECT_EQ(reports.expressions(), std::vector<std::string>{"_r2>=_r1"});
    EXPECT_EQ(bar.rmin, -50);
    EXPECT_EQ(bar.rmax, 50);
    EXPECT_EQ(Changes(), 0) << "nothing set from code is reported";
}

TEST_F(ViewScrollTest, SetPosClampsAndPlacesTheKnobWithTheMaximumFirst) {
    ViewScroll bar;
    ASSERT_TRUE(bar.Create(&parent, CRect(0, 0, 16, 200), 9, 1));
    bar.SetRange(10, 0, 1000);
    const struct {
        int32_t in, pos;
        float f;
    } cases[] = {{1000, 1000, 0}, {0, 0, 1}, {250, 250, 0.75f}, {5000, 1000, 0}, {-9, 0, 1}};
    for (const auto& c : cases) {
        bar.SetPos(c.in);
        EXPECT_EQ(bar.pos, c.pos) << c.in;
        EXPECT_FLOAT_EQ(bar.slider.fy, c.f) << c.in;
        EXPECT_FLOAT_EQ(bar.slider.fx, c.f) << c.in;
    }
    // The knob (twice the bar's thickness here) is drawn where the fraction puts it.
    bar.SetPos(1000);
    const QRgb topWithKnob = At(bar.slider, 8, 10), bottomEmpty = At(bar.slider, 8, 160);
    bar.SetPos(0);
    EXPECT_NE(At(bar.slider, 8, 10), topWithKnob);
    EXPECT_NE(At(bar.slider, 8, 160), bottomEmpty);
}

TEST_F(ViewScrollTest, ArrowClicksStepClampAndReport) {
    ViewScroll bar;
    ASSERT_TRUE(bar.Create(&parent, CRect(0, 0, 200, 16), 9, 0));
    // On this horizontal bar, btn1 raises the position by 100: 0, 100, 200, then 250 clamped, and
    // 250 again, still reported. btn2 lowers it to 150.
    bar.SetRange(100, -250, 250);
    struct {
        ArrBtn* arrow;
        int32_t pos;
    } steps[] = {{&bar.btn1, 100}, {&bar.btn1, 200}, {&bar.btn1, 250}, {&bar.btn1, 250}, {&bar.btn2, 150}};
    for (const auto& s : steps) {
        UserMouse(*s.arrow, QEvent::MouseButtonPress, 5, 5);
        UserMouse(*s.arrow, QEvent::MouseButtonRelease, 5, 5);
        EXPECT_EQ(bar.pos, s.pos);
        EXPECT_EQ(Changes(), 1) << "reported, also at the maximum";
    }
    // With an owner the report goes there instead.
    RecordingWnd owner;
    owner.only = {WM_SCROLL_CHANGED};
    ASSERT_TRUE(owner.CreateEx(0, "", "", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    bar.SetOwner(&owner);
    UserMouse(bar.btn2, QEvent::MouseButtonPress, 5, 5);
    UserMouse(bar.btn2, QEvent::MouseButtonRelease, 5, 5);
    EXPECT_EQ(bar.pos, 50);
    EXPECT_EQ(Changes(), 0);
    EXPECT_EQ(owner.got.size(), 1u);
    // owner was declared after bar, so it is destroyed first. Clearing the owner here stops the
    // bar pointing at it.
    bar.SetOwner(nullptr);
}

TEST_F(ViewScrollTest, DraggingTheKnobMapsTheTrackOntoTheRange) {
    ViewScroll bar;
    ASSERT_TRUE(bar.Create(&parent, CRect(0, 0, 16, 216), 9, 1));
    // 216 less two 16-pixel arrows leaves a 184-pixel track, and the top of the track maps to the
    // maximum.
    bar.SetRange(10, 0, 1000);
    // The track is 184 pixels: a press at the top gives the maximum.
    UserMouse(bar.slider, QEvent::MouseButtonPress, 8, 0);
    EXPECT_EQ(bar.pos, 1000);
    EXPECT_EQ(Changes(), 1);
    UserMouse(bar.slider, QEvent::MouseMove, 8, 92);
    EXPECT_EQ(bar.pos, 497) << "92 of 183 pixels down: 1000 x (1 - 0.5027), truncated";
    UserMouse(bar.slider, QEvent::MouseMove, 8, 400);
    EXPECT_EQ(bar.pos, 0) << "beyond the bottom: the minimum";
    // The two moves after the press give two reports.
    EXPECT_EQ(Changes(), 2);
    UserMouse(bar.slider, QEvent::MouseButtonRelease, 8, 400);
}

TEST_F(ViewScrollTest, DisabledTrackShowsNoKnob) {
    ViewScroll bar;
    ASSERT_TRUE(bar.Create(&parent, CRect(0, 0, 16, 200), 9, 1));
    bar.SetRange(10, 0, 0);
    bar.slider.RedrawWindow();
    // Every pixel of the 168-pixel track matches the top-left one, so no knob is drawn.
    for (int y = 0; y < 168; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(At(bar.slider, x, y), At(bar.slider, x, 0)) << x << "," << y;
}

} // namespace
