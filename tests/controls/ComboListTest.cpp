/*
 * Tests a combo made of a name button between two arrow buttons: wrapping steps and auto-repeat on
 * the arrows, the children's layout, a popup menu of names with an optional entry that opens a web
 * page, creation failure and painting. SetUp fixes the screen size, loads one 10 x 10 PNG as
 * resource 160 and hooks the shell open call so that addresses are recorded instead of opened. The
 * parent keeps only WM_COMBO_CHANGED. Make creates the combo with the given more flag and adds
 * three names. Changes pumps first, because the notifications are posted rather than sent.
 */
#include "controls/ComboList.h"

#include "ControlFixture.h"
#include "IresStore.h"
#include "controls/ControlMessages.h"
#include "controls/ViewScroll.h"
#include "platform/ui/Shell.h"
#include "platform/ui/SystemMetrics.h"
#include "support/ReportRecorder.h"

#include <QImage>

#include <string>
#include <vector>

namespace {

class ComboListTest : public ControlTest {
  protected:
    void SetUp() override {
        ControlTest::SetUp();
        SetScreenSize(800, 600);
        ASSERT_TRUE(LoadAppResources({{"160.png", SolidPng(10, 10, 0xFFFF0000)}}));
        SetShellOpenHook([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
        parent.only = {WM_COMBO_CHANGED};
    }
    void TearDown() override {
        SetShellOpenHook(nullptr);
        // The combo is destroyed before the screen size is reset and before the base teardown
        // destroys its parent.
        list.DestroyWindow();
        SetScreenSize(0, 0);
        ControlTest::TearDown();
    }
    void Make(int more) {
        ASSERT_TRUE(list.Create(&parent, CRect(10, 10, 210, 35), IDC_COMBO_LIST1, more));
        for (const char* n : {"Shapes", "Icons", "Arrows"})
            list.names.Add(n);
    }
    void Click(Wnd& w) {
        UserMouse(w, QEvent::MouseButtonPress, 5, 5);
        UserMouse(w, QEvent::MouseButtonRelease, 5, 5);
    }
    // The WM_COMBO_CHANGED posts so far; each must carry 0 / 0.
    size_t Changes() {
        PumpMessages();
        size_t n = parent.got.size();
        for (const auto& e : parent.got) {
            EXPECT_EQ(e.wParam, 0u);
            EXPECT_EQ(e.lParam, 0);
        }
        parent.got.clear();
        return n;
    }
    ComboList list;
    std::vector<std::string> opened;
};

TEST_F(ComboListTest, AWindowThatCannotBeMadeIsToldAndMakesNoChildren) {
    ReportRecorder reports;
    Wnd gone; // a parent without a window
    // A Wnd with no window cannot be a parent. The failed create call is reported by its
    // expression text, and none of the three children is made.
    EXPECT_FALSE(list.Create(&gone, CRect(10, 10, 210, 35), IDC_COMBO_LIST1, 0));
    EXPECT_EQ(reports.expressions(),
              std::vector<std::string>{"CWnd::Create(NULL,NULL,WS_CHILD|WS_VISIBLE,r,prnt,id)"});
    EXPECT_EQ(list.GetSafeHwnd(), nullptr);
    EXPECT_EQ(list.edit.GetSafeHwnd(), nullptr);
    EXPECT_EQ(list.btn1.GetSafeHwnd(), nullptr);
    EXPECT_EQ(list.btn2.GetSafeHwnd(), nullptr);
    EXPECT_EQ(list.created, 0);
}

TEST_F(ComboListTest, ArrowsStepAndWrap) {
    Make(0);
    // Selecting from code also moves the name button's cat to 2.
    list.SetCurSel(2);
    EXPECT_EQ(list.edit.cat, 2);
    EXPECT_EQ(Changes(), 0u) << "selecting from code reports nothing";
    // btn2 steps forward and wraps from the last name, 2, to 0. btn1 steps back and wraps from 0
    // to 2, then goes on to 1.
    Click(list.btn2);
    EXPECT_EQ(list.cur, 0);
    EXPECT_EQ(list.edit.cat, 0);
    EXPECT_EQ(Changes(), 1u);
    Click(list.btn1);
    EXPECT_EQ(list.cur, 2);
    EXPECT_EQ(Changes(), 1u);
    Click(list.btn1);
    EXPECT_EQ(list.cur, 1);
    EXPECT_EQ(Changes(), 1u);
}

TEST_F(ComboListTest, HeldArrowRepeatsAfterTheDelay) {
    Make(0);
    // The press steps at once, from 0 to 1. Nothing more happens for 1000 ms, and the repeat then
    // steps every 100 ms: at 1100 ms to 2, and by 1300 ms on through 0 to 1. That is four changes
    // in all.
    UserMouse(list.btn2, QEvent::MouseButtonPress, 5, 5);
    EXPECT_EQ(list.cur, 1);
    AdvanceTestClock(1000);
    EXPECT_EQ(list.cur, 1);
    AdvanceTestClock(100);
    EXPECT_EQ(list.cur, 2);
    AdvanceTestClock(200);
    EXPECT_EQ(list.cur, 1) << "wrapped past the last name";
    EXPECT_EQ(Changes(), 4u);
    UserMouse(list.btn2, QEvent::MouseButtonRelease, 5, 5);
}

TEST_F(ComboListTest, ChildrenFollowTheSize) {
    Make(0);
    list.MoveWindow(10, 10, 300, 30);
    CRect r1, r0, r2;
    list.btn1.GetWindowRect(&r1);
    list.edit.GetWindowRect(&r0);
    list.btn2.GetWindowRect(&r2);
    list.ScreenToClient(&r1);
    list.ScreenToClient(&r0);
    list.ScreenToClient(&r2);
    // Each arrow is 25 pixels wide and as tall as the combo, and the name button fills the 250
    // pixels between them.
    EXPECT_EQ(r1, CRect(0, 0, 25, 30));
    EXPECT_EQ(r0, CRect(25, 0, 275, 30));
    EXPECT_EQ(r2, CRect(275, 0, 300, 30));
}

TEST_F(ComboListTest, MenuPicksANameEvenTheCurrentOne) {
    Make(0);
    list.SetCurSel(1);
    UserMouse(list.edit, QEvent::MouseButtonPress, 5, 5);
    ASSERT_TRUE(list.edit.menu);
    SMenu& menu = *list.edit.menu;
    // With the more flag at 0 the menu holds just the three names, with no separator or extra
    // entry. Only the current name carries the tick icon.
    ASSERT_EQ(menu.nitm, 3) << "only the names without the more flag";
    EXPECT_EQ(menu.hang, 0);
    EXPECT_EQ(menu.items[1]->text, "Icons");
    EXPECT_NE(menu.items[1]->icon.buf, nullptr) << "the current name is ticked";
    EXPECT_EQ(menu.items[0]->icon.buf, nullptr);
    UserMouse(list.edit, QEvent::MouseButtonRelease, 5, 5);

    // Picking the name that is already current still posts a change and closes the menu.
    UserMouse(*menu.items[1], QEvent::MouseButtonPress, 40, 5);
    EXPECT_EQ(list.cur, 1);
    EXPECT_EQ(Changes(), 1u) << "the current name still reports";
    EXPECT_EQ(menu.open, 0);

    UserMouse(list.edit, QEvent::MouseButtonPress, 5, 5);
    UserMouse(list.edit, QEvent::MouseButtonRelease, 5, 5);
    UserMouse(*list.edit.menu->items[2], QEvent::MouseButtonPress, 40, 5);
    EXPECT_EQ(list.cur, 2);
    // A pick from the menu updates both the combo's cur and the name button's cat.
    EXPECT_EQ(list.edit.cat, 2);
    EXPECT_EQ(Changes(), 1u);
    EXPECT_TRUE(opened.empty());
}

TEST_F(ComboListTest, MoreEntryOpensTheWebPageOnly) {
    Make(1);
    UserMouse(list.edit, QEvent::MouseButtonPress, 5, 5);
    UserMouse(list.edit, QEvent::MouseButtonRelease, 5, 5);
    SMenu& menu = *list.edit.menu;
    // With the more flag set there are five items: the three names, a separator and the extra
    // entry. That entry's id is 3, one past the last name index.
    ASSERT_EQ(menu.nitm, 5);
    EXPECT_EQ(menu.items[3]->kind, MenuButton::kSeparator);
    EXPECT_EQ(menu.items[4]->text, "Get More Shapes & Icons...");
    EXPECT_EQ(menu.items[4]->id, 3);
    // The extra entry only hands an address containing page=shpmore to the shell. The selection
    // stays at 0 and nothing is posted.
    UserMouse(*menu.items[4], QEvent::MouseButtonPress, 40, 5);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("page=shpmore"), std::string::npos) << opened[0];
    EXPECT_EQ(list.cur, 0);
    EXPECT_EQ(Changes(), 0u);
}

TEST_F(ComboListTest, EmptyListStaysPut) {
    // Created with the default more flag and no names. Both arrows leave cur at 0 and post
    // nothing.
    ASSERT_TRUE(list.Create(&parent, CRect(10, 10, 210, 35), IDC_COMBO_LIST1));
    Click(list.btn1);
    Click(list.btn2);
    EXPECT_EQ(list.cur, 0);
    EXPECT_EQ(Changes(), 0u);
    list.edit.RedrawWindow(); // nothing to show, nothing to fail
}

int DarkPixels(Wnd& w) {
    int n = 0;
    const QImage& img = w.backing();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            // A pixel counts as dark only when every channel is below 60.
            n += qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60;
        }
    return n;
}

TEST_F(ComboListTest, NameButtonShowsTheNameBlackAndLighterWhileHovered) {
    Make(0);
    list.SetCurSel(1);
    list.edit.RedrawWindow();
    const QRgb calm = At(list.edit, 3, 20);
    // 0x587684 has channels 88, 118 and 132, all above 60, so the calm name adds no dark pixels.
    EXPECT_EQ(DarkPixels(list.edit), 0) << "the name in 0x587684";
    UserMouse(list.edit, QEvent::MouseMove, 75, 12);
    const QRgb hot = At(list.edit, 3, 20);
    // Hovering brightens the background at (3, 20) and draws the name in black.
    EXPECT_GT(qRed(hot) + qGreen(hot) + qBlue(hot), qRed(calm) + qGreen(calm) + qBlue(calm));
    EXPECT_GT(DarkPixels(list.edit), 5) << "the name in black";
}

} // namespace
