/*
 * Drives the main window's canvas view with mouse and key events and checks selection, dragging,
 * typing into texts, the context menu and shortcuts against the scene and against what is posted.
 * From SetUp on, the fixture records every post into posts. ToMain and Posted keep only the posts
 * to the main window, so a test clears posts before the action it checks. Objects are added with
 * AddSquare or AddText, and Repaint follows before any input. Selected gives the selected objects'
 * names joined, as in "AB", and ViewPt turns scene coordinates into view points.
 */
#include "app/MainViewFixture.h"
#include "app/MenuCommands.h"
#include "app/forms/StylePages.h"
#include "controls/ControlMessages.h"
#include "controls/Ruler.h"
#include "controls/SMenu.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/SystemMetrics.h"
#include "support/KeyAtFocus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MainViewEditTest : public MainViewFixture {
  protected:
    void SetUp() override {
        MainViewFixture::SetUp();
        // From now on every post lands in posts; the tests filter it and clear it themselves.
        SetPostRecorder([this](const MSG& m) { posts.push_back(m); });
    }
    void TearDown() override {
        // The recorder captures this, so it is removed before the base fixture tears down.
        SetPostRecorder(nullptr);
        MainViewFixture::TearDown();
    }
    // Three squares stacked over the origin, A at the bottom.
    void Stack() {
        // Each square is 60 wide from its corner, so all three cover the origin: A spans -40..20,
        // B -30..30 and C -20..40.
        AddSquare(-40, -40, 60, "A");
        AddSquare(-30, -30, 60, "B");
        AddSquare(-20, -20, 60, "C");
        Repaint();
    }
    // What was posted to the main window.
    std::vector<MSG> ToMain() const {
        std::vector<MSG> got;
        // Only posts whose window is the main window count.
        for (const MSG& m : posts)
            if (m.hwnd == &mw) got.push_back(m);
        return got;
    }
    std::vector<UINT> Posted() const {
        std::vector<UINT> got;
        for (const MSG& m : ToMain()) got.push_back(m.message);
        return got;
    }
    // The menu item's label of id, or "" when the canvas's menu has none.
    std::string Item(int32_t id) {
        // There is no menu before the first right-click, and that case answers "" too.
        MenuButton* b = view().menu ? view().menu->GetItem(id) : nullptr;
        return b ? b->text : "";
    }
    void PressItem(int32_t id) {
        MenuButton* b = view().menu->GetItem(id);
        ASSERT_NE(b, nullptr) << id;
        // The move comes first so the button is under the mouse when it is pressed, as with a real
        // pointer.
        UserMouse(*b, QEvent::MouseMove, CPoint(10, 5), Qt::NoButton);
        UserMouse(*b, QEvent::MouseButtonPress, CPoint(10, 5)); // the menu closes
    }
    void RightClick(CPoint pt) {
        UserMouse(view(), QEvent::MouseButtonPress, pt, Qt::RightButton);
        UserMouse(view(), QEvent::MouseButtonRelease, pt, Qt::RightButton);
    }

    std::vector<MSG> posts;
};

} // namespace

// At one spot the first click picks the topmost object, each further click picks the one below,
// and after the bottom A it wraps back to C.
TEST_F(MainViewEditTest, ClicksCycleDownAStackAndEmptyCanvasClears) {
    Stack();
    const CPoint spot = ViewPt(0, 0);
    for (const char* expected : {"C", "B", "A", "C"}) {
        Click(spot);
        EXPECT_EQ(Selected(), expected);
    }
    Click(spot, Qt::ControlModifier);
    EXPECT_EQ(Selected(), "BC") << "Ctrl adds the next one below";
    Click(ViewPt(200, 150));
    EXPECT_EQ(Selected(), "");
    EXPECT_EQ(Wnd::GetFocus(), &view()) << "a click gives the canvas the keys";
    const std::vector<UINT> got = Posted();
    // There are six clicks in all (four plain, one with Ctrl, one on empty canvas), and each posts
    // one canvas click and one selection change.
    EXPECT_EQ(std::count(got.begin(), got.end(), WM_CANVAS_CLICK), 6);
    EXPECT_EQ(std::count(got.begin(), got.end(), WM_SEL_CHANGED), 6);
}

