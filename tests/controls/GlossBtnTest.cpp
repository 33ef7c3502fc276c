/*
 * Tests a gloss shape editor. Four points in a -1000..1000 square appear as handles on a 200 x 100
 * pixel map and are dragged with the mouse. When the legs cross, the two inner points swap places.
 * The result is painted as a faded gloss over a grey area. SetUp creates the control with id 55 at
 * 209 x 109 and calls SetShape(nullptr) for the starting shape. The parent keeps only
 * WM_VALUE_CHANGED, and Changes checks that each post carries 55. Drag presses and moves without
 * releasing, so the moves that follow continue the same drag.
 */
#include "controls/GlossBtn.h"

#include "controls/ControlMessages.h"
#include "graphics/FtLib.h"
#include "platform/RecordingWnd.h"
#include "platform/TestApp.h"
#include "platform/core/SysColors.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// On a control 209 x 109 pixels the handle mapping spans 200 x 100 pixels.
class GlossBtnTest : public testing::Test {
  protected:
    void SetUp() override {
        TestApp();
        ASSERT_EQ(FtLib::InitLibrary(), 0); // the outline engine draws the preview
        parent.only = {WM_VALUE_CHANGED};
        ASSERT_TRUE(
            parent.CreateEx(0, "", "", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
        ASSERT_TRUE(g.Create(&parent, CRect(10, 10, 219, 119), 55));
        g.SetShape(nullptr);
    }
    void TearDown() override { ReleaseCapture(); }
    void Drag(int x0, int y0, int x1, int y1) {
        UserMouse(g, QEvent::MouseButtonPress, x0, y0);
        UserMouse(g, QEvent::MouseMove, x1, y1);
    }
    size_t Changes() {
        size_t n = 0;
        for (const auto& e : parent.got)
            n += e.wParam == 55u;
        const size_t all = parent.got.size();
        parent.got.clear();
        EXPECT_EQ(n, all) << "each with the control's id";
        return n;
    }
    QRgb Pixel(int x, int y) { return g.backing().pixel(x, y); }

    RecordingWnd parent;
    GlossBtn g;
};

TEST_F(GlossBtnTest, PointsAndHandlesMapOntoEachOther) {
    // A handle lies at x = 4 + (X + 1000) / 10 and y = 4 + (Y + 1000) / 20. So (4, 79) is the
    // point (-1000, 500) and (54, 29) is (-500, -500).
    const CPoint want[4] = {{4, 79}, {54, 29}, {154, 29}, {204, 79}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(g.handles[i], want[i]) << i;

    const float corners[12] = {-1000, -1000, 0, 0, 0, 0, 1000, 1000, 0, 250, -250, 0};
    g.swapped = 1;
    // SetShape places the points from the 12 floats, three per point, and clears swapped. Point
    // (250, -250) maps to x 4 + 125 = 129 and y 4 + 37.5 = 41.5, drawn at 42.
    g.SetShape(corners);
    EXPECT_EQ(g.swapped, 0u);
    const CPoint placed[4] = {{4, 4}, {104, 54}, {204, 104}, {129, 42}}; // 41.5 rounds up
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(g.handles[i], placed[i]) << i;
    EXPECT_EQ(g.points[3], (Vec3{250, -250, 0}));
}

TEST_F(GlossBtnTest, APressPicksAHandleWithinFourPixels) {
    struct Case {
        int x, y;
        int picked;
    } cases[] = {
        {54, 29, 1},  {58, 33, 1},  {50, 25, 1},  {59, 29, -1},
        {54, 24, -1}, {49, 34, -1}, {208, 83, 3}, {100, 60, -1},
    };
    // A press picks a handle when it is at most 4 pixels away on each axis: (58, 33) is 4 off on
    // both and is picked, (59, 29) is 5 off and is not. (208, 83) picks handle 3 at (204, 79).
    for (const Case& c : cases) {
        UserMouse(g, QEvent::MouseButtonPress, c.x, c.y);
        EXPECT_EQ(g.picked, c.picked) << c.x << "," << c.y;
        UserMouse(g, QEvent::MouseButtonRelease, c.x, c.y);
    }
}

TEST_F(GlossBtnTest, EndHandlesMoveTogetherAlongTheSides) {
    // The end handles move only up and down, and both follow together. y 20 maps to Y = 16 * 20 -
    // 1000 = -680.
    Drag(4, 79, 30, 20);
    EXPECT_EQ(g.handles[0], CPoint(4, 20));
    EXPECT_EQ(g.handles[3], CPoint(204, 20));
    EXPECT_EQ(g.points[0], (Vec3{-1000, -680, 0}));
    EXPECT_EQ(g.points[3], (Vec3{1000, -680, 0}));
    EXPECT_EQ(Changes(), 1u);
    UserMouse(g, QEvent::MouseMove, 30, -50);
    EXPECT_EQ(g.points[0].y, -1000) << "stops at the top";
    UserMouse(g, QEvent::MouseMove, 300, 500);
    // The handles stop at the mapping's bottom row, 104, which is Y 1000, and the end handles stay
    // on their sides whatever x the cursor has.
    EXPECT_EQ(g.handles[0], CPoint(4, 104)) << "stops at the bottom, pinned to the left";
    EXPECT_EQ(g.handles[3], CPoint(204, 104));
    EXPECT_EQ(g.points[3], (Vec3{1000, 1000, 0}));
    EXPECT_EQ(Changes(), 2u);
    UserMouse(g, QEvent::MouseButtonRelease, 300, 500);

    // An inner handle keeps one pixel more from the sides.
    Drag(54, 29, -20, 200);
    // An inner handle stops at x 5, not 4: (5 - 4) * 10 - 1000 = -990.
    EXPECT_EQ(g.handles[1], CPoint(5, 104));
    EXPECT_EQ(g.points[1], (Vec3{-990, 1000, 0}));
    UserMouse(g, QEvent::MouseMove, 400, 0);
    EXPECT_EQ(g.handles[1], CPoint(203, 4));
    EXPECT_EQ(g.handles[0], CPoint(4, 104)) << "the ends stay";
}

TEST_F(GlossBtnTest, CrossingLegsSwapTheInnerPointsAndBack) {
    // Handle 1 moves to (180, 29), which is X 760, so the first leg now crosses the last. The
    // points swap: slot 1 takes the old (500, -500) and slot 2 takes the dragged point.
    Drag(54, 29, 180, 29); // the first leg now crosses the last
    EXPECT_EQ(g.handles[1], CPoint(180, 29)) << "the handle stays under the cursor";
    EXPECT_EQ(g.swapped, 1u);
    EXPECT_EQ(g.points[1], (Vec3{500, -500, 0}));
    EXPECT_EQ(g.points[2], (Vec3{760, -500, 0}));
    // At (170, 35), slot 2 becomes X 660 and Y 31 * 20 - 1000 = -380.
    UserMouse(g, QEvent::MouseMove, 170, 35); // still crossed: the swap holds
    EXPECT_EQ(g.swapped, 1u);
    EXPECT_EQ(g.points[1], (Vec3{500, -500, 0}));
    EXPECT_EQ(g.points[2], (Vec3{660, -380, 0}));
    UserMouse(g, QEvent::MouseMove, 54, 29);
    EXPECT_EQ(g.swapped, 0u);
    EXPECT_EQ(g.points[1], (Vec3{-500, -500, 0}));
    EXPECT_EQ(g.points[2], (Vec3{500, -500, 0}));
    // Three moves, three posts, whether or not a swap happened.
    EXPECT_EQ(Changes(), 3u);
}

TEST_F(GlossBtnTest, ParallelLegsNeverSwap) {
    const float flat[12] = {-1000, 0, 0, 500, 0, 0, -500, 0, 0, 1000, 0, 0}; // overlapping on one line
    g.SetShape(flat);
    // A press on no handle still recomputes the points and posts. Legs on one line count as
    // parallel, so they are not swapped.
    Drag(100, 100, 101, 100); // no handle: the points are only recomputed
    EXPECT_EQ(g.swapped, 0u);
    EXPECT_EQ(g.points[1], (Vec3{500, 0, 0}));
    EXPECT_EQ(Changes(), 1u);
}

TEST(GlossBtnSegments, CrossParallelOrApart) {
    struct Case {
        Vec3 a0, a1, b0, b1;
        int want;
    } cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, 1},
        {{0, 0}, {1, 0}, {0, 1}, {1, 2}, 0},              // the lines meet outside both
        {{0, 0}, {1, 1}, {0, 1}, {1, 2}, -1},             // parallel
        {{-1000, 0}, {500, 0}, {-500, 0}, {1000, 0}, -1}, // on one line
        {{0, 0}, {1e-4f, 0}, {0, 1e-4f}, {1e-4f, 0}, -1}, // den below the float epsilon
        {{0, 0}, {1, 1}, {1, 1}, {2, 0}, 0},              // touching at the first's end
        {{1, 1}, {2, 2}, {0, 2}, {2, 0}, 1},              // touching at the first's start
    };
    // SegmentsCross returns 1 when the segments cross, 0 when the lines meet outside a segment,
    // and -1 when they are parallel or the denominator is below float epsilon. A meeting at the
    // first segment's start counts as a crossing, but one at its end does not.
    for (const Case& c : cases)
        EXPECT_EQ(GlossBtn::SegmentsCross(c.a0, c.a1, c.b0, c.b1), c.want) << c.want;
}

TEST_F(GlossBtnTest, PaintsTheFadedGlossOverTheGreyArea) {
    g.opacity = 0;
    g.RedrawWindow();
    // With opacity 0, only the grey area shows. It brightens downward, and the face colour
    // surrounds it.
    const QRgb inside = Pixel(90, 12), below = Pixel(90, 95);
    EXPECT_LT(qRed(inside), qRed(below)) << "the grey brightens downward";
    EXPECT_EQ(Pixel(0, 0), qRgb(240, 240, 240)) << "the face colour around the area";

    g.opacity = 100;
    g.grad = 0;
    // At full opacity with no fade, everything above the curve is whitened by more than 100, and
    // the pixel below it is unchanged.
    g.RedrawWindow();
    const QRgb white = Pixel(90, 12);
    EXPECT_GT(qRed(white), qRed(inside) + 100) << "whitened above the curve";
    EXPECT_EQ(Pixel(90, 95), below) << "untouched below it";

    // A full fade leaves next to nothing at the top edge.
    g.grad = 100;
    // With a full fade, the top edge keeps only a trace of the white: less than 100 of it remains,
    // but it is still above bare grey.
    g.RedrawWindow();
    EXPECT_LT(qRed(Pixel(90, 12)), qRed(white) - 100);
    EXPECT_GT(qRed(Pixel(90, 12)), qRed(inside));

    // Handles: grey squares under the grid, drawn again darker over them.
    EXPECT_EQ(Pixel(56, 31), qRgb(100, 100, 100));
    EXPECT_EQ(Pixel(54, 31), qRgb(80, 80, 80));
    EXPECT_EQ(Pixel(54, 29), qRgb(60, 60, 60));
}

TEST_F(GlossBtnTest, GuideLineWhileAnEndHandleIsHeld) {
    const QRgb before = Pixel(120, 79);
    UserMouse(g, QEvent::MouseButtonPress, 4, 79);
    // While an end handle is held, a guide line darkens its row by 30. The line goes away on
    // release, and an inner handle never draws one.
    EXPECT_EQ(qRed(before) - qRed(Pixel(120, 79)), 30);
    UserMouse(g, QEvent::MouseButtonRelease, 4, 79);
    EXPECT_EQ(Pixel(120, 79), before);
    UserMouse(g, QEvent::MouseButtonPress, 54, 29); // an inner handle: no guide
    EXPECT_EQ(Pixel(120, 79), before);
}

TEST_F(GlossBtnTest, DisabledShowsAVeilAndIgnoresTheMouse) {
    const QRgb before = Pixel(90, 60);
    g.Enable(0);
    const int face = GetRValue(GetSysColor(COLOR_3DFACE));
    // Disabled, the veil pulls the area to within 35 % of its former distance from the face
    // colour. A drag then picks nothing, moves nothing and posts nothing.
    EXPECT_LT(std::abs(face - qRed(Pixel(90, 60))), std::abs(face - qRed(before)) * 35 / 100);
    EXPECT_EQ(Pixel(0, 0), qRgb(face, face, face));
    Drag(4, 79, 30, 20);
    EXPECT_EQ(g.picked, -1);
    EXPECT_EQ(g.handles[0], CPoint(4, 79));
    EXPECT_EQ(Changes(), 0u);
}

} // namespace
