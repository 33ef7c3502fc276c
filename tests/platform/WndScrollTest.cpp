/*
 * Tests a Qt-backed window layer that copies Win32 scroll bars, device contexts, point fonts and
 * dialog key routing. The fixture builds a visible top window and a 200 x 100 child with a
 * vertical bar. It records only the child's WM_SIZE and WM_VSCROLL messages and clears them, so
 * each test starts with an empty log. Tests set a range through SetRange, reach the bar's Qt
 * widget through Bar, click it with Press and read the scroll codes back with Codes. The remaining
 * tests build their own windows under the top one.
 */
#include "platform/ui/Wnd.h"

#include "RecordingWnd.h"
#include "TestApp.h"
#include "platform/core/CDC.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/ImageDC.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <vector>

namespace {

class WndScrollTest : public testing::Test {
  protected:
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(top.CreateEx(0, "", "top", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
        ASSERT_TRUE(page.Create("", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(10, 10, 210, 110), &top, 7));
        // Keeping only these two messages keeps got comparable by size and index; clearing drops
        // what creation already sent.
        page.only = {WM_SIZE, WM_VSCROLL};
        page.got.clear();
    }
    void TearDown() override { top.DestroyWindow(); }

    int ClientWidth() const {
        CRect r;
        page.GetClientRect(&r);
        return r.Width();
    }
    // Range 0..max - 1 with the page given, as a form sets its bar.
    void SetRange(int max, UINT pageSize) {
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE;
        si.nMin = 0;
        // nMax is inclusive, so max steps give nMax = max - 1: SetRange(101, 100) makes 101 steps
        // with a page of 100, one more than fits.
        si.nMax = max - 1;
        si.nPage = pageSize;
        ASSERT_TRUE(page.SetScrollInfo(SB_VERT, &si));
    }
    // findChild searches the whole widget tree under the page and returns the first bar; the tests
    // take it to be the window bar.
    QScrollBar* Bar() const { return page.widget()->findChild<QScrollBar*>(); }
    // Press and release at the same point, in the bar's own coordinates, make one click.
    void Press(QPoint at) {
        QWidget* w = Bar();
        QtMouseEvent(w, QEvent::MouseButtonPress, at);
        QtMouseEvent(w, QEvent::MouseButtonRelease, at);
    }
    // The scroll codes the window got, in order.
    std::vector<int> Codes() const {
        std::vector<int> out;
        // LOWORD of wParam holds the scroll code, as in Win32.
        for (const auto& e : page.got)
            if (e.msg == WM_VSCROLL) out.push_back(LOWORD(e.wParam));
        return out;
    }

    // top is the frame; page is the child under test, id 7, at 10,10 to 210,110 inside top.
    RecordingWnd top, page;
};

} // namespace

TEST_F(WndScrollTest, TheBarTakesItsWidthOnlyWhileItScrollsAndTheWindowHearsTheNewSize) {
    // A new bar has the range 0 to 100 and shows.
    EXPECT_EQ(ClientWidth(), 200 - 17);
    SCROLLINFO si;
    ASSERT_TRUE(page.GetScrollInfo(SB_VERT, &si));
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, 100);

    struct Case {
        int max;
        UINT pageSize;
        int client;
    } cases[] = {{100, 100, 200}, {100, 100, 200}, {101, 100, 183}, {400, 0, 183}, {50, 200, 200}};
    for (const Case& c : cases) {
        const int before = ClientWidth();
        page.got.clear();
        SetRange(c.max, c.pageSize);
        EXPECT_EQ(ClientWidth(), c.client) << c.max << "/" << c.pageSize;
        EXPECT_EQ(Bar()->isVisible(), c.client == 183);
        // A WM_SIZE arrives only when the width changes. Its low word carries the new width and
        // its high word the unchanged height of 100.
        if (before == c.client) {
            EXPECT_TRUE(page.got.empty()) << c.max;
        } else {
            ASSERT_EQ(page.got.size(), 1u) << c.max;
            EXPECT_EQ(page.got[0].lParam, MAKELONG(c.client, 100));
        }
    }
    // Only a vertical bar of a window made with one.
    EXPECT_FALSE(page.SetScrollInfo(SB_HORZ, &si));
    // plain has no WS_VSCROLL, so both calls fail and its client width stays the full 50.
    RecordingWnd plain;
    ASSERT_TRUE(plain.Create("", "", WS_CHILD, CRect(0, 0, 50, 50), &top, 8));
    EXPECT_FALSE(plain.SetScrollInfo(SB_VERT, &si));
    EXPECT_FALSE(plain.GetScrollInfo(SB_VERT, &si));
    CRect r;
    plain.GetClientRect(&r);
    EXPECT_EQ(r.Width(), 50);
}