TEST_F(MainViewEditTest, ARubberBandSelectsWhatItMeetsAndIsDrawnDashed) {
    AddSquare(-150, -100, 40, "A");
    AddSquare(-60, -100, 40, "B");
    AddSquare(100, 50, 40, "C");
    Repaint();
    // The band runs from (-170,-120) to (-50,-80): it holds all of A (-150..-110) but only the
    // left 10 units of B (-60..-20), and it misses C.
    const CPoint from = ViewPt(-170, -120), to = ViewPt(-50, -80);
    UserMouse(view(), QEvent::MouseButtonPress, from);
    UserMouse(view(), QEvent::MouseMove, to);
    // 2 is the drag mode the view holds while a band is drawn.
    EXPECT_EQ(view().dragmode, 2);
    // The band's dashes start black at its top-left corner.
    EXPECT_EQ(At(view(), from.x + 1, from.y), 0xFF000000u);
    EXPECT_EQ(At(view(), from.x + 3, from.y), 0xFF000000u);
    // The first dash ends three pixels in, so the fourth pixel is white.
    EXPECT_EQ(At(view(), from.x + 4, from.y), 0xFFFFFFFFu);
    UserMouse(view(), QEvent::MouseButtonRelease, to);
    EXPECT_EQ(Selected(), "AB");
    // Releasing erases the band, so its first dash is no longer black.
    EXPECT_NE(At(view(), from.x + 3, from.y), 0xFF000000u) << "the band is gone";
}

TEST_F(MainViewEditTest, ADragAtDoubleZoomMovesByHalfTheMouseDistanceInOneUndoStep) {
    // At 200 % one scene unit is two view pixels.
    mw.ScaleClick(200);
    KxShape* a = AddSquare(0, 0, 50, "A");
    AddSquare(-100, -100, 20, "B");
    Repaint();
    const Mat4 before = a->mat;
    const CRect was = a->GetRect(1);
    const int32_t undo = scene().pundo;
    // A press on an unselected object selects it and the same drag moves it.
    Drag(ViewPt(50, 50), ViewPt(90, 70));
    EXPECT_EQ(Selected(), "A");
    EXPECT_EQ(scene().editing, 0u) << "committed at the release";
    EXPECT_EQ(a->GetRect(1), was + CPoint(40, 20)) << "view pixels at 200 %";
    // m[12] and m[13] are the translation: the 40 x 20 pixel drag divided by the zoom of 2 gives
    // 20 x 10 units.
    EXPECT_FLOAT_EQ(a->mat.m[12] - before.m[12], 20);
    EXPECT_FLOAT_EQ(a->mat.m[13] - before.m[13], 10);
    // Press, moves and release together make one undo step.
    EXPECT_EQ(scene().pundo, undo + 1);
    // Undo restores the matrix from before the drag; objs[0] is A, the first object added.
    scene().Undo();
    EXPECT_EQ(scene().objs[0]->mat, before);
}

TEST_F(MainViewEditTest, ADragOnOneOfTwoSelectedObjectsMovesBoth) {
    KxShape* a = AddSquare(-150, -100, 40, "A");
    KxShape* b = AddSquare(-60, -100, 40, "B");
    KxShape* c = AddSquare(100, 50, 40, "C");
    Repaint();
    // A band over A and B selects both; a drag on B moves them together.
    Drag(ViewPt(-170, -120), ViewPt(-10, -50));
    ASSERT_EQ(Selected(), "AB");
    const CRect wasA = a->GetRect(1), wasB = b->GetRect(1), wasC = c->GetRect(1);
    const int32_t undo = scene().pundo;
    // The drag starts on B, which is already selected, so the selection is kept and both objects
    // move by the same (30, 20).
    Drag(ViewPt(-40, -80), ViewPt(-10, -60));
    EXPECT_EQ(Selected(), "AB");
    EXPECT_EQ(a->GetRect(1), wasA + CPoint(30, 20));
    EXPECT_EQ(b->GetRect(1), wasB + CPoint(30, 20));
    EXPECT_EQ(c->GetRect(1), wasC);
    EXPECT_EQ(scene().pundo, undo + 1) << "one undo step for both";
}

