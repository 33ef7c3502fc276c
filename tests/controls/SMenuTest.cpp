/*
 * Tests SMenu pop-up menus on a simulated 800 x 600 screen, opened beneath an anchor button or at
 * a point, with the parent recording only the three menu messages. Items are added before Create,
 * and closing empties the menu, so each opening of the same object adds its items anew. The tests
 * cover sizing and placement against screen edges, which clicks report and close, the per-opening
 * check Sent makes on a command's lParam, deactivation, the slider, duplicate ids and the item
 * cap, caption and shortcut drawing, the font list and the hang strip. TearDown closes any open
 * menu and resets the screen size.
 */
#include "controls/SMenu.h"

#include "ControlFixture.h"
#include "IresStore.h"
#include "controls/ControlMessages.h"
#include "controls/VScrollCtrl.h"
#include "platform/ui/SystemMetrics.h"
#include "scene/KxScene.h"
#include "scene/KxText.h"
#include "scene/StBase.h"
#include "scene/UiText.h"
#include "support/ReportRecorder.h"

#include <QApplication>
#include <QImage>

#include <string>
#include <vector>

namespace {

// Used only as the window the menu opens beneath.
class Anchor : public BaseButton {};

class SMenuTest : public ControlTest {
  protected:
    void SetUp() override {
        ControlTest::SetUp();
        SetScreenSize(800, 600);
        // Makes the parent record only these messages, so counts of parent.got see nothing else.
        parent.only = {WM_MENU_COMMAND, WM_MENU_SLIDER, WM_MENU_CLOSED};
        ASSERT_TRUE(anchor.Create(&parent, CRect(20, 10, 80, 30), 1100));
        ASSERT_TRUE(LoadAppResources(
            {{"160.png", SolidPng(10, 10, 0xFFFF0000)}, {"tick_2.png", SolidPng(12, 12, 0xFF0000FF)}}));
    }
    void TearDown() override {
        menu.Close();
        SetScreenSize(0, 0);
        ControlTest::TearDown();
    }
    CRect MenuRect() {
        CRect r;
        menu.GetWindowRect(&r);
        return r;
    }
    CRect AnchorRect() {
        CRect r;
        anchor.GetWindowRect(&r);
        return r;
    }
    // Presses item n (the mouse over it first) and delivers what was posted.
    void Press(int n, int x = 40, int y = 5) {
        MenuButton& item = *menu.items[n];
        UserMouse(item, QEvent::MouseMove, x, y);
        UserMouse(item, QEvent::MouseButtonPress, x, y);
    }
    // Pumps the queue and then takes and clears the record, so each call returns only what arrived
    // since the last one.
    std::vector<RecordingWnd::Entry> Posted() {
        PumpMessages();
        std::vector<RecordingWnd::Entry> got = parent.got;
        parent.got.clear();
        return got;
    }

