/*
 * Checks the main window's behaviour: where its children sit at two client sizes, its minimum
 * size, dragging by the size grip, the painted top bar, zoom steps and their reset, and the logo
 * and shortcut keys. The fixture hooks the post recorder for the length of each test, so every
 * message the window posts lands in posts for a test to inspect. Sizes and child rectangles are
 * read in the main window's client coordinates. Clicks go through real button ids or Qt mouse and
 * key events, so each case passes through the window's own handlers.
 */
#include "app/MainWndFixture.h"
#include "app/MainWndIds.h"
#include "app/MenuCommands.h"
#include "support/UserInput.h"
#include "controls/ControlMessages.h"
#include "platform/RecordingWnd.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/Shell.h"
#include "platform/ui/SystemMetrics.h"
#include "app/MenuClick.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <string>
#include <vector>

namespace {

class MainWndTest : public MainWndFixture {
  protected:
    void SetUp() override {
        MainWndFixture::SetUp();
        SetPostRecorder([this](const MSG& m) { posts.push_back(m); });
    }
    void TearDown() override {
        // The recorder's lambda captures this, so it is removed before the fixture's own teardown,
        // while the test object still exists.
        SetPostRecorder(nullptr);
        MainWndFixture::TearDown();
    }

    CSize Client() const {
        CRect r;
        mw.GetClientRect(&r);
        return CSize(r.Width(), r.Height());
    }
    // Where a child lies in the main window's client area.
    CRect Placed(const Wnd& child) const {
        CRect r;
        child.GetWindowRect(&r);
        // GetWindowRect gives screen coordinates; mapping them into the main window's client area
        // makes the expectations hold wherever the window sits on screen.
        mw.ScreenToClient(&r);
        return r;
    }
    void Click(UINT id) {
        Wnd* button = mw.GetDlgItem(id);
        // An ASSERT in a void helper ends only this helper, not the test; the id is printed on
        // failure.
        ASSERT_NE(button, nullptr) << id;
        ::Click(*button);
    }

    std::vector<MSG> posts;
};

} // namespace

TEST_F(MainWndTest, ChildrenFillTheClientAreaAtEverySize) {
    EXPECT_EQ(mw.GetWindowText(), "Vumo Zore Vovazuve");
    EXPECT_EQ(Client(), CSize(750, 500));
    for (const CSize size : {CSize(750, 500), CSize(1000, 700)}) {
        // The first size is the starting client size, so no resize is made for it.
        if (size != Client()) SizeClient(size.cx, size.cy);
        ASSERT_EQ(Client(), size);
        // At 1000x700 the horizontal scroll bar spans (0,680)-(980,700) and the vertical one
        // (980,40)-(1000,680), leaving the 20-pixel square (980,680)-(1000,700) for the grip.
        const int w = size.cx, h = size.cy;
        struct Case {
            const Wnd& child;
            CRect rect;
        } cases[] = {
            {mw.hscr, CRect(0, h - 20, w - 20, h)},  {mw.vscr, CRect(w - 20, 40, w, h - 20)},
            {mw.hrul, CRect(20, 40, w - 20, 60)},    {mw.vrul, CRect(0, 40, 20, h - 20)},
            {mw.sgrip, CRect(w - 20, h - 20, w, h)}, {mw.bbar[0], CRect(2, 5, 102, 35)},
            {mw.bbar[1], CRect(105, 5, 205, 35)},    {mw.bbar[2], CRect(208, 5, 308, 35)},
            {mw.vscale, CRect(330, 5, 400, 35)},     {mw.scale1, CRect(400, 5, 415, 20)},
            {mw.scale2, CRect(400, 20, 415, 35)},    {mw.zore, CRect(w - 110, 3, w - 20, 37)},
        };
        for (const Case& c : cases)
            EXPECT_EQ(Placed(c.child), c.rect) << c.child.GetDlgCtrlID() << " at " << w;
        // The logo shows the top bar behind it.
        EXPECT_EQ(mw.zore.bgi, &mw.bgi);
        // The logo sits at (w-110, 3), so its background offset is the negated origin: at w=750
        // that is (-640,-3).
        EXPECT_EQ(mw.zore.bgpt, CPoint(110 - w, -3));
    }
    const char* texts[] = {"File", "Edit", "Help"};
    for (int n = 0; n < 3; ++n) {
        // The three bar buttons take consecutive ids from IDC_BARBTN0.
        EXPECT_EQ(mw.bbar[n].GetDlgCtrlID(), IDC_BARBTN0 + n);
        EXPECT_EQ(mw.bbar[n].GetWindowText(), texts[n]);
        EXPECT_NE(mw.bbar[n].icon.buf, nullptr);
    }
    EXPECT_EQ(mw.vscale.GetWindowText(), "100%");
    EXPECT_NE(mw.vscale.icon.buf, nullptr);
    EXPECT_NE(mw.zore.img1.buf, nullptr);
}

