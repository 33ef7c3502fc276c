/*
 * Tests the slider that spreads a value range over its usable width. It covers the step chosen for
 * a width, positions truncated to steps, and drags and arrow keys that post a command and then a
 * click to the parent. It also covers numbers typed against a test clock, the painted track and
 * pointer, caption formatting and the disabled look. The fixture makes a 210 by 30 owner-drawn
 * child of a recording parent and sets the range 0 to 100 before each test.
 */
#include "controls/Slider2.h"

#include "controls/ControlFixture.h"
#include "controls/ControlMessages.h"
#include "platform/RecordingWnd.h"
#include "platform/TestApp.h"
#include "platform/core/Clock.h"
#include "platform/core/SysColors.h"

#include <gtest/gtest.h>

namespace {

QRgb ToQRgb(COLORREF c) {
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

class Slider2Test : public testing::Test {
  protected:
    void SetUp() override {
        TestApp();
        // The test clock lets the typing cases control elapsed time with AdvanceTestClock.
        // TearDown switches back to the real clock.
        UseTestClock(10000);
        // Only the two messages a slider report consists of are recorded, so parent.got holds
        // nothing else.
        parent.only = {WM_COMMAND, WM_BUTTON_CLICK};
        ASSERT_TRUE(
            parent.CreateEx(0, "", "", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 400, 100), nullptr, 0));
        ASSERT_TRUE(s.Create("Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 210, 30),
                             &parent, 1205));
        s.SetRange(nullptr, "", 0, 100, nullptr);
    }
    void TearDown() override {
        // Drops any capture a drag left behind, so the next test starts with no captured window.
        ReleaseCapture();
        UseRealClock();
    }
    // A key typed while the slider has the keyboard.
    void Key(int qtKey) {
        // Qt::Key_0 to Qt::Key_9 share the character codes of '0' to '9', so digit keys carry
        // their digit as event text. Other keys carry empty text.
        const QString text = qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9 ? QString(QChar(qtKey)) : QString();
        ::Key(s, qtKey, text);
    }
    RecordingWnd parent;
    Slider2 s;
};

TEST_F(Slider2Test, StepFollowsRangeOverUsableWidth) {
    // The step grows once the width holds fewer pixels than values. Only the span counts, so 60
    // pixels over 0 to 100 and over -50 to 50 both give step 2.
    struct Case {
        int width, minimum, maximum, step;
    } cases[] = {
        {210, 0, 100, 1}, {110, 0, 100, 1},                                    // u = r still fits
        {60, 0, 100, 2},                                                       // ratio 2.0 exactly
        {40, 0, 100, 5},  {25, 0, 100, 10}, {60, -50, 50, 2}, {5, 0, 100, 10}, // too narrow
    };
    for (const Case& c : cases) {
        CRect r(0, 0, c.width, 20);
        // pos is set before SetRange to show that a new step leaves the stored position as it was.
        s.pos = 7;
        s.SetRange(&r, "", c.minimum, c.maximum, nullptr);
        EXPECT_EQ(s.step, c.step) << c.width;
        EXPECT_EQ(s.pos, 7) << "the position is kept";
        EXPECT_EQ(s.rangeset, 1);
    }
    // A null rectangle measures the window and takes the caption.
    s.SetRange(nullptr, "Opacity: %d%%", 0, 1000, nullptr);
    // A range of 1000 over the 210-pixel window gives step 5.
    EXPECT_EQ(s.step, 5);
    EXPECT_EQ(s.GetWindowText(), "Opacity: %d%%");
}

TEST_F(Slider2Test, SetPosTruncatesToStepsAndReportsNothing) {
    CRect narrow(0, 0, 60, 20);
    s.SetRange(&narrow, "", 10, 110, nullptr); // step 2
    // 15 is stored as the step index (15 - 10) / 2 = 2, truncated. GetValue turns it back into 10
    // + 2 * 2 = 14.
    s.SetPos(15);
    EXPECT_EQ(s.pos, 2);
    EXPECT_EQ(s.GetValue(), 14);
    // Posted messages are pumped first, so an empty record means SetPos posted nothing.
    PumpMessages();
    EXPECT_TRUE(parent.got.empty());
}

TEST_F(Slider2Test, DragReportsEveryMoveAndClampsAtTheEnds) {
    // With step 1 over 0 to 100, pos is the value itself. The press takes the capture and moves
    // nothing.
    UserMouse(s, QEvent::MouseButtonPress, 100, 5);
    EXPECT_EQ(s.pos, 0) << "a press does not change the value";
    EXPECT_TRUE(parent.got.empty());
    EXPECT_EQ(GetCapture(), &s);
    struct Case {
        int x, pos;
    } moves[] = {{105, 50}, {105, 50}, {-40, 0}, {500, 100}, {57, 26}};
    for (const Case& m : moves) {
        UserMouse(s, QEvent::MouseMove, m.x, 5);
        EXPECT_EQ(s.pos, m.pos) << m.x;
        // Every move posts exactly two messages, in this order. First comes WM_COMMAND with the
        // control id and the slider as lParam, then WM_BUTTON_CLICK with the id.
        ASSERT_EQ(parent.got.size(), 2u) << "posted also when unchanged";
        EXPECT_EQ(parent.got[0].msg, UINT(WM_COMMAND));
        EXPECT_EQ(parent.got[0].wParam, 1205u);
        EXPECT_EQ(parent.got[0].lParam, reinterpret_cast<LPARAM>(&s));
        EXPECT_EQ(parent.got[1].msg, WM_BUTTON_CLICK);
        EXPECT_EQ(parent.got[1].wParam, 1205u);
        parent.got.clear();
    }
    UserMouse(s, QEvent::MouseButtonRelease, 57, 5);
    EXPECT_EQ(GetCapture(), nullptr);
    // With no button held and the capture released, this move is ignored.
    UserMouse(s, QEvent::MouseMove, 150, 5, Qt::NoButton);
    EXPECT_EQ(s.pos, 26) << "moves after the release do nothing";
    EXPECT_TRUE(parent.got.empty());
}

TEST_F(Slider2Test, KeysReportEachChangeAsADragDoes) {
    // Whether the key posted what a drag posts: the command, then the click.
    const auto reported = [this] {
        PumpMessages();
        const bool both = parent.got.size() == 2 && parent.got[0].msg == UINT(WM_COMMAND) &&
                          parent.got[0].wParam == 1205u &&
                          parent.got[0].lParam == reinterpret_cast<LPARAM>(&s) &&
                          parent.got[1].msg == WM_BUTTON_CLICK && parent.got[1].wParam == 1205u;
        const bool any = !parent.got.empty();
        parent.got.clear();
        EXPECT_TRUE(both || !any) << "a report is the command and the click";
        return both;
    };
    struct Step {
        int key;
        int pos;
        bool reported;
    } steps[] = {
        {Qt::Key_Left, 0, false}, // stays at 0
        {Qt::Key_Right, 1, true},
        {Qt::Key_Left, 0, true},
        {Qt::Key_Up, 0, false}, // other keys change nothing
    };
    for (const Step& k : steps) {
        Key(k.key);
        EXPECT_EQ(s.pos, k.pos) << k.key;
        EXPECT_EQ(reported(), k.reported) << k.key;
    }
    // SetPos posts nothing, so any report here could only come from the Right key.
    s.SetPos(100);
    Key(Qt::Key_Right);
    EXPECT_EQ(s.pos, 100) << "stops at the last position";
    EXPECT_FALSE(reported());

    // Typing 1, 2, 0 within two seconds: 1, 12, then 120 > 100 starts over.
    // A number the slider shows already moves nothing and reports nothing.
    struct Case {
        // wait is the clock advance before each key. Under 2000 ms the digit extends the typed
        // number; at 2000 ms it starts a new one. After 1999 ms, '0' would make 120, over 100, so
        // the number restarts at 0. After 2000 ms, '7' starts over as 7, already shown, so nothing
        // is reported.
        uint32_t wait;
        char key;
        int pos;
        bool reported;
    } typing[] = {{0, '1', 1, true},     {500, '2', 12, true}, {1999, '0', 0, true}, {100, '7', 7, true},
                  {2000, '7', 7, false}, {2000, '4', 4, true}, {10, '5', 45, true}};
    for (const Case& c : typing) {
        AdvanceTestClock(c.wait);
        // Adding the digit to Qt::Key_0 gives that digit's Qt key.
        Key(Qt::Key_0 + (c.key - '0'));
        EXPECT_EQ(s.pos, c.pos) << c.key;
        EXPECT_EQ(reported(), c.reported) << c.key;
    }
}

TEST_F(Slider2Test, DigitBelowTheMinimumIsRememberedNotShown) {
    s.SetRange(nullptr, "", 20, 100, nullptr);
    s.SetPos(50);
    // In the range 20 to 100, a lone 3 lies below the minimum, so the value stays 50 while typed
    // keeps 3. The next digit makes 35, inside the range.
    Key(Qt::Key_3);
    EXPECT_EQ(s.GetValue(), 50);
    EXPECT_EQ(s.typed, 3);
    Key(Qt::Key_5);
    EXPECT_EQ(s.GetValue(), 35);
}

TEST_F(Slider2Test, PaintsTrackAndPointer) {
    // img is a reference to the slider's backing image, so it is read again after each redraw
    // below.
    const QImage& img = s.backing();
    const int h = 30;
    const QRgb ink = ToQRgb(GetSysColor(COLOR_BTNTEXT)), face = ToQRgb(GetSysColor(COLOR_BTNFACE));
    ASSERT_NE(ink, face);
    // The track runs from column 5 to column 204; the pointer's tip, alone on
    // its row, stands at the value's share of it.
    struct {
        int pos, tip;
    } tips[] = {{0, 5}, {40, 84}, {50, 104}, {99, 202}, {100, 204}};
    for (const auto& t : tips) {
        s.SetPos(t.pos);
        s.RedrawWindow();
        std::vector<int> inked;
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, h - 6) == ink) inked.push_back(x);
        EXPECT_EQ(inked, std::vector<int>{t.tip}) << t.pos;
    }
    s.SetPos(40);
    s.RedrawWindow();
    const int x = 84;
    EXPECT_EQ(img.pixel(x, h - 6), ink) << "tip";
    // The pointer is a hollow triangle whose base runs from 4 left of the tip to 4 right of it, on
    // the bottom row.
    EXPECT_EQ(img.pixel(x - 4, h - 1), ink) << "base";
    EXPECT_EQ(img.pixel(x + 4, h - 1), ink);
    EXPECT_EQ(img.pixel(x, h - 2), face) << "the pointer is hollow";
    EXPECT_EQ(img.pixel(150, h - 7), ink) << "track";
    EXPECT_EQ(img.pixel(5, h - 9), ink) << "left end";
    EXPECT_EQ(img.pixel(204, h - 10), ink) << "right end";
    EXPECT_EQ(img.pixel(150, 3), face);
}