    Anchor anchor;
    SMenu menu;
};

TEST_F(SMenuTest, SizeGrowsWithItemsAndHasAMinimum) {
    menu.AddText(1, "A");
    menu.AddText(2, "B");
    menu.AddText(3, "C");
    menu.Create(&parent, &anchor, 0);
    CRect r = MenuRect(), a = AnchorRect();
    EXPECT_EQ(r.left, a.left);
    EXPECT_EQ(r.top, a.bottom);
    EXPECT_EQ(r.Width(), 100);
    // A 5-pixel top margin, 20 per text item and a 5-pixel bottom margin.
    EXPECT_EQ(r.Height(), 5 + 3 * 20 + 5);
    EXPECT_EQ(anchor.forced, 1) << "the anchor paints highlighted while open";
    menu.Close();
    EXPECT_EQ(anchor.forced, -1);

    // The same object again without adds: an empty menu of the minimum size.
    menu.Create(&parent, &anchor, 0);
    EXPECT_EQ(menu.nitm, 0);
    EXPECT_EQ(MenuRect().Width(), 100);
    // An empty menu under an anchor still takes 50 plus the bottom margin.
    EXPECT_EQ(MenuRect().Height(), 50 + 5);
    menu.Close();

    menu.AddText(1, "A");
    menu.Create(&parent, CPoint(30, 40));
    // At a point a single item still gives a 100 + 5 high menu.
    EXPECT_EQ(MenuRect(), CRect(30, 40, 130, 40 + 100 + 5));
    menu.Close();

    // A long caption widens the menu to its extent plus 55; sliders and the
    // font list ask for 270 and 300.
    const std::string longText = "A rather long caption for the menu#Ctrl+Shift+Alt+L";
    UiText ut(longText, 0);
    CSize ext;
    ut.GetExtent(ext);
    ASSERT_GT(ext.cx + 55, 100);
    menu.AddText(1, longText);
    EXPECT_EQ(menu.mszx, ext.cx + 55);
    menu.AddSlider(2, "Opacity");
    EXPECT_EQ(menu.mszx, std::max<int>(ext.cx + 55, 270));
    // A slider adds 40: its caption and the slider itself.
    EXPECT_EQ(menu.ny, 5 + 20 + 40);
    menu.Separator();
    EXPECT_EQ(menu.ny, 5 + 20 + 40 + 10);
    EXPECT_EQ(menu.items.back()->top, 5 + 20 + 40 + 5);
    EXPECT_EQ(menu.items.back()->bottom, 5 + 20 + 40 + 6);
}

TEST_F(SMenuTest, ScreenEdgesMoveTheMenu) {
    const CRect a = AnchorRect();
    struct Case {
        int screenW, screenH;
        CRect want;
        int hang;
    } cases[] = {
        {800, 600, CRect(a.left, a.bottom, a.left + 100, a.bottom + 55), 1},
        {800, a.bottom + 54, CRect(a.left, a.top - 55, a.left + 100, a.top), 0},       // opens above
        {a.left + 99, 600, CRect(a.right - 100, a.bottom, a.right, a.bottom + 55), 1}, // right-aligned
    };
    for (const Case& c : cases) {
        SetScreenSize(c.screenW, c.screenH);
        menu.Create(&parent, &anchor, 1);
        EXPECT_EQ(MenuRect(), c.want) << c.screenW << "x" << c.screenH;
        EXPECT_EQ(menu.hang, c.hang);
        menu.Close();
    }
    // At a point the menu shifts back by the overflow.
    SetScreenSize(400, 300);
    menu.Create(&parent, CPoint(350, 250));
    // 350 + 100 overflows 400 by 50, giving left 300; 250 + 105 overflows 300 by 55, giving top
    // 195.
    EXPECT_EQ(MenuRect(), CRect(300, 195, 400, 300));
}

TEST_F(SMenuTest, ClicksReportByFlagsAndOnlyPlainCommandsClose) {
    struct Case {
        int flags, id;
        bool reports, staysOpen;
    } cases[] = {
        {MenuButton::kPlain, 7, true, false},    {MenuButton::kCaption, 7, true, true},
        {MenuButton::kToggle, 7, true, true},    {MenuButton::kInfo, 7, true, true},
        {MenuButton::kPlain, -1, false, false},  {MenuButton::kToggle, -1, false, true},
        {MenuButton::kDisabled, 7, false, true}, // takes no mouse input
    };
    for (const Case& c : cases) {
        menu.AddText(0, "First");
        menu.AddText(c.id, "Second", nullptr, c.flags);
        menu.Create(&parent, &anchor, 0);
        Press(1);
        std::vector<RecordingWnd::Entry> got = Posted();
        const std::string what = std::to_string(c.flags) + "/" + std::to_string(c.id);
        size_t k = 0;
        if (c.reports) {
            ASSERT_GT(got.size(), k) << what;
            EXPECT_EQ(got[k].msg, WM_MENU_COMMAND) << what;
            EXPECT_EQ(got[k].wParam, WPARAM(c.id)) << what;
            // The command's lParam identifies the opening it came from.
            EXPECT_TRUE(menu.Sent(got[k].lParam)) << what;
            ++k;
        }
        if (!c.staysOpen) {
            ASSERT_GT(got.size(), k) << what;
            EXPECT_EQ(got[k].msg, WM_MENU_CLOSED) << what;
            ++k;
        }
        EXPECT_EQ(got.size(), k) << what;
        EXPECT_EQ(menu.open, c.staysOpen ? 1 : 0) << what;
        // A closed menu also has no window any more.
        EXPECT_EQ(menu.GetSafeHwnd() != nullptr, c.staysOpen) << what;
        menu.Close();
        // Drains what Close posted so it does not leak into the next case.
        Posted();
    }
}

// A command still queued from an earlier opening of the same menu object
// speaks for that opening only.
TEST_F(SMenuTest, ACommandOfAnEarlierOpeningIsRefusedAfterTheNextOpening) {
    std::vector<LPARAM> sent;
    for (int opening = 0; opening < 2; ++opening) {
        menu.AddText(7, "Item");
        menu.Create(&parent, &anchor, 0);
        Press(0);
        const std::vector<RecordingWnd::Entry> got = Posted();
        ASSERT_FALSE(got.empty());
        ASSERT_EQ(got[0].msg, WM_MENU_COMMAND);
        ASSERT_EQ(menu.open, 0) << "a plain command closes the menu";
        sent.push_back(got[0].lParam);
    }
    EXPECT_TRUE(menu.Sent(sent[1]));
    // After reopening, the earlier opening's lParam no longer matches.
    EXPECT_FALSE(menu.Sent(sent[0])) << "the first opening's command taken for the second's";
    menu.AddText(7, "Item");
    menu.Create(&parent, &anchor, 0);
    EXPECT_FALSE(menu.Sent(sent[1])) << "a command of a closed opening taken for the open one";
}

TEST_F(SMenuTest, DeactivationClosesUnlessStayOpen) {
    menu.AddText(0, "Item");
    menu.Create(&parent, &anchor, 1);
    EXPECT_EQ(Wnd::GetActiveWindow(), &menu) << "an opened menu takes the activation";
    // With stayopen set, losing the activation leaves the menu open.
    menu.stayopen = 1;
    parent.SetActiveWindow();
    EXPECT_EQ(menu.open, 1);
    menu.SetActiveWindow();
    menu.stayopen = 0;
    // A click on another window of the program takes the activation.
    QtClick(parent, CPoint(150, 150));
    EXPECT_EQ(menu.open, 0);
    EXPECT_EQ(menu.nitm, 0) << "closing empties the menu";
    // Back to the top margin alone.
    EXPECT_EQ(menu.ny, 5);
    ASSERT_EQ(parent.got.size(), 1u);
    EXPECT_EQ(parent.got[0].msg, WM_MENU_CLOSED);
}

TEST_F(SMenuTest, SliderReportsClampedPositions) {
    menu.AddSlider(12, "Opacity: 50%");
    menu.Create(&parent, &anchor, 0);
    ASSERT_EQ(menu.nitm, 2);
    MenuButton& caption = *menu.items[0];
    MenuButton& slider = *menu.items[1];
    // AddSlider puts a caption with id -1 before the slider, and GetItem(12, 1) finds that caption
    // through the slider's id.
    EXPECT_EQ(caption.id, -1);
    EXPECT_EQ(caption.flags, MenuButton::kCaption);
    EXPECT_EQ(slider.spos, 100);
    CRect r;
    slider.GetClientRect(&r);
    EXPECT_EQ(r, CRect(0, 0, 210, 15));
    EXPECT_EQ(menu.GetItem(12, 1), &caption);

    UserMouse(slider, QEvent::MouseButtonPress, 100, 5);
    std::vector<RecordingWnd::Entry> got = Posted();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].msg, WM_MENU_COMMAND) << "the press reports the slider's id";
    EXPECT_EQ(menu.open, 1);
    struct Move {
        int x, pos;
    } moves[] = {{-30, 0}, {500, 200}, {57, 57}};
    for (const Move& m : moves) {
        UserMouse(slider, QEvent::MouseMove, m.x, 5);
        got = Posted();
        ASSERT_EQ(got.size(), 1u) << m.x;
        EXPECT_EQ(got[0].msg, WM_MENU_SLIDER);
        EXPECT_EQ(got[0].wParam, 12u);
        EXPECT_EQ(got[0].lParam, m.pos);
        EXPECT_EQ(slider.spos, m.pos);
    }
    // Releasing ends the drag, so the later move posts nothing.
    UserMouse(slider, QEvent::MouseButtonRelease, 57, 5);
    UserMouse(slider, QEvent::MouseMove, 90, 5);
    EXPECT_TRUE(Posted().empty()) << "no capture, no report";

    menu.SetSPos(12, 33);
    EXPECT_EQ(slider.spos, 33);
    menu.SetText(12, "Opacity: 33%");
    EXPECT_EQ(caption.text, "Opacity: 33%");
    EXPECT_TRUE(Posted().empty()) << "changes from code report nothing";
}