TEST_F(MainWndTest, TheWindowKeepsItsMinimumSize) {
    // The window's frame keeps it.
    const auto size = [this] {
        CRect r;
        mw.GetWindowRect(&r);
        return r.Size();
    };
    // Each dimension is held on its own: 600x400 grows back to 750x500, and 760x450 keeps its
    // width of 760 but is raised to a height of 500.
    mw.MoveWindow(0, 0, 600, 400);
    EXPECT_EQ(size(), CSize(750, 500));
    mw.MoveWindow(0, 0, 760, 450);
    EXPECT_EQ(size(), CSize(760, 500));
}

TEST_F(MainWndTest, DraggingTheSizeGripMovesTheBottomRightCornerToTheCursor) {
    CRect before;
    mw.GetWindowRect(&before);
    // Press in the grip, then move the mouse 150 right and 100 down.
    const CPoint cursor = ScreenPoint(mw.sgrip, CPoint(160, 110));
    UserMouse(mw.sgrip, QEvent::MouseButtonPress, 10, 10);
    UserMouse(mw.sgrip, QEvent::MouseMove, 160, 110);
    CRect after;
    mw.GetWindowRect(&after);
    EXPECT_EQ(after.TopLeft(), before.TopLeft());
    // The corner follows the cursor, up to the frame around the grip.
    EXPECT_LE(std::abs(after.right - cursor.x), GetSystemMetrics(SM_CXFIXEDFRAME) * 2);
    EXPECT_LE(std::abs(after.bottom - cursor.y), GetSystemMetrics(SM_CXFIXEDFRAME) * 2);
    const CSize client = Client();
    EXPECT_EQ(Placed(mw.sgrip), CRect(client.cx - 20, client.cy - 20, client.cx, client.cy));
    // A cursor above and left of the window's corner would empty it: ignored.
    CPoint beyond(after.left - 5, after.top - 5);
    // UserMouse takes coordinates in the grip's client area, so the screen point is converted
    // first.
    mw.sgrip.ScreenToClient(&beyond);
    UserMouse(mw.sgrip, QEvent::MouseMove, beyond.x, beyond.y);
    UserMouse(mw.sgrip, QEvent::MouseButtonRelease, beyond.x, beyond.y);
    CRect last;
    mw.GetWindowRect(&last);
    // Neither the ignored move nor the release changes the window.
    EXPECT_EQ(last, after);
}

TEST_F(MainWndTest, TheTopBarIsRebuiltForANewWidthWithItsSeparators) {
    for (const int w : {750, 1100}) {
        if (w != Client().cx) SizeClient(w, 600);
        // Repainting rebuilds the bar image for the new width before any pixel is read.
        mw.RedrawWindow();
        EXPECT_EQ(mw.barw, w);
        EXPECT_EQ(mw.bgi.w, w);
        EXPECT_EQ(mw.bgi.h, 40);
        // Each separator: a dark column between two light ones, strongest at
        // mid height.
        for (const int x : {320, 425, w - 130}) {
            // Three pixels left of the separator is plain bar, the reference for dark and light;
            // at w=1100 the third separator lies at 970.
            const QRgb dark = At(mw, x, 20), light = At(mw, x - 1, 20), bar = At(mw, x - 3, 20);
            EXPECT_LT(qRed(dark), qRed(bar)) << x << " at " << w;
            EXPECT_GT(qRed(light), qRed(bar)) << x << " at " << w;
            EXPECT_GT(qRed(At(mw, x + 1, 20)), qRed(bar)) << x << " at " << w;
        }
        // The bar is blue at its edges and lighter in the middle.
        for (const int x : {10, 316, w - 1}) {
            // Rows 0 and 39 are the first and last rows of the 40-pixel bar.
            EXPECT_EQ(At(mw, x, 0), 0xFF86B4CAu) << x;
            EXPECT_EQ(At(mw, x, 39), 0xFF86B4CAu) << x;
            EXPECT_GT(qRed(At(mw, x, 20)), 0xE0) << x;
        }
    }
}