TEST_F(MainViewEditTest, TypingEditsTheCurrentTextAtTheCaret) {
    KxText* t = AddText(-100, -60, "ab");
    KxText* u = AddText(-100, 40, "cd");
    Repaint();
    // Nothing has been clicked yet, so there is no text for the key to go to.
    Key(view(), Qt::Key_X, "x");
    EXPECT_EQ(t->text, "ab") << "no current text: the key does nothing";
    // The click lands inside t and makes it the current text.
    Click(ViewPt(-60, -20));
    ASSERT_EQ(scene().GetCurrent(), t);
    // The caret is set directly, between a and b.
    t->caret = 1;
    Key(view(), Qt::Key_X, "x");
    EXPECT_EQ(t->text, "axb");
    // After the x the caret is at 2, so the two backspaces remove x and then a.
    Key(view(), Qt::Key_Backspace, "\b");
    Key(view(), Qt::Key_Backspace, "\b");
    EXPECT_EQ(t->text, "b");
    // Delete removes the character after the caret, the remaining b.
    Key(view(), Qt::Key_Delete);
    EXPECT_EQ(t->text, "");
    EXPECT_EQ(scene().phase, 5);
    EXPECT_EQ(view().blink, 5);
    EXPECT_EQ(scene().CanUndo(), 0) << "typing takes no snapshot";
    // Tab steps to the next selected text; with one selected it stays.
    u->selected = 1;
    Key(view(), Qt::Key_Tab, "\t");
    EXPECT_EQ(scene().GetCurrent(), u);
    // u's caret is at its end, so the y is appended.
    Key(view(), Qt::Key_Y, "y");
    EXPECT_EQ(u->text, "cdy");
    // Up makes t the current text again.
    Key(view(), Qt::Key_Up);
    EXPECT_EQ(scene().GetCurrent(), t);
}

// A combining mark typed after a letter, as a keyboard without the composed
// key or an input method gives it, joins the letter when the text's code
// page has the two only as one; a mark it has no place for is refused.
TEST_F(MainViewEditTest, ACombiningMarkTypedJoinsTheLetterBeforeTheCaret) {
    // Each case sets the text and caret, types the characters and checks the text and caret that
    // remain. Code page 1252 has é as the single byte 0xE9 but has no composed z with an acute.
    const struct {
        const char* what;
        const char* text;
        int caret;
        QString typed;
        std::string kept;
        int caretAfter;
    } cases[] = {
        {"e and an acute at the end", "Sprout", 6, QStringLiteral("e\u0301"), "Sprout\xE9", 7},
        {"an acute after a letter in the middle", "Cafe!", 4, QStringLiteral("\u0301"), "Caf\xE9!", 4},
        {"two acutes: the second has no composed form", "e", 1, QStringLiteral("\u0301\u0301"), "\xE9", 1},
        {"an acute with nothing before it", "", 0, QStringLiteral("\u0301"), "", 0},
        {"an acute on a letter that has no composed form in the code page", "z", 1, QStringLiteral("\u0301"), "z", 1},
    };
    KxText* t = AddText(-100, -60, "ab");
    Repaint();
    Click(ViewPt(-60, -20));
    ASSERT_EQ(scene().GetCurrent(), t);
    // The composing depends on the text's code page, and all the cases assume 1252.
    ASSERT_EQ(t->CodePage(), 1252);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        t->text = c.text;
        t->caret = c.caret;
        // Each UTF-16 unit goes as its own key event to the focused widget, with the upper-cased
        // character as the key code, so the mark arrives after the letter.
        for (QChar ch : c.typed) ASSERT_TRUE(KeyAtFocus(ch.toUpper().unicode(), Qt::NoModifier, QString(ch)));
        // Pumping lets any posted handling of the keys finish before the text is read.
        PumpMessages();
        // Example: in "Sprout" with the caret at 6, the e goes in and the caret moves to 7, then
        // the acute turns that e into 0xE9 and the caret stays at 7.
        EXPECT_EQ(t->text, c.kept);
        EXPECT_EQ(t->caret, c.caretAfter);
    }
}