TEST_F(SMenuTest, DuplicateIdsAreReportedAndAddedAndTheCountIsCapped) {
    ReportRecorder reports;
    menu.AddText(4, "One");
    menu.AddText(4, "Two");
    EXPECT_EQ(menu.nitm, 2);
    // The duplicate fails the "GetItem(id)==NULL" check, is reported, and is still added.
    EXPECT_EQ(reports.expressions(), std::vector<std::string>{"GetItem(id)==NULL"});
    while (menu.nitm < SMenu::kMaxItems)
        menu.Separator();
    menu.AddText(9, "Too many");
    menu.AddSlider(10, "Too many");
    EXPECT_EQ(menu.nitm, SMenu::kMaxItems);
    EXPECT_EQ(menu.GetItem(9), nullptr);
}

// Pixels of a band of columns that are dark (black text) or blue-tinted
// (the shortcut's and the hovered caption's 0x5093B3).
int CountPixels(Wnd& w, int x0, int x1, bool (*test)(QRgb)) {
    // Counts over every row of the window's backing image, within columns x0 to x1.
    int n = 0;
    const QImage& img = w.backing();
    for (int y = 0; y < img.height(); ++y)
        for (int x = x0; x < x1; ++x)
            n += test(img.pixel(x, y));
    return n;
}
bool Dark(QRgb p) {
    return qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80;
}
bool Bluish(QRgb p) {
    // The blue 0x5093B3 passes, since 0xB3 - 0x50 is 99.
    return qBlue(p) > qRed(p) + 60;
}

