/*
 * Tests the stop slider by creating it on the fixture's parent over a stop vector the test owns.
 * Each test drives it with simulated presses, moves and hovers, then reads back that vector, the
 * cursor shape and painted pixels. Kind 0 is the colour-stop slider, registered with
 * double-clicks; kind 1 is the opacity-stop slider. The selected marker's blink is advanced with
 * the test clock. A double-click's colour picker is driven through the modal hook, which TearDown
 * clears.
 */
#include "controls/GradSlider.h"

#include "controls/ColorBar.h"
#include "controls/ControlFixture.h"
#include "controls/ControlMessages.h"
#include "platform/ui/CDialog.h"


#include <vector>

namespace {

// A slider 160 x 16: markers at x = 5 + trunc(pos * 149), so 5, 79 and 154
// for the positions 0, 0.5 and 1.
class GradSliderTest : public ControlTest {
  protected:
    // The class style is registered before Create, so only kind 0 receives double-clicks. Id 1334
    // is what the picker's relayed notice must carry. The redraw lets pixel checks read a painted
    // window.
    void Make(int kind) {
        if (kind == 0) s.RegisterClass(CS_DBLCLKS, 0);
        ASSERT_TRUE(s.Create(&parent, CRect(10, 10, 170, 26), &stops, kind, 1334));
        s.RedrawWindow();
    }
    void SetUp() override {
        ControlTest::SetUp();
        // Hues 0 and 160 at full saturation paint the end markers red and blue in the marker test.
        stops = {Stop(0, {0, 240, 120}), Stop(1, {160, 240, 120})};
    }
    void TearDown() override {
        // The picker hook captures this fixture, so it must not outlive it.
        SetModalHook(nullptr);
        ControlTest::TearDown();
    }
    static GradStop Stop(float pos, HlsColor c, float opacity = 0) {
        GradStop g;
        g.pos = pos;
        g.colour = c;
        g.opacity = opacity;
        return g;
    }
    // Selection marks in stop order, so a case can compare them as one vector.
    std::vector<int> Selected() const {
        std::vector<int> out;
        for (const GradStop& g : stops)
            out.push_back(g.selected);
        return out;
    }
    Qt::CursorShape Cursor() { return s.widget()->cursor().shape(); }
    // A mouse move without buttons as the window system delivers it.
    void Hover(int x) {
        QtMouseEvent(s.widget(), QEvent::MouseMove, QPoint(x, 8), Qt::NoButton);
    }