TEST_F(MainWndTest, ZoomStepsChangeTheLeadingDigit) {
    struct Case {
        int from;
        UINT button;
        int to;
    } cases[] = {
        {100, IDC_SCALEBTN1, 200},     {100, IDC_SCALEBTN2, 90},   {1, IDC_SCALEBTN2, 1},
        {10000, IDC_SCALEBTN1, 10000}, {150, IDC_SCALEBTN1, 200},  {150, IDC_SCALEBTN2, 90},
        {75, IDC_SCALEBTN1, 80},       {75, IDC_SCALEBTN2, 60},    {10, IDC_SCALEBTN2, 9},
        {900, IDC_SCALEBTN1, 1000},    {1000, IDC_SCALEBTN2, 900}, {9000, IDC_SCALEBTN1, 10000},
    };
    for (const Case& c : cases) {
        mw.ScaleClick(c.from);
        Click(c.button);
        EXPECT_EQ(mw.nscale, c.to) << c.from << " " << c.button;
        EXPECT_EQ(mw.vscale.GetWindowText(), std::to_string(c.to) + "%") << c.from;
        // The scene's zoom is the percent divided by 100.
        EXPECT_EQ(StBase::gscene->zoom, static_cast<float>(c.to) / 100) << c.from;
    }
}

TEST_F(MainWndTest, TheStepButtonsZoomWhenPressed) {
    // (7,7) lies inside the 15-pixel step buttons; scale1 raises 100 to 200 and scale2 lowers it
    // back.
    UserMouse(mw.scale1, QEvent::MouseButtonPress, 7, 7);
    UserMouse(mw.scale1, QEvent::MouseButtonRelease, 7, 7);
    EXPECT_EQ(mw.nscale, 200);
    UserMouse(mw.scale2, QEvent::MouseButtonPress, 7, 7);
    UserMouse(mw.scale2, QEvent::MouseButtonRelease, 7, 7);
    EXPECT_EQ(mw.nscale, 100);
    EXPECT_EQ(mw.vscale.GetWindowText(), "100%");
}

TEST_F(MainWndTest, ANewZoomReturnsTheScrollBarsToTheStartAndTheSameZoomChangesNothing) {
    for (ViewScroll* s : {&mw.hscr, &mw.vscr}) {
        // The range and position are set off zero so that the reset to 0 shows.
        s->SetRange(10, -500, 500);
        s->SetPos(200);
    }
    mw.ScaleClick(400);
    EXPECT_EQ(mw.hscr.pos, 0);
    EXPECT_EQ(mw.vscr.pos, 0);
    EXPECT_EQ(StBase::gscene->zoom, 4.0f);
    mw.hscr.SetRange(10, -500, 500); // the canvas's repaint set the empty scene's range
    mw.hscr.SetPos(200);
    StBase::gscene->zoom = 2; // not the window's: left alone while the percent stays
    // The same percent again takes the early path, so both the scroll position of 200 and the zoom
    // of 2 survive.
    mw.ScaleClick(400);
    EXPECT_EQ(mw.hscr.pos, 200);
    EXPECT_EQ(StBase::gscene->zoom, 2.0f);
}

