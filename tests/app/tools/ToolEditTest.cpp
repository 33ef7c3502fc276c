#include "app/MenuClick.h"
#include "app/MenuCommands.h"
#include "app/StyleDlgCancel.h"
#include "app/tools/ToolFixture.h"
#include "app/fonts/InstallFonts.h"
#include "app/forms/StylePages.h"
#include "controls/SMenu.h"
#include "platform/core/InstalledFonts.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/MessageBox.h"
#include "scene/KxText.h"
#include "support/MessageBoxRecorder.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The parts of a placement that the edit tool changes: the x and y axis
// rows and the translation.
struct Placement {
    float m0, m1, m4, m5, m12, m13;
};

class ToolEditTest : public ToolFixture {
  protected:
    // A and B selected around (200, 100), C below them, unselected; the
    // document order A, C, B; every fill hue 200.
    void MakeScene() {
        KxScene* doc = StBase::gscene;
        doc->Clear();
        for (const auto& [name, x, y, size, sel] :
             {std::tuple{"A", 50.0f, 50.0f, 100.0f, true}, std::tuple{"C", 175.0f, 275.0f, 50.0f, false},
              std::tuple{"B", 250.0f, 50.0f, 100.0f, true}}) {
            auto* s = static_cast<KxShape*>(KxGroup::CreateObj(doc, KXT_SHAPE, 1));
            MakeSquareShape(*s, x, y, size);
            s->name = name;
            s->gradient.color = HlsColor{200, 100, 120};
            s->selected = sel;
        }
        doc->selected = 1;
        // What the canvas's paint does: the objects placed in the view.
        doc->Update();
        mw->SendMessage(WM_SEL_CHANGED);
        PumpMessages();
    }
    KxObj* Named(const std::string& name) const {
        for (KxObj* o : StBase::gscene->objs)
            if (o->name == name) return o;
        return nullptr;
    }
    std::string Order() const {
        std::string s;
        for (KxObj* o : StBase::gscene->objs) s += o->type == KXT_GROUP ? std::string("G") : o->name;
        return s;
    }
    SMenu* Menu() const { return mw->tedit.menu.get(); }
    void Open(int button) { QtClick(mw->tedit.btn[button], CPoint(60, 15)); }
    // A click on an item; one that closes the menu is gone before the release.
    void Item(int id) {
        ASSERT_TRUE(Menu() && Menu()->GetItem(id));
        MenuButton& item = *Menu()->GetItem(id);
        const CPoint at = ScreenPoint(item, CPoint(40, 10));
        QtPress(item, CPoint(40, 10));
        if (Menu() && Menu()->open) QtMouseAt(item, QEvent::MouseButtonRelease, at);
    }
    void Slide(int id, int pos) {
        ASSERT_TRUE(Menu() && Menu()->GetItem(id));
        QtDrag(*Menu()->GetItem(id), CPoint(100, 7), {CSize(pos - 100, 0)});
    }
    std::string Caption(int id) const { return Menu()->GetItem(id, 1)->text; }
    static void ExpectPlacement(const KxObj* o, const Placement& p, const char* what) {
        ASSERT_NE(o, nullptr);
        const float got[6] = {o->mat.m[0], o->mat.m[1], o->mat.m[4], o->mat.m[5], o->mat.m[12], o->mat.m[13]};
        const float want[6] = {p.m0, p.m1, p.m4, p.m5, p.m12, p.m13};
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], 1e-3) << what << " " << o->name << " " << i;
    }
    std::vector<WPARAM> StylePages() const {
        std::vector<WPARAM> out;
        for (const MSG& m : ToMain(WM_STYLE_DIALOG)) out.push_back(m.wParam);
        return out;
    }
};

constexpr Placement kA{100, 0, 0, 100, 100, 100}, kB{100, 0, 0, 100, 300, 100}, kC{50, 0, 0, 50, 200, 300};

} // namespace

