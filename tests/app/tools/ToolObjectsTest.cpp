#include "app/tools/ToolFixture.h"
#include "platform/core/Profile.h"

#include <gtest/gtest.h>

namespace {

class ToolObjectsTest : public ToolFixture {
  protected:
    // The window sized so that the grid is 250 x 200: five columns, four
    // rows of cells visible.
    ToolObjects& Objects() {
        ToolObjects& t = mw->tobjs;
        CRect r;
        t.GetWindowRect(&r);
        t.MoveWindow(r.left, r.top, 290, 260);
        PumpMessages();
        return t;
    }
    std::vector<WPARAM> LibClicks() const {
        std::vector<WPARAM> out;
        for (const MSG& m : ToMain(WM_LIB_CLICK)) out.push_back(m.wParam);
        return out;
    }
};

} // namespace

TEST_F(ToolObjectsTest, TheGridShowsTheChosenCategoryAndScrollsToItsLastRowAndNoFurther) {
    ToolObjects& t = Objects();
    EXPECT_EQ(std::vector<std::string>(t.combo.names.begin(), t.combo.names.end()),
              (std::vector<std::string>{"Free Shapes", "Free Icons"}));
    // 23 items in five columns: five rows of 50, 50 more than the grid shows.
    EXPECT_EQ(t.scroll.rmin, -50);
    EXPECT_EQ(t.scroll.rmax, 0);
    t.libctrl.RedrawWindow();
    EXPECT_EQ(t.libctrl.ncells, 20);
    // A thumbnail in the ink of a plain cell; its cell background around it.
    EXPECT_EQ(At(t.libctrl, 55 + 20, 5 + 20), qRgb(0x58, 0x76, 0x84));
    EXPECT_NE(At(t.libctrl, 55 + 2, 5 + 20), qRgb(0x58, 0x76, 0x84));

    // The wheel over the grid: 30 pixels a notch, stopping at the ends.
    struct Case {
        CPoint at;
        int delta;
        int pos;
    } cases[] = {
        {CPoint(20, 80), -120, -30}, {CPoint(20, 80), -120, -50}, {CPoint(20, 80), -240, -50},
        {CPoint(20, 80), 120, -20},  {CPoint(20, 80), 360, 0},    {CPoint(270, 100), -120, -30},
        {CPoint(100, 35), -120, -30}, // over the chooser: nothing
        {CPoint(3, 100), -120, -30},  // over the frame: nothing
    };
    for (const Case& c : cases) {
        QtWheel(t, c.at, c.delta);
        EXPECT_EQ(t.scroll.pos, c.pos) << c.at.x << "," << c.at.y << " " << c.delta;
        EXPECT_EQ(t.libctrl.scroll, c.pos);
    }
}

TEST_F(ToolObjectsTest, AClickAfterAWheelScrollSendsTheItemUnderThePointer) {
    ToolObjects& t = Objects();
    ObjLibCtrl& grid = t.libctrl;
    // Hover item 0, then scroll by 30 with the pointer resting there.
    QtMouseAt(grid, QEvent::MouseMove, ScreenPoint(grid, CPoint(25, 25)));
    ASSERT_EQ(grid.hoverItem, 0);
    QtWheel(t, CPoint(35, 75), -120);
    ASSERT_EQ(grid.scroll, -30);
    // The press comes without a move: the row below now lies under it.
    QtMouseAt(grid, QEvent::MouseButtonPress, ScreenPoint(grid, CPoint(25, 25)), Qt::LeftButton);
    QtMouseAt(grid, QEvent::MouseButtonRelease, ScreenPoint(grid, CPoint(25, 25)));
    EXPECT_EQ(LibClicks(), std::vector<WPARAM>{WPARAM(MAKELONG(0, 5))});
    EXPECT_EQ(grid.clickedItem, 5);
    EXPECT_EQ(grid.clickedCategory, 0);
}

TEST_F(ToolObjectsTest, AChosenCategoryIsKeptForTheNextStartAndEmptySpaceSendsNothing) {
    ToolObjects& t = Objects();
    QtWheel(t, CPoint(35, 75), -120);
    ASSERT_EQ(t.scroll.pos, -30);
    // The chooser's right arrow: the next category, from its top.
    QtClick(t.combo.btn2, CPoint(10, 10));
    EXPECT_EQ(t.combo.cur, 1);
    EXPECT_EQ(t.libctrl.category, 1);
    EXPECT_EQ(GetProfileInt("Objs", "cat", -1), 1);
    EXPECT_EQ(t.scroll.pos, 0);
    EXPECT_EQ(t.libctrl.scroll, 0);
    // Seven icons fill row 0 and two cells of row 1.
    for (const CPoint at : {CPoint(120, 60), CPoint(245, 60), CPoint(20, 110), CPoint(60, 60)})
        QtClick(t.libctrl, at);
    EXPECT_EQ(LibClicks(), std::vector<WPARAM>{WPARAM(MAKELONG(1, 6))});

    Restart();
    EXPECT_EQ(mw->tobjs.combo.cur, 1);
    EXPECT_EQ(mw->tobjs.libctrl.category, 1);
    // A category the library does not have opens the first.
    mw.reset();
    WriteProfileInt("Objs", "cat", 2);
    Start();
    EXPECT_EQ(mw->tobjs.libctrl.category, 0);
}