TEST_F(MainWndTest, ANewDocumentResetsTheZoomAndTheCaption) {
    struct Case {
        WPARAM reset;
        const char* path;
        const char* title;
        int scale;
        const char* caption;
    } cases[] = {
        {0, "", "", 400, "Vumo Zore Vovazuve"},
        {1, "", "", 100, "Vumo Zore Vovazuve: New Project"},
        {1, "/home/u/zore.vumo", "zore", 100, "Vumo Zore Vovazuve: zore"},
    };
    // A reset of 0 keeps 400 and the bare caption; a reset of 1 returns to 100 and appends the
    // title, or "New Project" when the title is empty.
    for (const Case& c : cases) {
        mw.SetWindowText("Vumo Zore Vovazuve");
        mw.ScaleClick(400);
        mw.fpath = c.path;
        mw.ftitle = c.title;
        // The message is posted and then pumped, so it arrives through the queue as the window
        // would receive it.
        mw.PostMessage(WM_SCENE_CHANGED, c.reset, 0);
        PumpMessages();
        EXPECT_EQ(mw.nscale, c.scale) << c.caption;
        EXPECT_EQ(mw.vscale.GetWindowText(), std::to_string(c.scale) + "%") << c.caption;
        EXPECT_EQ(StBase::gscene->zoom, c.scale / 100.0f) << c.caption;
        EXPECT_EQ(mw.GetWindowText(), c.caption);
    }
}

// Closed with its close box, the library still leaves a reset view.
TEST_F(MainWndTest, TheTemplateLibraryCommandEndsWithANewDocument) {
    TempProgramFolder folder;
    StBase::exe_path = folder.path();
    // One template file gives the library dialog something to list; the modal hook closes each
    // dialog by its close box.
    ASSERT_TRUE(WriteTemplateFile(folder.path() + "/tmpf/free.dat", {{"blank", 800, 600}}));
    SetModalHook([](CDialog& d) { CloseBox(d); });
    mw.ScaleClick(800);
    ASSERT_TRUE(ClickMenuItem(mw, 0, 3));
    SetModalHook(nullptr);
    // The program path is cleared so that later tests do not see the temporary folder.
    StBase::exe_path.clear();
    EXPECT_EQ(mw.nscale, 100);
    EXPECT_EQ(mw.GetWindowText(), "Vumo Zore Vovazuve: New Project");
}

TEST_F(MainWndTest, TheLogoOpensTheHomePage) {
    std::vector<std::string> opened;
    // The hook records each address instead of opening it, and returns success.
    SetShellOpenHook([&](const std::string& file) {
        opened.push_back(file);
        return true;
    });
    UserMouse(mw.zore, QEvent::MouseButtonPress, 40, 15);
    UserMouse(mw.zore, QEvent::MouseButtonRelease, 40, 15);
    SetShellOpenHook(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("vgo.php?page=home&"), std::string::npos) << opened[0];
}

TEST_F(MainWndTest, ShortcutKeysAreTakenBeforeTheFocusedWindow) {
    RecordingWnd child;
    child.only = {WM_KEYDOWN, WM_SYSKEYDOWN};
    // The child records only key-down messages, so its got list shows whether a key reached it.
    ASSERT_TRUE(child.Create("", "", WS_CHILD | WS_VISIBLE, CRect(20, 60, 120, 160), &mw, 77));
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool reachesChild;
        bool opensStyles;
    } cases[] = {
        {Qt::Key_S, Qt::ControlModifier, false, true},  {Qt::Key_R, Qt::AltModifier, false, false},
        {Qt::Key_T, Qt::AltModifier, false, false},     {Qt::Key_0, Qt::ControlModifier, false, false},
        {Qt::Key_1, Qt::ControlModifier, false, false}, {Qt::Key_A, Qt::NoModifier, true, false},
        {Qt::Key_S, Qt::NoModifier, true, false},
    };
    for (const Case& c : cases) {
        child.got.clear();
        posts.clear();
        QtKeyPress(child.widget(), c.key, c.mods);
        // Ctrl and Alt combinations are taken by the main window, while plain A and S reach the
        // focused child.
        EXPECT_EQ(!child.got.empty(), c.reachesChild) << c.key;
        // Only Ctrl+S counts as opening the styles: WM_STYLE_DIALOG posted first to the main
        // window with a wParam of -1.
        const bool styles = !posts.empty() && posts[0].message == WM_STYLE_DIALOG && posts[0].hwnd == &mw &&
                            posts[0].wParam == static_cast<WPARAM>(-1);
        EXPECT_EQ(styles, c.opensStyles) << c.key;
        // Posted messages are handled before the next case, so none carry over into it.
        PumpMessages();
    }
    // The child is destroyed so that it does not stay inside the main window.
    child.DestroyWindow();
}
