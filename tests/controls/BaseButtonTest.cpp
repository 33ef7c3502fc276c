/*
 * Tests BaseButton's mouse handling, auto-repeat, enable state, forced highlight and background
 * copy through Probe, a subclass whose paint shows its state as one colour. The fixture puts a 31
 * x 21 Probe with id 77 on a RecordingWnd that keeps only the button notifications, and runs a
 * test clock from 0 so timer ticks can be stepped. Each test feeds mouse input with UserMouse,
 * drains what the parent got with Posted, and reads the painted state from one backing pixel.
 */
#include "controls/BaseButton.h"

#include "controls/ControlMessages.h"
#include "platform/RecordingWnd.h"
#include "platform/TestApp.h"
#include "platform/core/Clock.h"
#include "platform/ui/ImageDC.h"
#include "support/ReportRecorder.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Paints its state as a colour and counts the operations it receives.
class Probe : public BaseButton {
  public:
    std::vector<std::pair<int, int>> drags;
    int leaves = 0, moves = 0, downs = 0;

    void Draw(CDC* dc, const CRect& r) override {
        // Pressed wins over hovered: a control drawn both pressed and hovered paints red, hovered
        // alone green, neither blue.
        dc->FillSolidRect(r, pressedDrawn ? RGB(255, 0, 0) : hoverDrawn ? RGB(0, 255, 0) : RGB(0, 0, 255));
    }
    // Each override counts its call and returns 1, so a test can tell whether the base class
    // passed an event on to it.
    int OnMouseLeave() override { return ++leaves, 1; }
    int OnMouseMove(WPARAM, int, int) override { return ++moves, 1; }
    int OnLButtonDown(WPARAM, int, int) override { return ++downs, 1; }
    void OnDrag(int dx, int dy) override { drags.emplace_back(dx, dy); }
};