TEST_F(WndScrollTest, AHiddenWindowHearsItsNewSizeAtOnceAndNotAgainWhenShown) {
    // As a style page is sized before it is shown: each size reaches the
    // window while it is hidden, beside the bar it has then.
    RecordingWnd hidden;
    ASSERT_TRUE(hidden.Create("", "", WS_CHILD | WS_VSCROLL, CRect(0, 0, 200, 100), &top, 9));
    hidden.only = {WM_SIZE};
    hidden.got.clear();
    // A hidden window still gets WM_SIZE at once. The default range scrolls, so 17 pixels go to
    // the bar: 230 - 17 = 213.
    hidden.MoveWindow(0, 0, 230, 240);
    ASSERT_EQ(hidden.got.size(), 1u);
    EXPECT_EQ(hidden.got[0].lParam, MAKELONG(230 - 17, 240));
    hidden.SetScrollPos(SB_VERT, 0); // no change: no size
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 240;
    // Range 0..99 with a page of 240 fits, so the bar hides and a second WM_SIZE gives the full
    // 230.
    ASSERT_TRUE(hidden.SetScrollInfo(SB_VERT, &si)); // the bar goes
    ASSERT_EQ(hidden.got.size(), 2u);
    EXPECT_EQ(hidden.got[1].lParam, MAKELONG(230, 240));
    hidden.ShowWindow(SW_SHOW);
    // PumpMessages lets any deferred size message arrive before the count is checked.
    PumpMessages();
    EXPECT_EQ(hidden.got.size(), 2u) << "no size arrives late";
    hidden.DestroyWindow();
}

TEST_F(WndScrollTest, ControlsThatScrollThemselvesGetNoWindowBarOverThem) {
    // WS_VSCROLL on a drop-down list is the dropped list's bar; a window bar
    // would sit over the box.
    CComboBox combo;
    CListBox list;
    CEdit edit;
    struct Case {
        Wnd* w;
        const char* cls;
        DWORD style;
    } cases[] = {{&combo, "ComboBox", CBS_DROPDOWNLIST}, {&list, "ListBox", WS_BORDER}, {&edit, "Edit", ES_MULTILINE}};
    for (const Case& c : cases) {
        ASSERT_TRUE(c.w->Create(c.cls, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | c.style, CRect(0, 0, 120, 60), &top, 9));
        // Only direct children are searched, so scroll bars nested deeper inside the control's own
        // widget are not counted.
        EXPECT_TRUE(c.w->widget()->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly).isEmpty()) << c.cls;
        SCROLLINFO si;
        EXPECT_FALSE(c.w->GetScrollInfo(SB_VERT, &si)) << c.cls;
        CRect r;
        c.w->GetClientRect(&r);
        EXPECT_EQ(r.Width(), 120) << c.cls;
    }
}

TEST_F(WndScrollTest, ThePositionStaysWithinTheRangeLessThePage) {
    // Range 0..499 with a page of 100 allows positions 0 to 400 (500 - 100).
    SetRange(500, 100);
    struct Case {
        int set;
        int old;
        int now;
    } cases[] = {{150, 0, 150}, {400, 150, 400}, {401, 400, 400}, {-3, 400, 0}, {9999, 0, 400}};
    for (const Case& c : cases) {
        EXPECT_EQ(page.SetScrollPos(SB_VERT, c.set), c.old) << c.set;
        EXPECT_EQ(page.GetScrollPos(SB_VERT), c.now) << c.set;
        EXPECT_EQ(Bar()->value(), c.now);
    }
    // A larger page pulls the position in.
    SetRange(500, 300);
    EXPECT_EQ(page.GetScrollPos(SB_VERT), 200);
    SCROLLINFO si;
    ASSERT_TRUE(page.GetScrollInfo(SB_VERT, &si, SIF_PAGE | SIF_POS));
    EXPECT_EQ(si.nPage, 300u);
    EXPECT_EQ(si.nPos, 200);
}

TEST_F(WndScrollTest, ClicksOnTheBarSendScrollCodesAndTheThumbWaitsForTheWindow) {
    SetRange(500, 100);
    page.got.clear();
    // x is the middle of the bar; the click points are measured from the bar's own top and bottom.
    const int x = Bar()->width() / 2, h = Bar()->height();
    Press(QPoint(x, h - 4)); // the lower arrow
    EXPECT_EQ(Codes(), (std::vector<int>{static_cast<int>(SB_LINEDOWN), static_cast<int>(SB_ENDSCROLL)}));
    // The range was set before got was cleared, so got[0] is the first WM_VSCROLL; its lParam is
    // 0.
    EXPECT_EQ(page.got[0].lParam, 0);
    // The bar reports the click but does not move itself; only the window's SetScrollPos moves it.
    EXPECT_EQ(Bar()->value(), 0) << "the window did not move it";

    page.SetScrollPos(SB_VERT, 200);
    page.got.clear();
    Press(QPoint(x, 22)); // the track above the thumb
    EXPECT_EQ(Codes(), (std::vector<int>{static_cast<int>(SB_PAGEUP), static_cast<int>(SB_ENDSCROLL)}));
    // SB_PAGEUP also leaves the value where the window last put it.
    EXPECT_EQ(Bar()->value(), 200);
}