// Caption fills in the value only when the text holds %d, turning %% into % in the same pass.
// Other conversions such as %s stay as written.
TEST(Slider2Caption, FormatsOnlyTheValueAndPercent) {
    struct Case {
        const char* text;
        int value;
        const char* want;
    } cases[] = {
        {"Opacity Stop: %d%%", 40, "Opacity Stop: 40%"},
        {"Shift Colors: %d%%", -5, "Shift Colors: -5%"},
        {"Angle", 3, "Angle"},
        {"50%% %s %d", 1, "50% %s 1"}, // no other conversion is read
        {"100%%", 9, "100%%"},         // without %d the text stands
    };
    for (const Case& c : cases)
        EXPECT_EQ(Slider2::Caption(c.text, c.value), c.want) << c.text;
}

TEST_F(Slider2Test, DisabledDrawsDottedInGreyText) {
    s.EnableWindow(FALSE);
    s.RedrawWindow();
    const QImage& img = s.backing();
    const QRgb grey = ToQRgb(GetSysColor(COLOR_GRAYTEXT)), face = ToQRgb(GetSysColor(COLOR_BTNFACE));
    int inked = 0, gaps = 0;
    for (int x = 20; x < 180; ++x) {
        // Row 30 - 7 is the track row, h - 7 in the paint test. Disabled, it alternates grey-text
        // dots with face pixels and has no button-text pixel.
        const QRgb p = img.pixel(x, 30 - 7);
        inked += p == grey;
        gaps += p == face;
        EXPECT_NE(p, ToQRgb(GetSysColor(COLOR_BTNTEXT))) << x;
    }
    EXPECT_GT(inked, 40) << "the track in grey dots";
    EXPECT_GT(gaps, 40);
}

} // namespace