    // The slider reads and edits this vector through the pointer given to Create, so it is
    // declared before `s` and outlives it.
    std::vector<GradStop> stops;
    GradSlider s;
};

// With markers at 5 and 154, a press within 4 pixels of a marker selects it. From 5 pixels away, a
// press appends a black, opaque stop at (x - 5) / 149 and selects only it.
TEST_F(GradSliderTest, APressSelectsAMarkerOrAddsAStopBetweenTheMargins) {
    Make(0);
    const struct {
        int x;
        size_t count;         // stops afterwards
        std::vector<int> sel; // selection marks afterwards
        float addedPos;       // position of an added stop
    } cases[] = {
        {154, 2, {0, 1}, 0},            // on the end marker
        {9, 2, {1, 0}, 0},              // 4 pixels from the first marker
        {10, 3, {0, 0, 1}, 5.0f / 149}, // 5 pixels away: a new stop
        {4, 2, {1, 0}, 0},              // in the left margin, but on the first marker
    };
    for (const auto& c : cases) {
        // Each case starts from the two end stops, because the previous case may have added or
        // selected one.
        stops = {Stop(0, {0, 240, 120}), Stop(1, {160, 240, 120})};
        UserMouse(s, QEvent::MouseButtonPress, c.x, 8);
        UserMouse(s, QEvent::MouseButtonRelease, c.x, 8);
        EXPECT_EQ(stops.size(), c.count) << c.x;
        EXPECT_EQ(Selected(), c.sel) << c.x;
        if (stops.size() == 3) {
            EXPECT_FLOAT_EQ(stops[2].pos, c.addedPos);
            EXPECT_FLOAT_EQ(stops[2].opacity, 1);
            EXPECT_EQ(stops[2].colour, (HlsColor{0, 0, 0}));
        }
    }

    // Markers moved inward leave the margins free: a press there adds nothing.
    for (int x : {0, 3, 156, 159}) {
        stops = {Stop(0.3f, {}), Stop(0.6f, {})};
        UserMouse(s, QEvent::MouseButtonPress, x, 8);
        UserMouse(s, QEvent::MouseButtonRelease, x, 8);
        EXPECT_EQ(stops.size(), 2u) << x;
        EXPECT_EQ(Selected(), (std::vector<int>{0, 0})) << x;
    }
    // The last free pixel before the right margin adds a stop at the end.
    UserMouse(s, QEvent::MouseButtonPress, 154, 8);
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_FLOAT_EQ(stops[2].pos, 1);
}

TEST_F(GradSliderTest, DraggingMovesTheSelectedStopWithinTheEnds) {
    Make(0);
    // Only click and drag notices are recorded, so the sequence below holds nothing else.
    parent.only = {WM_BUTTON_CLICK, WM_BUTTON_DRAG};
    // Out past an end the stop stays at it; leaving the slider ends the drag.
    UserMouse(s, QEvent::MouseButtonPress, 154, 8);
    UserMouse(s, QEvent::MouseMove, 300, 8);
    EXPECT_FLOAT_EQ(stops[1].pos, 1);
    UserMouse(s, QEvent::MouseButtonRelease, 300, 8);
    UserMouse(s, QEvent::MouseButtonPress, 154, 8);
    // (79 - 5) / 149 gives 74/149; the unselected stop 0 is not moved.
    UserMouse(s, QEvent::MouseMove, 79, 8);
    EXPECT_FLOAT_EQ(stops[1].pos, 74.0f / 149);
    EXPECT_FLOAT_EQ(stops[0].pos, 0);
    UserMouse(s, QEvent::MouseMove, -40, 8);
    EXPECT_FLOAT_EQ(stops[1].pos, 0);
    UserMouse(s, QEvent::MouseButtonRelease, -40, 8);
    // The editor hears each press and every move.
    const std::vector<UINT> want = {WM_BUTTON_DRAG, WM_BUTTON_CLICK, WM_BUTTON_DRAG,
                                    WM_BUTTON_DRAG, WM_BUTTON_CLICK, WM_BUTTON_DRAG, WM_BUTTON_DRAG};
    EXPECT_EQ(parent.messages(), want);
    // Without the button a move changes nothing.
    UserMouse(s, QEvent::MouseMove, 50, 8, Qt::NoButton);
    EXPECT_FLOAT_EQ(stops[1].pos, 0);
}

// The hover at 152 is within 4 pixels of the marker at 154, so it shows the arrow; 40 and 80 are
// far from both markers.
TEST_F(GradSliderTest, TheCursorIsTheHandAwayFromTheMarkers) {
    Make(0);
    Hover(80);
    EXPECT_EQ(Cursor(), Qt::PointingHandCursor);
    Hover(152);
    EXPECT_EQ(Cursor(), Qt::ArrowCursor);
    Hover(40);
    EXPECT_EQ(Cursor(), Qt::PointingHandCursor);
    PointerLeaves(s);
    EXPECT_EQ(Cursor(), Qt::ArrowCursor);
}

TEST_F(GradSliderTest, MarkersShowTheStopsAndTheSelectedOneBlinks) {
    // Stop 1 is selected before creation, so it blinks from the start. The added stop at 0.5 puts
    // a green marker at 5 + trunc(74.5) = 79.
    stops[1].selected = 1;
    stops.push_back(Stop(0.5f, {80, 240, 120}));
    Make(0);
    // Button face 240: edges darkened by 200 (100 while blinking).
    const QRgb face = qRgb(240, 240, 240), edge = qRgb(40, 40, 40), half = qRgb(140, 140, 140);
    EXPECT_EQ(At(s, 79, 10), qRgb(0, 255, 0)) << "the box holds the stop's colour";
    EXPECT_EQ(At(s, 5, 10), qRgb(255, 0, 0));
    EXPECT_EQ(At(s, 154, 10), qRgb(0, 0, 255));
    // The box around the marker at 79 spans x 74..84 and rows 5..15, so x 85 is already face.
    EXPECT_EQ(At(s, 74, 10), edge) << "the box's frame";
    EXPECT_EQ(At(s, 84, 15), edge);
    EXPECT_EQ(At(s, 79, 5), edge);
    EXPECT_EQ(At(s, 85, 10), face);
    // The arrowhead points up: 1 pixel at row 0, 9 at row 4.
    EXPECT_EQ(At(s, 79, 0), edge);
    EXPECT_EQ(At(s, 78, 0), face);
    EXPECT_EQ(At(s, 75, 4), edge);
    EXPECT_EQ(At(s, 83, 4), edge);
    EXPECT_EQ(At(s, 74, 4), face);

    // After 250 ms, phase 1 draws the selected stop's box (149 is its left edge) and its arrow tip
    // at half strength, 240 - 100 = 140. Another 250 ms restores the full edge.
    AdvanceTestClock(250);
    EXPECT_EQ(s.phase, 1);
    EXPECT_EQ(At(s, 149, 10), half) << "the selected stop at half strength";
    EXPECT_EQ(At(s, 154, 0), half);
    EXPECT_EQ(At(s, 74, 10), edge) << "the others as they were";
    AdvanceTestClock(250);
    EXPECT_EQ(At(s, 149, 10), edge);
}

// The grey is the opacity scaled to 255: 1 gives 255 and 0.5 gives 127.
TEST_F(GradSliderTest, OpacityMarkersPointDownWithTheirGrey) {
    stops = {Stop(0, {}, 1), Stop(1, {}, 0.5f)};
    Make(1);
    const QRgb face = qRgb(240, 240, 240), edge = qRgb(40, 40, 40);
    EXPECT_EQ(At(s, 5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(At(s, 154, 5), qRgb(127, 127, 127));
    EXPECT_EQ(At(s, 5, 0), edge);
    EXPECT_EQ(At(s, 5, 10), edge) << "the box ends at row 10";
    EXPECT_EQ(At(s, 5, 15), edge) << "the tip";
    EXPECT_EQ(At(s, 4, 15), face);
    // The arrow grows 2 pixels per row upward from the tip at row 15, so row 11 is 9 wide, x 1..9
    // around the marker at 5.
    EXPECT_EQ(At(s, 1, 11), edge) << "the widest row under the box";
}

TEST_F(GradSliderTest, ADoubleClickPicksTheColourOfTheSelectedStops) {
    // Kind 1 runs first on the still uncreated `s`, as an opacity slider with id 1333 and no
    // double-click style. Kind 0 then recreates it through Make.
    for (int kind : {1, 0}) {
        SCOPED_TRACE(kind);
        stops = {Stop(0, {0, 240, 120}), Stop(1, {160, 240, 120})};
        GradSlider& slider = s;
        if (kind == 1) {
            ASSERT_TRUE(slider.Create(&parent, CRect(10, 40, 170, 56), &stops, 1, 1333));
        } else {
            slider.DestroyWindow();
            Make(0);
        }
        int opened = 0;
        // The picker must be opened on the selected stop's colour with the slider as owner.
        // Setting hue 80 and pressing OK stands in for the user's choice.
        SetModalHook([&](CDialog& d) {
            ++opened;
            auto& picker = static_cast<ColorBar&>(d);
            EXPECT_EQ(picker.col, &stops[1].colour);
            EXPECT_EQ(picker.owner, &slider);
            picker.col->h = 80;
            picker.Update(ColorBar::kAll);
            picker.EndDialog(IDOK);
        });
        // Records only value-changed notices from here on, so the kind 1 run can expect none.
        parent.only = {WM_VALUE_CHANGED};
        parent.got.clear();
        UserMouse(slider, QEvent::MouseButtonPress, 154, 8);
        UserMouse(slider, QEvent::MouseButtonRelease, 154, 8);
        // The double-click follows a full press and release, as the window system delivers one;
        // the press selects stop 1.
        UserMouse(slider, QEvent::MouseButtonDblClick, 154, 8);
        UserMouse(slider, QEvent::MouseButtonRelease, 154, 8);
        EXPECT_EQ(opened, kind == 0 ? 1 : 0);
        EXPECT_FLOAT_EQ(stops[1].colour.h, kind == 0 ? 80 : 160);
        if (kind == 0) {
            // The picker's changes are relayed with the slider's id.
            ASSERT_FALSE(parent.got.empty());
            EXPECT_EQ(parent.got.back().wParam, 1334u);
        } else {
            EXPECT_TRUE(parent.got.empty());
        }
    }
}

} // namespace