TEST_F(MainViewEditTest, TheContextMenuOffersWhatTheSelectionAllows) {
    AddText(-100, -60, "ab");
    Stack();
    // On empty canvas with nothing selected there are only the commands that add objects, set the
    // background or select all.
    RightClick(ViewPt(200, 150));
    for (int32_t id : {kViewNewText, kViewNewShape, kViewImportImage, kViewBackground, kViewSelectAll}) EXPECT_NE(Item(id), "") << id;
    for (int32_t id : {kViewDuplicate, kViewRemove, kViewEditStyles, kViewSaveStyle, kViewFirstObject}) EXPECT_EQ(Item(id), "") << id;

    // On the stack with nothing selected, the menu lists the objects under the point from the
    // bottom up and nothing more.
    RightClick(ViewPt(0, 0));
    EXPECT_EQ(Item(kViewFirstObject), "Shape A");
    EXPECT_EQ(Item(kViewFirstObject + 1), "Shape B");
    EXPECT_EQ(Item(kViewFirstObject + 2), "Shape C");
    EXPECT_EQ(Item(kViewFirstObject + 3), "");

    // The click selects C, the topmost object.
    Click(ViewPt(0, 0));
    ASSERT_EQ(Selected(), "C");
    RightClick(ViewPt(0, 0));
    // With C selected the menu offers commands on the selection; C is already on top, and
    // BringToFront is absent.
    for (int32_t id : {kViewEditStyles, kViewDuplicate, kViewRemove, kViewSendToBack, kViewSaveStyle, kViewBackground}) EXPECT_NE(Item(id), "") << id;
    for (int32_t id : {kViewNewText, kViewSelectAll, kViewEditText, kViewBringToFront}) EXPECT_EQ(Item(id), "") << id;
    EXPECT_EQ(Item(kViewGroup), "") << "one object does not group";
}

TEST_F(MainViewEditTest, TheContextMenuActsOnTheObjectItNames) {
    Stack();
    RightClick(ViewPt(0, 0));
    // The second object item is B: pressing it selects B alone and closes the menu.
    PressItem(kViewFirstObject + 1);
    EXPECT_EQ(Selected(), "B");
    EXPECT_EQ(view().menu->open, 0);

    RightClick(ViewPt(0, 0));
    // Bring to front moves B to the end of objs, the top of the stack, as an undoable step.
    PressItem(kViewBringToFront);
    ASSERT_EQ(scene().objs.size(), 3u);
    EXPECT_EQ(scene().objs[2]->name, "B");
    EXPECT_TRUE(scene().CanUndo());

    RightClick(ViewPt(0, 0));
    // Remove deletes the selected B and leaves nothing selected.
    PressItem(kViewRemove);
    EXPECT_EQ(scene().objs.size(), 2u);
    EXPECT_EQ(Selected(), "");

    // Cleared so that the first post seen is the one for the new text.
    posts.clear();
    RightClick(ViewPt(200, 150));
    PressItem(kViewNewText); // the main window's Edit command, which adds the text
    ASSERT_FALSE(Posted().empty());
    EXPECT_EQ(Posted()[0], WM_MENU_EDIT);
    EXPECT_EQ(ToMain()[0].wParam, WPARAM(kEditNewText));
    EXPECT_EQ(scene().objs.size(), 3u);
}

TEST_F(MainViewEditTest, AChangeOfTheSceneClosesTheMenuOfObjectsThatMayBeGone) {
    Stack();
    Click(ViewPt(0, 0));
    RightClick(ViewPt(0, 0));
    ASSERT_EQ(view().menu->open, 1);
    ASSERT_EQ(Item(kViewFirstObject + 2), "Shape C");
    // The open menu still lists C when Ctrl+Delete removes the selected C.
    Key(view(), Qt::Key_Delete, "", Qt::ControlModifier);
    EXPECT_EQ(scene().objs.size(), 2u) << "Ctrl+Delete removed C";
    // The menu is either gone or closed, so its item for C can no longer be pressed.
    EXPECT_TRUE(!view().menu || !view().menu->open);

    RightClick(ViewPt(0, 0));
    ASSERT_EQ(Item(kViewFirstObject), "Shape A");
    // A scene change sent to the main window also closes the menu and empties the view's under
    // list.
    mw.SendMessage(WM_SCENE_CHANGED, 1, 0);
    EXPECT_TRUE(!view().menu || !view().menu->open);
    EXPECT_TRUE(view().under.empty());
}