TEST_F(WndScrollTest, ScrollingTheWindowMovesItsChildren) {
    RecordingWnd a, b;
    ASSERT_TRUE(a.Create("", "", WS_CHILD | WS_VISIBLE, CRect(5, 5, 50, 20), &page, 1));
    ASSERT_TRUE(b.Create("", "", WS_CHILD | WS_VISIBLE, CRect(5, 30, 50, 45), &page, 2));
    // Scrolling by -12 lifts each child 12 pixels: a goes from 5 to -7 and b from 30 to 18, each
    // still 15 high.
    page.ScrollWindow(0, -12);
    for (const auto& [w, top] : {std::pair<Wnd*, int>{&a, -7}, {&b, 18}}) {
        CRect r;
        w->GetWindowRect(&r);
        // Converting to the page's client coordinates makes the check independent of where top
        // lies on the screen.
        page.ScreenToClient(&r);
        EXPECT_EQ(r, CRect(5, top, 50, top + 15));
    }
}

TEST_F(WndScrollTest, DeviceContextsGoBackOnlyToTheWindowThatGaveThem) {
    CDC* dc = page.GetDC();
    ASSERT_NE(dc, nullptr);
    dc->FillSolidRect(CRect(0, 0, 4, 4), RGB(10, 200, 30));
    // Drawing through the DC lands directly in the page's backing image.
    EXPECT_EQ(page.backing().pixel(1, 1), qRgb(10, 200, 30));
    // ReleaseDC returns 1 only for a DC that the same window gave out by GetDC and has not yet
    // released. top did not give dc, and own is a ClientDC, not from GetDC, so both calls give 0.
    EXPECT_EQ(top.ReleaseDC(dc), 0);
    ClientDC own(&page);
    EXPECT_EQ(page.ReleaseDC(&own), 0);
    EXPECT_EQ(page.ReleaseDC(dc), 1);
    EXPECT_EQ(page.ReleaseDC(dc), 0) << "released once";
}

TEST(CFontTest, PointFontsTakeTheirHeightFromTheResolution) {
    struct Case {
        int tenths;
        int height;
    } cases[] = {{80, -11}, {100, -13}, {120, -16}};
    for (const Case& c : cases) {
        CFont f;
        ASSERT_TRUE(f.CreatePointFont(c.tenths, "Arial"));
        EXPECT_EQ(f.logfont().lfHeight, c.height) << c.tenths;
        EXPECT_STREQ(f.logfont().lfFaceName, "Arial");
    }
}

namespace {

// Counts the Ctrl+S it is offered.
class ShortcutWnd : public Wnd {
  public:
    int seen = 0;
    BOOL PreTranslateMessage(MSG* m) override {
        // Any WM_KEYDOWN of 'S' counts, with or without Ctrl. The comma expression increments
        // seen, then returns TRUE to claim the message.
        if (m->message == WM_KEYDOWN && m->wParam == 'S') return ++seen, TRUE;
        return FALSE;
    }
};

// A captioned popup holding one visible tab-stop edit, id 10, at 5,5 and sized 60 x 12.
const DialogTemplate kEditDlg{"Owned", 0, 0, 100, 40, WS_POPUP | WS_CAPTION, 0, "MS Shell Dlg", 8,
                              {{"Edit", 10, "", 5, 5, 60, 12, WS_VISIBLE | WS_TABSTOP}}};

} // namespace

TEST(DialogKeysTest, KeysInADialogStayWithItWhileAToolWindowPassesThemToItsOwner) {
    TestApp();
    ShortcutWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, "", "owner", WS_OVERLAPPED, CRect(0, 0, 100, 100), nullptr, 0));
    CDialog dlg(&kEditDlg);
    ASSERT_TRUE(dlg.Create(&kEditDlg, &owner));
    Wnd* edit = dlg.GetDlgItem(10);
    ASSERT_NE(edit, nullptr);
    QKeyEvent s(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
    // Ctrl+S sent to the dialog's edit must not reach the owner's PreTranslateMessage; the plain a
    // sent after it still lands in the edit.
    QApplication::sendEvent(edit->widget(), &s);
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(edit->widget(), &a);
    EXPECT_EQ(owner.seen, 0);
    EXPECT_EQ(edit->GetWindowText(), "a");

    Wnd tool;
    // The tool window is a popup owned by owner with WS_EX_TOOLWINDOW. Keys in its child edit are
    // offered to the owner, so seen reaches 1.
    ASSERT_TRUE(tool.CreateEx(WS_EX_TOOLWINDOW, "", "tool", WS_POPUP, CRect(0, 0, 80, 80), &owner, 0));
    CEdit toolEdit;
    ASSERT_TRUE(toolEdit.Create("Edit", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 20), &tool, 1));
    QApplication::sendEvent(toolEdit.widget(), &s);
    EXPECT_EQ(owner.seen, 1);
    dlg.DestroyWindow();
    owner.DestroyWindow();
}
