#include "app/tools/ToolFixture.h"
#include "app/tools/ToolIds.h"

#include <gtest/gtest.h>

#include <QCursor>

namespace {

class ToolFrameTest : public ToolFixture {
  protected:
    CRect Screen(const Wnd& w) const {
        CRect r;
        w.GetWindowRect(&r);
        return r;
    }
    // The main window's client rectangle on the screen.
    CRect MainClient() const {
        CRect c;
        mw->GetClientRect(&c);
        mw->ClientToScreen(&c);
        return c;
    }
    // Where a part lies in its tool window's client area.
    static CRect Placed(const Wnd& part, const Wnd& tool) {
        CRect r;
        part.GetWindowRect(&r);
        tool.ScreenToClient(&r);
        return r;
    }
};

} // namespace

TEST_F(ToolFrameTest, ToolWindowsOpenAtTheirPlacesWithTheFrameAroundTheirContents) {
    const CRect c = MainClient();
    EXPECT_EQ(Screen(mw->tobjs), CRect(c.left + 25, c.top + 65, c.left + 315, c.bottom - 55));
    EXPECT_EQ(Screen(mw->tstyles), CRect(c.right - 225, c.top + 65, c.right - 25, c.bottom - 55));
    const int half = c.Width() / 2;
    EXPECT_EQ(Screen(mw->tedit), CRect(c.left + half - 175, c.top + 20, c.left + half + 175, c.top + 115));
    EXPECT_EQ(mw->tedit.GetWindowText(), "Edit Selected Object(s)");
    EXPECT_EQ(mw->tobjs.GetOwner(), mw.get());
    EXPECT_EQ(mw->tobjs.GetWindowText(), "Objects Library");
    EXPECT_EQ(mw->tstyles.GetWindowText(), "Styles Library");

    // Frame parts and content follow every size.
    ToolObjects& t = mw->tobjs;
    for (const CSize size : {CSize(290, 580), CSize(400, 300)}) {
        CRect r = Screen(t);
        t.MoveWindow(r.left, r.top, size.cx, size.cy);
        const int w = size.cx, h = size.cy;
        struct Case {
            const Wnd& part;
            CRect rect;
        } cases[] = {
            {t.ttl, CRect(0, 0, w - 25, 25)},          {t.tmn, CRect(w - 25, 0, w, 25)},
            {t.tb1, CRect(0, 25, 10, h - 10)},         {t.tb2, CRect(w - 10, 25, w, h - 10)},
            {t.tb3, CRect(0, h - 10, w, h)},           {t.combo, CRect(10, 25, w - 10, 50)},
            {t.libctrl, CRect(10, 50, w - 30, h - 10)}, {t.scroll, CRect(w - 30, 50, w - 10, h - 10)},
        };
        for (const Case& k : cases)
            EXPECT_EQ(Placed(k.part, t), k.rect) << k.part.GetDlgCtrlID() << " at " << w << "x" << h;
    }
    // The strips show the cursors of the edges that can be dragged.
    EXPECT_EQ(t.tb1.widget()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(t.tb2.widget()->cursor().shape(), Qt::SizeHorCursor);
    EXPECT_EQ(t.tb3.widget()->cursor().shape(), Qt::SizeVerCursor);
    EXPECT_EQ(t.ttl.widget()->cursor().shape(), Qt::PointingHandCursor);
    // The edit tool keeps its size: arrows on its strips, and they size nothing.
    ToolEdit& e = mw->tedit;
    EXPECT_EQ(e.tb2.widget()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(e.tb3.widget()->cursor().shape(), Qt::ArrowCursor);
    const CRect before = Screen(e);
    QtDrag(e.tb2, CPoint(5, 5), {CSize(40, 0)});
    QtDrag(e.tb3, CPoint(5, 5), {CSize(0, 40)});
    EXPECT_EQ(Screen(e), before);
}

TEST_F(ToolFrameTest, TheTitleMovesTheWindowAndTheStripsSizeItWithinItsLimits) {
    ToolObjects& t = mw->tobjs;
    const CRect start = Screen(t);
    QtDrag(t.ttl, CPoint(60, 12), {CSize(5, 3), CSize(25, 17)});
    EXPECT_EQ(Screen(t), start + CPoint(30, 20));

    // Right strip: width; bottom strip: height; the left strip nothing.
    struct Case {
        Wnd& strip;
        CSize move;
        CSize size;
    } cases[] = {
        {t.tb2, CSize(60, 9), CSize(350, start.Height())},
        {t.tb2, CSize(400, 0), CSize(540, start.Height())}, // at most 540 wide
        {t.tb2, CSize(-900, 0), CSize(240, start.Height())}, // at least 240
        {t.tb3, CSize(7, -30), CSize(240, start.Height() - 30)},
        {t.tb3, CSize(0, -900), CSize(240, 260)},
        {t.tb1, CSize(-50, 40), CSize(240, 260)},
    };
    for (const Case& k : cases) {
        QtDrag(k.strip, CPoint(5, 5), {k.move});
        const CRect r = Screen(t);
        EXPECT_EQ(CSize(r.Width(), r.Height()), k.size) << k.strip.GetDlgCtrlID();
        EXPECT_EQ(r.TopLeft(), start.TopLeft() + CPoint(30, 20));
    }
    // The content follows.
    EXPECT_EQ(Placed(t.scroll, t), CRect(210, 50, 230, 250));
}

TEST_F(ToolFrameTest, MinimisingMakesATitleBarAlongTheMainWindowsBottomAndRestoringReturns) {
    ToolStyles& t = mw->tstyles;
    const CRect full = Screen(t);
    QtClick(t.tmn, CPoint(12, 12));
    const CRect c = MainClient();
    const CRect bar(c.left + 435, c.bottom - 50, c.left + 635, c.bottom - 25);
    ASSERT_EQ(t.restored, 0);
    EXPECT_EQ(Screen(t), bar);
    EXPECT_EQ(Placed(t.ttl, t), CRect(0, 0, 200, 25));
    // The title is framed all round now: its bottom-right pixel is the dark line.
    EXPECT_EQ(Painted(t.ttl, 199, 24), Brightened(qRgb(236, 236, 241), -100));

    // The bar follows the main window's size.
    mw->MoveWindow(0, 0, 900, 650);
    PumpMessages();
    const CRect c2 = MainClient();
    EXPECT_EQ(Screen(t), CRect(c2.left + 435, c2.bottom - 50, c2.left + 635, c2.bottom - 25));

    // A click on the title restores the window with its content laid out.
    QtClick(t.ttl, CPoint(50, 10));
    EXPECT_EQ(t.restored, 1);
    EXPECT_EQ(Screen(t), full);
    EXPECT_EQ(Placed(t.ttl, t), CRect(0, 0, full.Width() - 25, 25));
    EXPECT_EQ(Placed(t.stylelib, t), CRect(10, 50, full.Width() - 10, full.Height() - 10));
    // A click on the title of a full window does nothing; the button toggles.
    QtClick(t.ttl, CPoint(50, 10));
    EXPECT_EQ(Screen(t), full);
    QtClick(t.tmn, CPoint(12, 12));
    EXPECT_EQ(t.restored, 0);
    QtClick(t.tmn, CPoint(12, 12));
    EXPECT_EQ(Screen(t), full);
}

TEST_F(ToolFrameTest, TheNextStartOpensTheToolWindowsAtTheirPlacesAgain) {
    // The profile keeps no place: moved, sized and minimised windows open
    // where the main window puts them.
    const CRect objs = Screen(mw->tobjs), styles = Screen(mw->tstyles);
    QtDrag(mw->tobjs.ttl, CPoint(60, 12), {CSize(100, 40)});
    QtDrag(mw->tobjs.tb2, CPoint(5, 5), {CSize(80, 0)});
    QtClick(mw->tstyles.tmn, CPoint(12, 12));
    ASSERT_NE(Screen(mw->tobjs), objs);
    ASSERT_NE(Screen(mw->tstyles), styles);
    Restart();
    EXPECT_EQ(Screen(mw->tobjs), objs);
    EXPECT_EQ(Screen(mw->tstyles), styles);
    EXPECT_EQ(mw->tstyles.restored, 1);
}

TEST_F(ToolFrameTest, AChildBeyondTheTableIsRefusedAndTheOthersStillFollow) {
    BaseToolWnd tool;
    ASSERT_EQ(tool.Create(mw.get(), "Tool", CRect(100, 100, 300, 300), BSZ_ALL, "application_view_gallery.png"), 1);
    std::vector<std::unique_ptr<Wnd>> kids;
    ReportRecorder refused;
    for (int n = 0; n < 16; ++n) {
        kids.push_back(std::make_unique<Wnd>());
        CRect r;
        const int added = tool.AddChild(r, CRect(0, n, -1, n + 1), kids.back().get(), 0);
        EXPECT_EQ(added, n < 15 ? 1 : 0) << n;
        ASSERT_TRUE(kids.back()->Create("", "", WS_CHILD | WS_VISIBLE, r, &tool, 2000 + n));
    }
    EXPECT_EQ(tool.nchild, BaseToolWnd::kMaxChildren);
    EXPECT_EQ(refused.expressions(), std::vector<std::string>{"nchild<MAX_CHILDREN"});
    tool.MoveWindow(100, 100, 260, 200);
    CRect r;
    kids[14]->GetWindowRect(&r);
    tool.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(10, 39, 250, 40));
}