// Runs only where the new menu takes the memory of the closed one (see the
// test program's registration).
class MainViewAddressReuseTest : public MainViewEditTest {};

// A fast user: a click on "Shape B" of the menu, then a right-click on
// another stack before the program has handled the click's command. The
// command belongs to the closed menu, not to the new one made in its place.
TEST_F(MainViewAddressReuseTest, ACommandOfAClosedMenuDoesNotActOnTheMenuOpenedAfterIt) {
    // There are two stacks, A, B, C at the origin and D, E around (110, 60), so the second object
    // item of each menu is B or E.
    Stack();
    AddSquare(80, 30, 60, "D");
    AddSquare(90, 40, 60, "E");
    Repaint();
    RightClick(ViewPt(0, 0));
    ASSERT_EQ(Item(kViewFirstObject + 1), "Shape B");
    // The open menu's address, kept only to compare with the next menu.
    const SMenu* closed = view().menu.get();
    QWidget* b = view().menu->GetItem(kViewFirstObject + 1)->widget();
    // Raw Qt events are sent so the test itself decides when posted work runs.
    QtMouseEvent(b, QEvent::MouseMove, QPoint(10, 5), Qt::NoButton);
    QtMouseEvent(b, QEvent::MouseButtonPress, QPoint(10, 5));
    // One turn of the event loop: the press reaches the menu, which closes;
    // the command it posted waits for the next turn.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(view().menu->open, 0);
    // If B is already selected, the command ran within this turn and the race cannot be set up.
    if (Selected() != "") GTEST_SKIP() << "the command was handled in the same turn";
    const CPoint other = ViewPt(110, 60);
    // The right-click at the second stack is raw too, so the pending command still waits.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QtMouseEvent(view().widget(), type, QPoint(other.x, other.y), Qt::RightButton);
    // The check only means something when the new menu has the closed one's address.
    if (view().menu.get() != closed) GTEST_SKIP() << "the new menu was made elsewhere";
    // The waiting command runs now; on the new menu its item would name E.
    PumpMessages();
    EXPECT_EQ(Selected(), "") << "Shape B's command acted on the new menu's second object";
    ASSERT_TRUE(view().menu && view().menu->open);
    // The new menu stays open and lists D and E.
    EXPECT_EQ(Item(kViewFirstObject), "Shape D");
    EXPECT_EQ(Item(kViewFirstObject + 1), "Shape E");
}

TEST_F(MainViewEditTest, DoubleClickOpensTheStylePageOfTheSelection) {
    KxText* t = AddText(-150, -60, "ab");
    KxShape* s = AddSquare(50, 0, 40, "S");
    Repaint();
    struct Case {
        KxObj* a;
        KxObj* b;
        WPARAM page;
    } cases[] = {{t, nullptr, fText}, {s, nullptr, fGrad}, {t, s, fGrad}, {nullptr, nullptr, fGeneral}};
    for (const Case& c : cases) {
        scene().SelectAll(0);
        for (KxObj* o : {c.a, c.b})
            if (o) scene().SelectIf(o);
        posts.clear();
        // The double click is on empty canvas at (300, 200) and leaves the selection set above as
        // it is.
        UserMouse(view(), QEvent::MouseButtonDblClick, ViewPt(300, 200));
        UserMouse(view(), QEvent::MouseButtonRelease, ViewPt(300, 200));
        // Exactly one post reaches the main window: the style-dialog request.
        ASSERT_EQ(Posted(), (std::vector<UINT>{WM_STYLE_DIALOG}));
        EXPECT_EQ(ToMain()[0].wParam, c.page);
    }
}