TEST_F(SMenuTest, TextShowsCaptionLeftAndShortcutRight) {
    // The text after # is the shortcut, drawn right-aligned.
    menu.AddText(1, "Remove#Ctrl+Del");
    menu.Create(&parent, &anchor, 0);
    menu.RedrawWindow();
    MenuButton& item = *menu.items[0];
    const int w = menu.mszx;
    item.RedrawWindow();
    EXPECT_GT(CountPixels(item, 30, 60, Dark), 20) << "the caption in black on the left";
    EXPECT_EQ(CountPixels(item, 30, 60, Bluish), 0);
    EXPECT_GT(CountPixels(item, w - 40, w - 15, Bluish), 10) << "the shortcut in blue on the right";
    EXPECT_EQ(CountPixels(item, w - 40, w - 15, Dark), 0);
    EXPECT_EQ(CountPixels(item, w - 14, w - 5, Bluish) + CountPixels(item, w - 14, w - 5, Dark), 0)
        << "nothing right of the text rectangle inside the frame";
}

TEST_F(SMenuTest, FontListPicksTheHoveredFontAndTicksTheCurrentOne) {
    // Adds a second font, so the list has two rows.
    ASSERT_EQ(FtLib::AddFont(nullptr, (kDejaVu + "DejaVuSerif.ttf").c_str(), false, -1), 0);
    ASSERT_EQ(FtLib::GetNumFonts(), 2);
    KxScene doc;
    // A selected text using font 1, in the scene the font list reads through StBase::gscene.
    auto* text = new KxText;
    text->selected = 1;
    text->font = FtLib::GetFontName(1);
    doc.objs.push_back(text);
    StBase::gscene = &doc;

    menu.AddFontList();
    menu.Create(&parent, CPoint(0, 300));
    menu.RedrawWindow();
    MenuButton& list = *menu.items[0];
    ASSERT_EQ(list.kind, MenuButton::kFontList);
    ASSERT_TRUE(list.scr);
    EXPECT_FLOAT_EQ(list.scr->step, 0.5f);
    CRect r;
    list.GetClientRect(&r);
    // The list is 300 - 55 wide and 200 high.
    EXPECT_EQ(r, CRect(0, 0, 300 - 55, 200));

    // Row 1 is the current font: the tick at (10, 22).
    list.RedrawWindow();
    EXPECT_TRUE(Bluish(At(list, 15, 27))) << "tick";
    EXPECT_FALSE(Bluish(At(list, 15, 7)));

    UserMouse(list, QEvent::MouseMove, 60, 8);
    // y = 8 lies in row 0.
    EXPECT_EQ(list.hfont, FtLib::GetFontName(0));
    UserMouse(list, QEvent::MouseButtonPress, 60, 8);
    EXPECT_EQ(text->font, FtLib::GetFontName(0));
    std::vector<RecordingWnd::Entry> got = Posted();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].msg, WM_MENU_COMMAND);
    EXPECT_EQ(got[0].wParam, 2u);
    EXPECT_EQ(menu.open, 1) << "the font list keeps the menu open";
    UserMouse(list, QEvent::MouseButtonRelease, 60, 8);

    // Scrolling down half way moves the rows (two rows in 200 pixels: by
    // 160 x 0.5) and redraws; nothing lies under the old spot any more.
    UserMouse(list.scr->btn2, QEvent::MouseButtonPress, 5, 5);
    UserMouse(list.scr->btn2, QEvent::MouseButtonRelease, 5, 5);
    EXPECT_FLOAT_EQ(list.scr->pos, 0.5f);
    UserMouse(list, QEvent::MouseMove, 60, 8);
    // After the scroll nothing lies under y = 8; row 0 is under y = 85 and row 1 under y = 105.
    EXPECT_EQ(list.hfont, "");
    UserMouse(list, QEvent::MouseMove, 60, 85);
    EXPECT_EQ(list.hfont, FtLib::GetFontName(0));
    UserMouse(list, QEvent::MouseMove, 60, 105);
    EXPECT_EQ(list.hfont, FtLib::GetFontName(1));
    // Clears the scene pointer so it does not outlive doc.
    StBase::gscene = nullptr;
}

TEST_F(SMenuTest, HangStripJoinsTheMenuToItsAnchor) {
    QRgb with = 0, without = 0;
    for (int hang : {1, 0}) {
        menu.AddText(1, "A");
        menu.Create(&parent, &anchor, hang);
        (hang ? with : without) = Painted(menu, 30, 1);
        menu.Close();
    }
    EXPECT_LT(qBlue(with), qRed(with)) << "the pale yellow strip";
    EXPECT_GT(qBlue(without), qRed(without)) << "the menu's blue frame";
}

} // namespace

TEST_F(SMenuTest, AMenuTallerThanTheScreenStartsAtItsTop) {
    SetScreenSize(400, 300);
    for (int32_t id = 1; id <= 20; ++id) menu.AddText(id, "Item");
    menu.Create(&parent, CPoint(50, 250));
    // Twenty items make 5 + 400 + 5 = 410, taller than the 300-high screen, so the menu starts at
    // the top.
    EXPECT_EQ(MenuRect(), CRect(50, 0, 150, 410));
    menu.Close();
}