TEST_F(ToolEditTest, EachMenuActsOnTheTwoSelectedObjectsAsOneUndoStep) {
    struct Case {
        const char* what;
        std::function<void()> act;
        std::function<void()> check;
        int steps; // undo steps it leaves
    } cases[] = {
        {"scale both sides", [&] { Open(0); Slide(2, 150); Item(4); },
         [&] {
             ExpectPlacement(Named("A"), {200, 0, 0, 200, 0, 100}, "scale");
             ExpectPlacement(Named("B"), {200, 0, 0, 200, 400, 100}, "scale");
         }, 1},
        {"scale the width", [&] { Open(0); Item(1); Slide(2, 150); Item(4); },
         [&] {
             ExpectPlacement(Named("A"), {200, 0, 0, 100, 0, 100}, "width");
             ExpectPlacement(Named("B"), {200, 0, 0, 100, 400, 100}, "width");
         }, 1},
        {"rotate", [&] { Open(1); Slide(1, 150); Item(6); },
         [&] {
             ExpectPlacement(Named("A"), {0, -100, 100, 0, 200, 200}, "rotate");
             ExpectPlacement(Named("B"), {0, -100, 100, 0, 200, 0}, "rotate");
         }, 1},
        {"flip", [&] { Open(1); Slide(2, 200); Item(6); },
         [&] {
             ExpectPlacement(Named("A"), {100, 0, 0, -100, 100, 100}, "flip");
             ExpectPlacement(Named("B"), {100, 0, 0, -100, 300, 100}, "flip");
         }, 1},
        {"hue", [&] { Open(2); Slide(1, 200); Item(5); },
         [&] {
             EXPECT_FLOAT_EQ(static_cast<KxShape*>(Named("A"))->gradient.color.h, 80.5f);
             EXPECT_FLOAT_EQ(static_cast<KxShape*>(Named("B"))->gradient.color.h, 80.5f);
         }, 1},
        {"lightness", [&] { Open(2); Slide(3, 200); Item(5); },
         [&] {
             EXPECT_FLOAT_EQ(static_cast<KxShape*>(Named("A"))->gradient.color.l, 240.0f); // at most 240
             EXPECT_FLOAT_EQ(static_cast<KxShape*>(Named("B"))->gradient.color.l, 240.0f);
             EXPECT_FLOAT_EQ(static_cast<KxShape*>(Named("B"))->gradient.color.h, 200.0f);
         }, 1},
        {"lightness down", [&] { Open(2); Slide(3, 75); Item(5); }, // -25: 2.4 a step
         [&] {
             for (const char* name : {"A", "B"}) {
                 const HlsColor c = static_cast<KxShape*>(Named(name))->gradient.color;
                 EXPECT_FLOAT_EQ(c.l, 60.0f) << name;
                 EXPECT_FLOAT_EQ(c.h, 200.0f) << name;
                 EXPECT_FLOAT_EQ(c.s, 100.0f) << name;
             }
             EXPECT_FLOAT_EQ(static_cast<KxShape*>(Named("C"))->gradient.color.l, 120.0f) << "not selected";
         }, 1},
        {"bring to front", [&] { Open(3); Item(3); }, [&] { EXPECT_EQ(Order(), "CAB"); }, 1},
        {"send to back", [&] { Open(3); Item(4); }, [&] { EXPECT_EQ(Order(), "ABC"); }, 1},
        {"group", [&] { Open(3); Item(5); }, [&] { EXPECT_EQ(Order(), "CG"); }, 1},
        {"remove", [&] { Open(3); Item(7); }, [&] { EXPECT_EQ(Order(), "C"); }, 1},
        {"duplicate", [&] { Open(3); Item(8); }, [&] { EXPECT_EQ(Order().size(), 5u); }, 1},
        {"new line", [&] { Open(5); Item(1); },
         [&] {
             ASSERT_EQ(StBase::gscene->objs.size(), 4u);
             auto* text = dynamic_cast<KxText*>(StBase::gscene->objs.back());
             ASSERT_NE(text, nullptr);
             EXPECT_EQ(text->text, "New Text");
             EXPECT_EQ(StBase::gscene->CountSel(-1), 1);
             EXPECT_EQ(StylePages(), std::vector<WPARAM>{fText});
         }, 1},
        {"drop shadow page", [&] { Open(4); Item(fOutShad); },
         [&] { EXPECT_EQ(StylePages(), std::vector<WPARAM>{fOutShad}); }, 0},
        // The dialog's Cancel goes back over its own snapshot.
        {"advanced colours", [&] { Open(2); Item(4); },
         [&] { EXPECT_EQ(StylePages(), std::vector<WPARAM>{fGrad}); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeScene();
        posts.clear();
        const int before = StBase::gscene->pundo;
        c.act();
        ASSERT_FALSE(Menu() && Menu()->open);
        c.check();
        // A style page asked for opens the dialog; its Cancel changes nothing.
        if (!StylePages().empty()) {
            ASSERT_TRUE(CancelStyleDlg());
        }
        ExpectPlacement(Named("C"), kC, "untouched");
        EXPECT_EQ(StBase::gscene->pundo, before + c.steps);
        if (!c.steps) continue;
        // One undo returns the document as it was.
        StBase::gscene->Undo();
        EXPECT_EQ(Order(), "ACB");
        ExpectPlacement(Named("A"), kA, "undone");
        ExpectPlacement(Named("B"), kB, "undone");
        EXPECT_FLOAT_EQ(static_cast<KxShape*>(Named("A"))->gradient.color.h, 200.0f);
    }
}

TEST_F(ToolEditTest, InstallFontsFromTheTextMenuRunsTheFontDialogOverTheToolWindow) {
    MakeScene();
    // Only a folder of one font counts as installed: the dialog lists quickly.
    const std::string fonts = folder.path() + "/fonts";
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", fonts + "/DejaVuSans.ttf");
    ASSERT_TRUE(SetFontFolder(fonts));
    std::string caption;
    Wnd* owner = nullptr;
    SetModalHook([&](CDialog& d) {
        ASSERT_NE(dynamic_cast<InstallFonts*>(&d), nullptr);
        caption = d.GetWindowText();
        owner = d.GetOwner();
        ::Click(*d.GetDlgItem(IDCANCEL));
    });
    Open(5);
    Item(3);
    SetModalHook(nullptr);
    SetFontFolder("");
    EXPECT_EQ(caption, "Install Additional Fonts");
    EXPECT_EQ(owner, &mw->tedit);
    EXPECT_FALSE(Menu() && Menu()->open);
}

// The Text menu's font list applies a font itself: a font that changes the
// selected text is one undo step, the text's own font none.
TEST_F(ToolEditTest, AFontPickedInTheTextMenuIsAStepOnlyWhenItChangesTheText) {
    ASSERT_GE(FtLib::GetNumFonts(), 1);
    const std::string listed = FtLib::GetFontName(0);
    struct Case {
        std::string font; // the text's font; the list's first font is picked
        int steps;
    } cases[] = {{"Not Listed", 1}, {listed, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        MakeScene();
        auto* text = static_cast<KxText*>(KxGroup::CreateObj(StBase::gscene, KXT_TEXT, 1));
        ASSERT_NE(text, nullptr);
        text->text = "Ab";
        text->font = c.font;
        text->selected = 1;
        StBase::gscene->ClearUndo();
        Open(5);
        ASSERT_TRUE(Menu() && Menu()->GetItem(2));
        MenuButton& list = *Menu()->GetItem(2);
        ASSERT_EQ(list.kind, MenuButton::kFontList);
        UserMouse(list, QEvent::MouseMove, 60, 8);
        ASSERT_EQ(list.hfont, listed);
        QtClick(list, CPoint(60, 8));
        EXPECT_EQ(text->font, listed);
        Item(4); // Close
        ASSERT_FALSE(Menu() && Menu()->open);
        EXPECT_EQ(StBase::gscene->pundo + 1, c.steps);
        if (!c.steps) continue;
        StBase::gscene->Undo();
        auto* undone = dynamic_cast<KxText*>(StBase::gscene->objs.back());
        ASSERT_NE(undone, nullptr);
        EXPECT_EQ(undone->font, c.font) << "one undo gives the text its font back";
        EXPECT_FALSE(StBase::gscene->CanUndo());
    }
}

// The open Text menu's list ticks the font the text has: after an Undo of
// a font picked from it, none when the font given back is not listed.
TEST_F(ToolEditTest, TheTextMenuTicksNoLongerAFontAnUndoTookBack) {
    ASSERT_GE(FtLib::GetNumFonts(), 1);
    const std::string listed = FtLib::GetFontName(0);
    MakeScene();
    auto* text = static_cast<KxText*>(KxGroup::CreateObj(StBase::gscene, KXT_TEXT, 1));
    ASSERT_NE(text, nullptr);
    text->text = "Ab";
    text->font = "Not Listed";
    text->selected = 1;
    StBase::gscene->ClearUndo();
    Open(5);
    ASSERT_TRUE(Menu() && Menu()->GetItem(2));
    MenuButton& list = *Menu()->GetItem(2);
    ASSERT_EQ(list.kind, MenuButton::kFontList);
    // Whether the first font's row is painted in the green of the font ticked.
    const auto ticked = [&list] {
        const QImage& shown = list.backing();
        for (int y = 0; y < list.rowh && y < shown.height(); ++y)
            for (int x = 10; x < shown.width() - 10; ++x) {
                const QRgb p = shown.pixel(x, y);
                if (qGreen(p) > qRed(p) + 40 && qGreen(p) > qBlue(p) + 40) return true;
            }
        return false;
    };
    UserMouse(list, QEvent::MouseMove, 60, 8);
    QtClick(list, CPoint(60, 8));
    ASSERT_EQ(text->font, listed);
    PumpMessages();
    ASSERT_TRUE(ticked());
    Key(mw->view, Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier);
    auto* undone = dynamic_cast<KxText*>(StBase::gscene->objs.back());
    ASSERT_NE(undone, nullptr);
    ASSERT_EQ(undone->font, "Not Listed");
    ASSERT_TRUE(Menu() && Menu()->open);
    EXPECT_FALSE(ticked());
}

TEST_F(ToolEditTest, TheButtonsShowOnlyWhileSomethingIsSelected) {
    ToolEdit& t = mw->tedit;
    for (const BarButton& b : t.btn) EXPECT_FALSE(b.IsWindowVisible());
    // The hint's underline lies under the buttons' place.
    t.RedrawWindow();
    EXPECT_LT(qRed(At(t, 100, 42)), qRed(At(t, 100, 44)));
    MakeScene();
    for (const BarButton& b : t.btn) EXPECT_TRUE(b.IsWindowVisible());
    EXPECT_EQ(t.btn[0].GetWindowText(), "Scale");
    EXPECT_EQ(t.btn[5].GetWindowText(), "Text");
    CRect r;
    t.btn[4].GetWindowRect(&r);
    t.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(120, 55, 230, 85));
    // Deselecting hides them and closes an open menu.
    Open(1);
    ASSERT_TRUE(Menu()->open);
    StBase::gscene->SelectAll(0);
    mw->SendMessage(WM_SEL_CHANGED);
    PumpMessages();
    EXPECT_FALSE(Menu()->open);
    EXPECT_FALSE(t.btn[1].IsWindowVisible());
}

TEST_F(ToolEditTest, AButtonPressedAgainClosesItsMenuAndAnotherButtonSwitchesMenus) {
    MakeScene();
    Open(0);
    SMenu* scale = Menu();
    ASSERT_TRUE(scale && scale->open);
    EXPECT_EQ(scale->anchor, &mw->tedit.btn[0]);
    // The second press closes it and does not open it again.
    Open(0);
    EXPECT_FALSE(Menu() && Menu()->open);
    Open(0);
    ASSERT_TRUE(Menu() && Menu()->open);

    // A pending scale is committed when another button's menu opens.
    const int before = StBase::gscene->pundo;
    Slide(3, 50);
    EXPECT_EQ(Caption(2), "Width 50%");
    EXPECT_EQ(Caption(3), "Height 50%");
    Open(1);
    ASSERT_TRUE(Menu() && Menu()->open);
    EXPECT_EQ(mw->tedit.nmenu, 1);
    EXPECT_EQ(StBase::gscene->pundo, before + 1);
    ExpectPlacement(Named("A"), {50, 0, 0, 50, 150, 100}, "committed");
}

// A fast user: the Width drag and the click on Rotate reach the program
// before it has handled the slider's moves. The moves belong to the Scale
// menu: the new Rotate menu starts at 0 and the objects are only scaled.
TEST_F(ToolEditTest, SliderMovesOfAClosedMenuDoNotReachTheNextMenu) {
    MakeScene();
    Open(0);
    ASSERT_TRUE(Menu() && Menu()->open);
    QWidget* width = Menu()->GetItem(2)->widget();
    QtMouseEvent(width, QEvent::MouseMove, QPoint(100, 7), Qt::NoButton);
    QtMouseEvent(width, QEvent::MouseButtonPress, QPoint(100, 7));
    QtMouseEvent(width, QEvent::MouseMove, QPoint(200, 7));
    QtMouseEvent(width, QEvent::MouseButtonRelease, QPoint(200, 7));
    QWidget* rotate = mw->tedit.btn[1].widget();
    QtMouseEvent(rotate, QEvent::MouseMove, QPoint(60, 15), Qt::NoButton);
    QtMouseEvent(rotate, QEvent::MouseButtonPress, QPoint(60, 15));
    QtMouseEvent(rotate, QEvent::MouseButtonRelease, QPoint(60, 15));
    PumpMessages();
    ASSERT_TRUE(Menu() && Menu()->open);
    ASSERT_EQ(mw->tedit.nmenu, 1);
    for (const auto& [id, text] :
         {std::pair{1, "Rotate 0"}, std::pair{2, "Flip (Horizontal) 0"}, std::pair{3, "Flip (Vertical) 0"}})
        EXPECT_EQ(Caption(id), text);
    // Width 1000 %, kept proportions, around the middle of A and B (200, 100).
    ExpectPlacement(Named("A"), {1000, 0, 0, 1000, -800, 100}, "scaled");
}

// Under a window manager a new menu may be on the screen before Qt learns
// where: under openbox Qt took a Rotate menu at (775, 110) to be at (0, 0),
// and every drag on it gave 180. The sliders follow the pointer all the same.
TEST_F(ToolEditTest, SlidersFollowThePointerOnAMenuQtTakesToBeElsewhere) {
    MakeScene();
    Open(1);
    ASSERT_TRUE(Menu() && Menu()->open);
    const QPoint shift(500, 60);
    for (const auto& [id, to, text] : {std::tuple{1, 130, "Rotate 54"}, std::tuple{2, 50, "Flip (Horizontal) -90"}}) {
        QWidget* slider = Menu()->GetItem(id)->widget();
        QtMouseEvent(slider, QEvent::MouseMove, QPoint(100, 7), Qt::NoButton, {}, shift);
        QtMouseEvent(slider, QEvent::MouseButtonPress, QPoint(100, 7), Qt::LeftButton, {}, shift);
        QtMouseEvent(slider, QEvent::MouseMove, QPoint(to, 7), Qt::LeftButton, {}, shift);
        QtMouseEvent(slider, QEvent::MouseButtonRelease, QPoint(to, 7), Qt::LeftButton, {}, shift);
        PumpMessages();
        EXPECT_EQ(Caption(id), text);
    }
}

TEST_F(ToolEditTest, SlidersShowTheirValuesAtTheEndsOfTheirRanges) {
    MakeScene();
    struct Case {
        int button, id, pos;
        std::vector<std::pair<int, std::string>> captions;
    } cases[] = {
        {0, 2, 0, {{2, "Width 1%"}, {3, "Height 1%"}}},
        {0, 3, 200, {{2, "Width 1000%"}, {3, "Height 1000%"}}},
        {0, 2, 50, {{2, "Width 50%"}}},
        {1, 1, 0, {{1, "Rotate -180"}}},
        {1, 1, 200, {{1, "Rotate 180"}}},
        {1, 3, 101, {{3, "Flip (Vertical) 1"}}},
        {1, 2, 99, {{2, "Flip (Horizontal) -1"}}},
        {2, 1, 0, {{1, "Hue: -100"}}},
        {2, 2, 200, {{2, "Saturation: 100"}}},
    };
    for (const Case& c : cases) {
        if (!Menu() || !Menu()->open || mw->tedit.nmenu != c.button) Open(c.button);
        Slide(c.id, c.pos);
        for (const auto& [id, text] : c.captions) EXPECT_EQ(Caption(id), text) << c.pos;
    }
    // Keep Proportions on again snaps both sliders back to 100 %.
    Open(0);
    Item(1);
    Slide(2, 150);
    EXPECT_EQ(Caption(3), "Height 100%");
    Item(1);
    EXPECT_EQ(Caption(2), "Width 100%");
    EXPECT_EQ(Menu()->GetItem(2)->spos, 100);
    EXPECT_EQ(Menu()->GetItem(3)->spos, 100);
}

TEST_F(ToolEditTest, ComposeItemsAreDisabledWhereTheyCannotActAndStylePagesShowWhatIsOn) {
    MakeScene();
    // A and C selected with B on top: A and C cannot go further back as a whole.
    KxObj* b = Named("B");
    b->selected = 0;
    Named("C")->selected = 1;
    std::rotate(StBase::gscene->objs.begin(), StBase::gscene->objs.begin() + 2, StBase::gscene->objs.end());
    ASSERT_EQ(Order(), "BAC");
    Open(3);
    const auto flags = [&](std::initializer_list<int> ids) {
        std::vector<int> out;
        for (int id : ids) out.push_back(Menu()->GetItem(id)->flags);
        return out;
    };
    EXPECT_EQ(flags({1, 2, 3, 4, 5, 6, 7, 8}), (std::vector<int>{3, 0, 3, 0, 0, 3, 0, 0}));
    Item(9);
    // The pages of the styles that are on carry the tick.
    StBase::gscene->SetProp("styles.outshad.enable", 1);
    Open(4);
    EXPECT_EQ(flags({1, 2, 3, 4, 8, 9, 10}), (std::vector<int>{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_NE(Menu()->GetItem(3)->icon.buf, nullptr);
    EXPECT_EQ(Menu()->GetItem(4)->icon.buf, nullptr);
}

TEST_F(ToolEditTest, ColourSlidersShiftTheObjectsAsTheyAreOnceTheDocumentChangedUnderTheMenu) {
    MakeScene();
    Open(2);
    Slide(1, 200);
    ASSERT_FLOAT_EQ(static_cast<KxShape*>(Named("A"))->gradient.color.h, 80.5f);
    // The colours the menu took go away with the objects that held them:
    // the next shift takes the colours of the objects made again, as a step
    // of its own.
    StBase::gscene->Undo();
    ASSERT_TRUE(Menu()->open);
    Slide(1, 150);
    for (const char* name : {"A", "B"})
        EXPECT_FLOAT_EQ(static_cast<KxShape*>(Named(name))->gradient.color.h, 200 + 50 * 1.195f - 239) << name;
    StBase::gscene->Undo();
    for (const char* name : {"A", "B"})
        EXPECT_FLOAT_EQ(static_cast<KxShape*>(Named(name))->gradient.color.h, 200.0f) << name;
}

// Colors clicked while a Scale or Rotate menu with a moved slider is open:
// the transform is committed before the colours are taken, so the colour
// sliders act on the transformed objects, and each is its own undo step.
TEST_F(ToolEditTest, ColourSlidersActAfterAPendingScaleOrTurn) {
    struct Case {
        const char* what;
        int button, slider, pos;
        Placement a;
    } cases[] = {
        {"scaled", 0, 2, 50, {50, 0, 0, 50, 150, 100}},
        {"turned", 1, 1, 200, {-100, 0, 0, -100, 300, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeScene();
        StBase::gscene->ClearUndo();
        Open(c.button);
        Slide(c.slider, c.pos);
        Open(2);
        ASSERT_TRUE(Menu() && Menu()->open);
        ASSERT_EQ(mw->tedit.nmenu, 2);
        Slide(1, 175);
        Slide(3, 75);
        PumpMessages();
        EXPECT_EQ(Caption(1), "Hue: 75");
        for (const char* name : {"A", "B"}) {
            const HlsColor col = static_cast<KxShape*>(Named(name))->gradient.color;
            EXPECT_FLOAT_EQ(col.h, 200 + 75 * 1.195f - 239) << name;
            EXPECT_FLOAT_EQ(col.l, 60.0f) << name;
        }
        ExpectPlacement(Named("A"), c.a, "transformed");
        Item(5);
        EXPECT_FALSE(StBase::gscene->editing);
        EXPECT_EQ(StBase::gscene->pundo, 1);
        StBase::gscene->Undo();
        EXPECT_FLOAT_EQ(static_cast<KxShape*>(Named("A"))->gradient.color.h, 200.0f);
        ExpectPlacement(Named("A"), c.a, "colours undone");
        StBase::gscene->Undo();
        ExpectPlacement(Named("A"), kA, "transform undone");
    }
}

TEST_F(ToolEditTest, AShortcutDuringAPendingScaleOrTurnCommitsItFirst) {
    // Ctrl+Del removes the transformed objects with nothing reported; the
    // step before the removal holds them as transformed. Ctrl+D copies them
    // transformed and closes the menu, so its sliders cannot apply twice.
    struct Case {
        const char* what;
        int button, slider, pos;
        Qt::Key key;
        const char* order;
        Placement a;
    } cases[] = {
        {"remove scaled", 0, 3, 50, Qt::Key_Delete, "C", {50, 0, 0, 50, 150, 100}},
        {"remove turned", 1, 1, 200, Qt::Key_Delete, "C", {-100, 0, 0, -100, 300, 100}},
        {"duplicate scaled", 0, 3, 50, Qt::Key_D, "AACBB", {50, 0, 0, 50, 150, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeScene();
        StBase::gscene->ClearUndo();
        Open(c.button);
        Slide(c.slider, c.pos);
        Key(*Menu()->GetItem(c.slider), c.key, QString(), Qt::ControlModifier);
        EXPECT_EQ(Order(), c.order);
        EXPECT_FALSE(Menu() && Menu()->open);
        EXPECT_FALSE(StBase::gscene->editing);
        ASSERT_TRUE(reports.reports().empty()) << reports.reports().front();
        if (c.key == Qt::Key_D) {
            ExpectPlacement(StBase::gscene->objs[0], c.a, "original");
            // A copy sits 10 pixels below and right of its original.
            ExpectPlacement(StBase::gscene->objs[1], {c.a.m0, c.a.m1, c.a.m4, c.a.m5, c.a.m12 + 10, c.a.m13 + 10},
                            "copy");
        } else {
            Key(mw->view, Qt::Key_Z, QString(), Qt::ControlModifier);
            ASSERT_EQ(Order(), "ACB");
            ExpectPlacement(Named("A"), c.a, "before the removal");
        }
    }
}

// A quick drag on the selection while a Scale or Rotate menu with a moved
// slider is open: the press, the moves and the release reach the canvas
// before the program handles what they post. The objects keep the transform
// they showed and move with the pointer from there.
TEST_F(ToolEditTest, AQuickDragOnTheSelectionKeepsAPendingScaleOrTurnAndMovesTheObjects) {
    struct Case {
        const char* what;
        int button, slider, pos;
        Placement a; // A after the drag by (20, 10)
    } cases[] = {
        {"scaled", 0, 2, 50, {50, 0, 0, 50, 170, 110}},
        {"turned", 1, 1, 200, {-100, 0, 0, -100, 320, 110}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeScene();
        mw->view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        // Over A as it was and over the selection as the slider left it.
        const CPoint from = CPoint(140, 100) + StBase::gscene->zpos;
        Open(c.button);
        Slide(c.slider, c.pos);
        ASSERT_TRUE(StBase::gscene->editing);
        QWidget* canvas = mw->view.widget();
        const QPoint at(from.x, from.y);
        QtMouseEvent(canvas, QEvent::MouseMove, at, Qt::NoButton);
        QtMouseEvent(canvas, QEvent::MouseButtonPress, at);
        QtMouseEvent(canvas, QEvent::MouseMove, at + QPoint(10, 5));
        QtMouseEvent(canvas, QEvent::MouseMove, at + QPoint(20, 10));
        QtMouseEvent(canvas, QEvent::MouseButtonRelease, at + QPoint(20, 10));
        PumpMessages();
        EXPECT_FALSE(Menu() && Menu()->open);
        EXPECT_FALSE(StBase::gscene->editing);
        ExpectPlacement(Named("A"), c.a, "dragged");
        ExpectPlacement(Named("C"), kC, "unselected");
    }
}

// Save Project As, Copy Image and a zoom step chosen while a Scale menu
// with a moved slider is open: the file written, the picture copied and
// the canvas hold the objects as the slider left them.
TEST_F(ToolEditTest, TheFileCommandsAndTheZoomDuringAPendingScaleTakeTheObjectsAsShown) {
    const std::string saved = folder.path() + "/pending.vumo";
    SetFileDialogScript([&saved](FileDialogCall& c) {
        c.path = saved;
        c.filterIndex = 1;
        return true;
    });
    constexpr Placement kScaled{50, 0, 0, 50, 150, 100};
    struct Case {
        const char* what;
        std::function<void()> act;
        std::function<void()> check;
    } cases[] = {
        {"Save Project As", [this] { ASSERT_TRUE(ClickMenuItem(*mw, 0, kFileSaveProjectAs)); },
         [&] {
             KxScene read;
             ASSERT_EQ(read.Read(saved), 1);
             ASSERT_EQ(read.objs.size(), 3u);
             ExpectPlacement(read.objs[0], kScaled, "written");
         }},
        {"Copy Image", [this] { ASSERT_TRUE(ClickMenuItem(*mw, 1, kEditCopyImage)); },
         [] {
             // A and B side by side, 50 pixels each, 100 apart; C below.
             const QImage got = QGuiApplication::clipboard()->image();
             const CRect want = StBase::gscene->GetExportRect(1);
             EXPECT_EQ(got.width(), want.Width());
             EXPECT_EQ(got.height(), want.Height());
         }},
        {"zoom in", [this] { QtClick(mw->scale1, CPoint(5, 5)); },
         [] { EXPECT_NE(StBase::gscene->zoom, 1.0f) << "the zoom changed"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeScene();
        StBase::gscene->zoom = 1;
        Open(0);
        Slide(2, 50);
        ASSERT_TRUE(StBase::gscene->editing);
        c.act();
        PumpMessages();
        EXPECT_FALSE(StBase::gscene->editing);
        ExpectPlacement(Named("A"), kScaled, "shown");
        c.check();
    }
    SetFileDialogScript(nullptr);
}

// The Scale slider dragged to its top and committed again and again: the
// objects grow until their placement would leave the float's range, then
// stay; the project saved then opens again as it was shown.
TEST_F(ToolEditTest, ObjectsScaledUpToTheLimitAreSavedAsAProjectThatOpensAgain) {
    MessageBoxRecorder boxes;
    // A save prompt or a refusal the window asks about is answered No.
    std::vector<std::string> asked;
    SetMessageBoxScript([&asked](const MessageBoxCall& c) {
        asked.push_back(c.text);
        return IDNO;
    });
    const std::string saved = folder.path() + "/grown.vumo";
    SetFileDialogScript([&saved](FileDialogCall& c) {
        c.path = saved;
        c.filterIndex = 1;
        return true;
    });
    MakeScene();
    StBase::gscene->zoom = 1;
    for (int i = 0; i < 40; ++i) {
        Open(0);
        Slide(2, 200);
        Item(4);
        PumpMessages();
        ASSERT_FALSE(StBase::gscene->editing);
    }
    const Mat4 shown = Named("A")->mat;
    EXPECT_GT(shown.m[0], 1e36f) << "grown up to the limit";
    ASSERT_TRUE(ClickMenuItem(*mw, 0, kFileSaveProjectAs));
    PumpMessages();
    ASSERT_TRUE(ClickMenuItem(*mw, 0, kFileOpenProject));
    PumpMessages();
    SetFileDialogScript(nullptr);
    SetMessageBoxScript(nullptr);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{});
    EXPECT_EQ(asked, std::vector<std::string>{});
    EXPECT_EQ(mw->fpath, saved);
    ASSERT_EQ(StBase::gscene->objs.size(), 3u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Named("A")->mat.m[i], shown.m[i]) << i;
}

// A stroked shape made smaller than a pixel through the Scale menu: Height
// dragged to its low end (1 %, the width with it) and committed, twice, then
// dragged there once more. What is left of the shape has no extent and its
// stroke is empty: the canvas draws it without a report and the menu stays.
TEST_F(ToolEditTest, AStrokedShapeScaledBelowAPixelIsDrawnWithoutAReport) {
    MakeScene();
    for (const char* name : {"A", "B"}) {
        auto* s = static_cast<KxShape*>(Named(name));
        s->stroke.enable = 1;
        s->stroke.size = 100;
        s->ClearCache();
    }
    for (int pass = 0; pass < 3; ++pass) {
        Open(0);
        Slide(3, 0);
        ASSERT_EQ(Caption(2), "Width 1%");
        PumpMessages();
        if (pass < 2) Open(0);
    }
    EXPECT_EQ(reports.reports(), std::vector<std::string>{});
    EXPECT_TRUE(Menu() && Menu()->open);
}

// Runs only where Undo makes the object again at its old address (see the
// test program's registration).
class ToolEditAddressReuseTest : public ToolEditTest {};

TEST_F(ToolEditAddressReuseTest, ColourSlidersTakeAnUndoneSingleObjectAgainAsAStepOfItsOwn) {
    // Undo makes the document's one object again at the address the menu
    // held: the next hue step takes its colour again, from the undone
    // colour, as an undo step of its own. The object's colours all lie
    // inside it (no gradient stops), so that they come back at their old
    // addresses too.
    MakeScene();
    for (const char* name : {"B", "C"}) {
        KxObj* o = Named(name);
        std::erase(StBase::gscene->objs, o);
        delete o;
    }
    auto* a = static_cast<KxShape*>(Named("A"));
    a->gradient.gd.colors.clear();
    a->stroke.gd.colors.clear();
    Open(2);
    Slide(1, 200);
    ASSERT_FLOAT_EQ(static_cast<KxShape*>(Named("A"))->gradient.color.h, 80.5f);
    const KxObj* was = Named("A");
    Key(*Menu()->GetItem(1), Qt::Key_Z, QString(), Qt::ControlModifier);
    ASSERT_TRUE(Menu() && Menu()->open);
    ASSERT_FLOAT_EQ(static_cast<KxShape*>(Named("A"))->gradient.color.h, 200.0f);
    if (Named("A") != was) GTEST_SKIP() << "Undo made A elsewhere";
    Slide(1, 150);
    EXPECT_FLOAT_EQ(static_cast<KxShape*>(Named("A"))->gradient.color.h, 200 + 50 * 1.195f - 239);
    Key(*Menu()->GetItem(1), Qt::Key_Z, QString(), Qt::ControlModifier);
    EXPECT_FLOAT_EQ(static_cast<KxShape*>(Named("A"))->gradient.color.h, 200.0f) << "one Ctrl+Z takes the step back";
}