TEST_F(MainViewEditTest, RulerMarkersFollowTheMouseAndLeaveWithIt) {
    Repaint();
    // The markers take the mouse's view coordinates, x on the horizontal ruler and y on the
    // vertical one.
    UserMouse(view(), QEvent::MouseMove, CPoint(123, 45), Qt::NoButton);
    EXPECT_EQ(mw.hrul.marker, 123);
    EXPECT_EQ(mw.vrul.marker, 45);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view().widget(), &leave);
    PumpMessages();
    // Leaving the view sets both markers to -1.
    EXPECT_EQ(mw.hrul.marker, -1);
    EXPECT_EQ(mw.vrul.marker, -1);
}

TEST_F(MainViewEditTest, ShortcutsArrangeTheSelectionButNotFromAnotherWindowsTextField) {
    Stack();
    Click(ViewPt(0, 0)); // C
    // (-35, -35) lies only inside A (-40..20), because B and C start at -30 and -20.
    Click(ViewPt(-35, -35)); // A alone
    ASSERT_EQ(Selected(), "A");
    // Here Ctrl+C moves A one step forward, from objs[0] to objs[1].
    Key(view(), Qt::Key_C, "\x03", Qt::ControlModifier);
    EXPECT_EQ(scene().objs[1]->name, "A") << "Ctrl+C: one step forward";
    Key(view(), Qt::Key_D, "\x04", Qt::ControlModifier);
    EXPECT_EQ(scene().objs.size(), 4u) << "Ctrl+D duplicates";

    Wnd dlg; // a dialog owned by the main window, with an edit line
    CEdit edit;
    ASSERT_TRUE(dlg.CreateEx(0, "", "", WS_POPUP | WS_CAPTION, CRect(0, 0, 200, 100), &mw, 0));
    ASSERT_TRUE(edit.Create("", "", WS_CHILD | WS_VISIBLE, CRect(5, 5, 150, 25), &dlg, 1000));
    // The key goes to an edit line in a window owned by the main window, and the scene must not
    // change.
    Key(edit, Qt::Key_Delete, "", Qt::ControlModifier);
    EXPECT_EQ(scene().objs.size(), 4u) << "Ctrl+Delete in a dialog's edit line";
    // The same key on the canvas removes the selection.
    Key(view(), Qt::Key_Delete, "", Qt::ControlModifier);
    EXPECT_EQ(scene().objs.size(), 3u);
    edit.DestroyWindow();
    dlg.DestroyWindow();
}

TEST_F(MainViewEditTest, TheContextMenuOfALongStackKeepsItsCommandsOnTheScreen) {
    // 61 squares under the point: the list stops where the screen's rows run
    // out, with a last "..." line, and the whole menu is on the screen.
    SetScreenSize(1600, 600);
    // All 61 squares share one place, so the point has 61 objects under it.
    for (int k = 0; k < 61; ++k) AddSquare(-40, -40, 60, "S");
    Repaint();
    Click(ViewPt(0, 0));
    RightClick(ViewPt(0, 0));
    ASSERT_TRUE(view().menu && view().menu->open);
    const SMenu& m = *view().menu;
    CRect r;
    // The whole menu must fit within the 600-row screen set above.
    m.GetWindowRect(&r);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.bottom, 600);
    for (int32_t id : {kViewEditStyles, kViewDuplicate, kViewRemove, kViewSendToBack, kViewBackground}) {
        ASSERT_NE(Item(id), "") << id;
        CRect ir;
        view().menu->GetItem(id)->GetWindowRect(&ir);
        EXPECT_GE(ir.top, 0) << id;
        EXPECT_LE(ir.bottom, 600) << id;
    }
    // The last row is "...", standing for the objects left out.
    EXPECT_EQ(m.items.back()->text, "...");
    EXPECT_NE(Item(kViewFirstObject), "");
    // Object item 60 is absent, so the list stops before the 61st object.
    EXPECT_EQ(Item(kViewFirstObject + 60), "");
    SetScreenSize(0, 0);
}