class BaseButtonTest : public testing::Test {
  protected:
    void SetUp() override {
        TestApp();
        UseTestClock(0);
        // Only these messages are recorded; anything else the button sends the parent is dropped,
        // so the expected lists hold just these kinds.
        parent.only = {WM_BUTTON_CLICK, WM_BUTTON_DRAG, WM_BUTTON_HOVER, WM_BUTTON_UP, WM_BUTTON_RDOWN,
                       WM_BUTTON_DBLCLK, WM_VALUE_CHANGED};
        ASSERT_TRUE(parent.CreateEx(0, "", "", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
        ASSERT_TRUE(b.Create(&parent, CRect(10, 10, 41, 31), 77));
    }
    void TearDown() override {
        // Capture and the test clock are shared process state, so both are reset here even when a
        // test fails while the button is held.
        ReleaseCapture();
        UseRealClock();
    }
    // Returns what arrived since the last call and clears it, so each check sees only the messages
    // caused by the input just before it.
    std::vector<UINT> Posted() {
        std::vector<UINT> m = parent.messages();
        parent.got.clear();
        return m;
    }
    QRgb Colour() { return b.backing().pixel(5, 5); }

    RecordingWnd parent;
    Probe b;
};

TEST_F(BaseButtonTest, PressDragAndRelease) {
    UserMouse(b, QEvent::MouseMove, 5, 5, Qt::NoButton);
    EXPECT_EQ(Posted(), std::vector<UINT>{WM_BUTTON_HOVER});
    EXPECT_EQ(b.hover, 1);
    EXPECT_EQ(Colour(), 0xFF00FF00u) << "hovered";

    UserMouse(b, QEvent::MouseButtonPress, 5, 5);
    EXPECT_EQ(Posted(), (std::vector<UINT>{WM_BUTTON_DRAG, WM_BUTTON_CLICK}));
    EXPECT_EQ(GetCapture(), &b);
    EXPECT_EQ(Colour(), 0xFFFF0000u) << "pressed";

    // A move without cursor movement: a drag of 0, no OnDrag.
    UserMouse(b, QEvent::MouseMove, 5, 5);
    // The move posts two messages and only the second, a WM_BUTTON_DRAG, is checked; its lParam 0
    // means no movement from the press point.
    ASSERT_EQ(parent.got.size(), 2u);
    EXPECT_EQ(parent.got[1].msg, WM_BUTTON_DRAG);
    EXPECT_EQ(parent.got[1].lParam, 0);
    EXPECT_TRUE(b.drags.empty());
    parent.got.clear();

    // Moving outside the control: signed deltas, fractions clamped.
    UserMouse(b, QEvent::MouseMove, 2, 40);
    ASSERT_EQ(parent.got.size(), 2u);
    EXPECT_EQ(parent.got[1].lParam, MAKELONG(-3, 35));
    EXPECT_EQ(b.drags, (std::vector<std::pair<int, int>>{{-3, 35}}));
    EXPECT_FLOAT_EQ(b.fx, 2.0f / 30);
    EXPECT_FLOAT_EQ(b.fy, 1);
    parent.got.clear();

    UserMouse(b, QEvent::MouseButtonRelease, 2, 40);
    EXPECT_EQ(Posted(), std::vector<UINT>{WM_BUTTON_UP});
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(b.captured, 0);

    // A release without a captured press posts nothing.
    UserMouse(b, QEvent::MouseButtonRelease, 5, 5);
    EXPECT_TRUE(Posted().empty());
}

// With 100 ms per tick, a held button clicks nothing for the first second, clicks once per tick
// from tick 11 to tick 99, then kills its timer.
TEST_F(BaseButtonTest, AutoRepeatClicksFromTick11To99) {
    b.autorepeat = 1;
    UserMouse(b, QEvent::MouseButtonPress, 5, 5);
    Posted();
    const auto clicks = [&] {
        int n = 0;
        for (UINT m : Posted())
            n += m == WM_BUTTON_CLICK;
        return n;
    };
    AdvanceTestClock(1000);
    EXPECT_EQ(clicks(), 0) << "nothing for the first second";
    AdvanceTestClock(100);
    EXPECT_EQ(clicks(), 1) << "tick 11";
    // 8800 ms covers ticks 12 through 99, which is 88 clicks.
    AdvanceTestClock(8800);
    EXPECT_EQ(clicks(), 88) << "ticks 12 to 99";
    AdvanceTestClock(5000);
    EXPECT_EQ(clicks(), 0) << "still held: no more";
    EXPECT_EQ(b.rtimer, 0u) << "killed at tick 101";

    // The leave stops the timer too.
    UserMouse(b, QEvent::MouseButtonRelease, 5, 5);
    UserMouse(b, QEvent::MouseButtonPress, 5, 5);
    // x = 60 is outside the 31-pixel-wide control, so the move ends the press and no repeat click
    // follows.
    UserMouse(b, QEvent::MouseMove, 60, 5); // off the button, still held
    AdvanceTestClock(2000);
    EXPECT_EQ(clicks(), 1) << "the press only";
    EXPECT_EQ(b.pressed, 0);
}

TEST_F(BaseButtonTest, DisabledControlPostsNothingButPaintsAndRelays) {
    UserMouse(b, QEvent::MouseButtonPress, 5, 5);
    Posted();
    b.Enable(0);
    EXPECT_EQ(GetCapture(), nullptr) << "disabling releases the capture";
    EXPECT_EQ(b.pressed, 0);
    // The counters are saved after the press so the check below counts only the input that arrives
    // while disabled.
    const int downs = b.downs, moves = b.moves;
    const std::pair<QEvent::Type, Qt::MouseButton> input[] = {
        {QEvent::MouseMove, Qt::NoButton},           {QEvent::MouseButtonPress, Qt::LeftButton},
        {QEvent::MouseButtonRelease, Qt::LeftButton}, {QEvent::MouseButtonPress, Qt::RightButton},
        {QEvent::MouseButtonDblClick, Qt::LeftButton}};
    // A disabled control posts none of these and does not pass them to the Probe's handlers, yet
    // it is still painted.
    for (const auto& [type, button] : input)
        UserMouse(b, type, 5, 5, button);
    EXPECT_TRUE(Posted().empty());
    EXPECT_EQ(b.downs, downs);
    EXPECT_EQ(b.moves, moves);
    EXPECT_EQ(Colour(), 0xFF0000FFu) << "still paints";

    // A value change sent to the button is passed on to the parent with the button's id, 77, as
    // wParam, even while disabled.
    b.SendMessage(WM_VALUE_CHANGED);
    PumpMessages();
    ASSERT_EQ(parent.got.size(), 1u);
    EXPECT_EQ(parent.got[0].msg, WM_VALUE_CHANGED);
    EXPECT_EQ(parent.got[0].wParam, 77u);
}

TEST_F(BaseButtonTest, ForcedHighlightPaintsHoveredAndPressed) {
    // forced = 1 paints the pressed colour and marks the button as drawn hovered; forced = -1
    // paints the plain colour.
    b.forced = 1;
    b.RedrawWindow();
    EXPECT_EQ(Colour(), 0xFFFF0000u);
    EXPECT_EQ(b.hoverDrawn, 1);
    b.forced = -1;
    b.RedrawWindow();
    EXPECT_EQ(Colour(), 0xFF0000FFu);
}

TEST_F(BaseButtonTest, RightPressAndIconWithoutName) {
    UserMouse(b, QEvent::MouseButtonPress, 5, 5, Qt::RightButton);
    EXPECT_EQ(Posted(), std::vector<UINT>{WM_BUTTON_RDOWN});
    b.icon.Create(2, 2, 0xFFFFFFFF);
    b.showicon = 0;
    // With no name, LoadIcon returns 1 and keeps the 2 x 2 icon already held, leaving showicon at
    // 0.
    EXPECT_EQ(b.LoadIcon(nullptr), 1);
    EXPECT_EQ(b.icon.w, 2);
    EXPECT_EQ(b.showicon, 0);

    // Without a background image the copy is reported and nothing drawn.
    ReportRecorder reports;
    SImage dst;
    dst.Create(4, 4, 0xFF123456);
    EXPECT_EQ(b.DrawBackground(dst), 1);
    EXPECT_EQ(reports.expressions(), std::vector<std::string>{"bsi!=NULL"});
    // With one, the part under the control lands at (0, 0).
    SImage back;
    back.Create(200, 100);
    // The control's top-left is at (10, 10) in its parent, so the background pixel at index 10 *
    // 200 + 10 should land at dst(0, 0).
    back.buf[10 * 200 + 10] = 0xFFABCDEF;
    b.bsi = &back;
    b.DrawBackground(dst);
    EXPECT_EQ(dst.buf[0], 0xFFABCDEFu);
}

} // namespace
