// The edit tool window's Scale and Rotate menus under a real window manager,
// driven by the X server's own pointer and keyboard: a slider dragged, then
// the menu left by a click on empty canvas or by Ctrl+Z. The transform stays
// on the objects it was made on, a group whole, as one undo step, and
// nothing is reported. With the menu kept open across Ctrl+Z (and Ctrl+Y),
// its sliders start again from the objects as they are then, as the Colors
// menu's do.

#include "scenario/ScenarioFixture.h"

#include "app/tools/ObjLibCtrl.h"
#include "graphics/ReportError.h"
#include "platform/ui/VeriDlg.h"
#include "scenario/XServerInput.h"
#include "scene/KxGroup.h"

#include <QProcess>

namespace {

struct Session {
    const char* name;
    int button; // 0 Scale, 1 Rotate
    int slider; // the item id of the slider dragged
    int to;     // the position it is dragged to (100 is where it starts)
    bool undo;  // left by Ctrl+Z, else by a click on empty canvas
};

constexpr Session kSessions[] = {
    {"Scale to 126 %, then a click on the canvas", 0, 2, 125, false},
    {"Rotate by 90, then a click on the canvas", 1, 1, 150, false},
    {"Scale to 126 %, then Ctrl+Z", 0, 2, 125, true},
    {"Rotate by 90, then Ctrl+Z", 1, 1, 150, true},
};

// A slider dragged, Ctrl+Z (and Ctrl+Y) with the menu open, then another
// drag in the same menu, which is then closed by its Close item.
struct Resumed {
    const char* name;
    int button;    // 0 Scale, 1 Rotate
    bool free;     // Keep Proportions clicked off first (Scale)
    int slider, to; // the first drag
    bool redo;     // Ctrl+Y after the Ctrl+Z
    int slider2, to2; // the drag after them
};

constexpr Resumed kResumed[] = {
    {"Width to 126 %, Ctrl+Z, Ctrl+Y, Width to 200 %", 0, false, 2, 125, true, 2, 150},
    {"Width alone to 126 %, Ctrl+Z, Ctrl+Y, Height to 200 %", 0, true, 2, 125, true, 3, 150},
    {"Width alone to 126 %, Ctrl+Z, Height to 200 %", 0, true, 2, 125, false, 3, 150},
    {"Rotate by 90, Ctrl+Z, Ctrl+Y, Flip (Horizontal) 72", 1, false, 1, 150, true, 2, 140},
    {"Rotate by 79, Ctrl+Z, Flip (Vertical) -72", 1, false, 1, 144, false, 3, 60},
};

constexpr int kCloseItem[] = {4, 6}; // the Close item of Scale, of Rotate

// Whether a and every member of it, when it is a group, has another matrix
// than its counterpart in b.
bool AllTransformed(const KxObj& a, const KxObj& b) {
    if (a.mat == b.mat) return false;
    const auto* ga = dynamic_cast<const KxGroup*>(&a);
    const auto* gb = dynamic_cast<const KxGroup*>(&b);
    if (!ga || !gb) return !ga && !gb;
    if (ga->objs.size() != gb->objs.size()) return false;
    for (size_t i = 0; i < ga->objs.size(); ++i)
        if (!AllTransformed(*ga->objs[i], *gb->objs[i])) return false;
    return true;
}

class TransformMenuWmTest : public WmScenarioTest {
  protected:
    // The menu of edit button n, opened by a click on it.
    SMenu* OpenMenu(int n) {
        XClick(ScreenPoint(main().tedit.btn[n], CPoint(30, 15)));
        SMenu* menu = main().tedit.menu.get();
        return menu && menu->open ? menu : nullptr;
    }

    // Slider item id of menu pressed on its knob and moved along in steps
    // to position to: the position follows x. A scale or turn shows as a
    // transform pending.
    void Drag(SMenu& menu, int id, int to, bool transform = true) {
        MenuButton* slider = menu.GetItem(id);
        ASSERT_NE(slider, nullptr);
        ASSERT_EQ(slider->kind, MenuButton::kSlider);
        const int from = slider->spos + 5;
        const QStringList sleep{QStringLiteral("sleep"), QStringLiteral("0.05")};
        QStringList drag =
            At(ScreenPoint(*slider, CPoint(from, 7))) + QStringList{QStringLiteral("mousedown"), "1"};
        for (int x : {from + 5, (from + 5 + to) / 2, to})
            drag += At(ScreenPoint(*slider, CPoint(x, 7))) + sleep;
        drag += QStringList{QStringLiteral("mouseup"), QStringLiteral("1")};
        XDo(drag);
        ASSERT_EQ(scene().editing, transform ? 1u : 0u) << "the drag shows the transform";
    }

    // Each slider of a menu as shown: its caption and position.
    static std::vector<std::string> Sliders(SMenu& menu) {
        std::vector<std::string> shown;
        for (int id : {1, 2, 3})
            if (const MenuButton* slider = menu.GetItem(id); slider->kind == MenuButton::kSlider)
                shown.push_back(menu.GetItem(id, 1)->text + " at " + std::to_string(slider->spos));
        return shown;
    }

    // The document's top object selected alone by a click on it and kept in
    // before, then the menu of button n opened on it.
    SMenu* OpenOnTop(int n, KxSceneHolder& before) {
        XClick(ScreenPoint(main().view, OnCanvas(*scene().objs.back())));
        EXPECT_EQ(scene().objs.back()->selected, 1u) << "a click on the object selects it";
        before.CopyFrom(scene());
        return OpenMenu(n);
    }

    // Keep Proportions clicked off in a Scale menu when r asks.
    void Proportions(SMenu& menu, const Resumed& r) {
        if (r.button != 0) return;
        if (r.free) XClick(ScreenPoint(*menu.GetItem(1), CPoint(60, 10)));
        EXPECT_EQ(main().tedit.keepprop, r.free ? 0 : 1);
    }

    // One session on the document's top object.
    void Run(const Session& s) {
        SCOPED_TRACE(s.name);
        KxSceneHolder before;
        SMenu* menu = OpenOnTop(s.button, before);
        ASSERT_NE(menu, nullptr);
        Drag(*menu, s.slider, s.to);

        if (s.undo) {
            Keys("ctrl+z");
            EXPECT_TRUE(before.IsEqual(&scene())) << "one Ctrl+Z takes back the transform alone";
            Keys("ctrl+y");
        } else {
            XClick(ScreenPoint(main().view, CPoint(3, 3)));
            ASSERT_EQ(scene().IsSel(), 0u) << "the click met no object";
            EXPECT_FALSE(main().tedit.menu && main().tedit.menu->open) << "the menu closed";
        }
        EXPECT_EQ(scene().editing, 0u);
        EXPECT_EQ(reports->expressions(), std::vector<std::string>{});
        ASSERT_EQ(scene().objs.size(), before.objs.size());
        EXPECT_TRUE(AllTransformed(*scene().objs.back(), *before.objs.back()))
            << "the object, each member of a group, took the transform";

        KxSceneHolder after;
        after.CopyFrom(scene());
        Keys("ctrl+z");
        EXPECT_TRUE(before.IsEqual(&scene())) << "Ctrl+Z gives back the objects before the transform";
        Keys("ctrl+y");
        EXPECT_TRUE(after.IsEqual(&scene())) << "Ctrl+Y gives back the objects after it";
    }

    // The objects after one drag of slider id to position to in a menu
    // opened on them, closed by its Close item.
    void Transform(const Resumed& r, SMenu* menu, KxSceneHolder& out) {
        if (!menu) {
            menu = OpenMenu(r.button);
            ASSERT_NE(menu, nullptr);
            Proportions(*menu, r);
        }
        Drag(*menu, r.slider2, r.to2);
        XClick(ScreenPoint(*menu->GetItem(kCloseItem[r.button]), CPoint(60, 10)));
        EXPECT_FALSE(menu->open);
        EXPECT_EQ(scene().editing, 0u);
        out.CopyFrom(scene());
    }

    // A drag, Ctrl+Z (and Ctrl+Y) with the menu open, and a drag after them,
    // on the document's top object.
    void Resume(const Resumed& r) {
        SCOPED_TRACE(r.name);
        KxSceneHolder before;
        SMenu* menu = OpenOnTop(r.button, before);
        ASSERT_NE(menu, nullptr);
        Proportions(*menu, r);
        const std::vector<std::string> opened = Sliders(*menu);
        Drag(*menu, r.slider, r.to);

        Keys("ctrl+z");
        if (r.redo) Keys("ctrl+y");
        ASSERT_TRUE(menu->open) << "the keys leave the menu open";
        EXPECT_EQ(scene().editing, 0u);
        KxSceneHolder start;
        start.CopyFrom(scene());
        EXPECT_EQ(start.IsEqual(&before), r.redo ? 0 : 1) << "the keys took back (and gave back) the first drag";
        EXPECT_EQ(Sliders(*menu), opened) << "the sliders show the objects as they are now: nothing done yet";

        KxSceneHolder kept, fresh;
        Transform(r, menu, kept);
        Keys("ctrl+z");
        EXPECT_TRUE(start.IsEqual(&scene())) << "Ctrl+Z takes back the drag after the keys alone";
        Keys("ctrl+y");
        EXPECT_TRUE(kept.IsEqual(&scene())) << "Ctrl+Y gives it back";
        // The same drag in a menu opened on the same objects does the same.
        Keys("ctrl+z");
        Transform(r, nullptr, fresh);
        EXPECT_FALSE(start.IsEqual(&fresh)) << "the drag changed the objects";
        EXPECT_TRUE(fresh.IsEqual(&kept)) << "the menu kept open started from the objects as they were";
        EXPECT_EQ(reports->expressions(), std::vector<std::string>{});
    }
};

} // namespace

TEST_F(TransformMenuWmTest, AShapeFromTheObjectsLibraryKeepsItsScaleOrTurnAsOneUndoStep) {
    StartWithALibraryShape();
    if (HasFatalFailure()) return;
    for (const Session& s : kSessions)
        Run(s);
    for (const Resumed& r : kResumed)
        Resume(r);
}

TEST_F(TransformMenuWmTest, AGroupKeepsItsScaleOrTurnWholeAsOneUndoStep) {
    StartOnATemplate("Brew & Bean");
    // Everything in a rubber band from the pasteboard's corner, then Ctrl+G.
    CRect view;
    main().view.GetClientRect(&view);
    QStringList band =
        At(ScreenPoint(main().view, CPoint(3, 3))) + QStringList{QStringLiteral("mousedown"), "1"};
    for (CPoint p : {CPoint(view.right / 2, view.bottom / 2), CPoint(view.right - 3, view.bottom - 3)})
        band +=
            At(ScreenPoint(main().view, p)) + QStringList{QStringLiteral("sleep"), QStringLiteral("0.05")};
    band += QStringList{QStringLiteral("mouseup"), QStringLiteral("1")};
    XDo(band);
    Keys("ctrl+g");
    ASSERT_EQ(scene().objs.size(), 1u);
    auto* group = dynamic_cast<KxGroup*>(scene().objs[0]);
    ASSERT_NE(group, nullptr);
    ASSERT_GT(group->objs.size(), 1u);
    for (const Session& s : kSessions)
        Run(s);
    for (const Resumed& r : kResumed)
        Resume(r);
}

// Colors, its Hue dragged, Ctrl+Z with the menu open, Hue dragged again: the
// second shift changes the objects as they are then, as a step of its own.
TEST_F(TransformMenuWmTest, TheColorsMenuKeptOpenAcrossCtrlZShiftsTheObjectsAsTheyAreThen) {
    StartWithALibraryShape();
    if (HasFatalFailure()) return;
    constexpr int kColors = 2, kHue = 1, kClose = 5;
    KxSceneHolder before;
    SMenu* menu = OpenOnTop(kColors, before);
    ASSERT_NE(menu, nullptr);
    const std::vector<std::string> opened = Sliders(*menu);
    Drag(*menu, kHue, 130, false);
    EXPECT_FALSE(before.IsEqual(&scene())) << "the first drag shifted the colours";
    Keys("ctrl+z");
    ASSERT_TRUE(menu->open) << "Ctrl+Z leaves the menu open";
    EXPECT_TRUE(before.IsEqual(&scene())) << "Ctrl+Z took the shift back";
    EXPECT_EQ(Sliders(*menu), opened) << "the sliders show the objects as they are now: nothing done yet";

    Drag(*menu, kHue, 130, false);
    EXPECT_FALSE(before.IsEqual(&scene())) << "the drag after Ctrl+Z shifted the colours";
    XClick(ScreenPoint(*menu->GetItem(kClose), CPoint(60, 10)));
    EXPECT_FALSE(menu->open);
    KxSceneHolder kept;
    kept.CopyFrom(scene());
    Keys("ctrl+z");
    EXPECT_TRUE(before.IsEqual(&scene())) << "Ctrl+Z takes back the shift after the keys alone";
    Keys("ctrl+y");
    EXPECT_TRUE(kept.IsEqual(&scene())) << "Ctrl+Y gives it back";
    // The same drag in a menu opened on the same objects does the same.
    Keys("ctrl+z");
    menu = OpenMenu(kColors);
    ASSERT_NE(menu, nullptr);
    Drag(*menu, kHue, 130, false);
    XClick(ScreenPoint(*menu->GetItem(kClose), CPoint(60, 10)));
    EXPECT_TRUE(kept.IsEqual(&scene())) << "the menu kept open started from the objects as they were";
    EXPECT_EQ(reports->expressions(), std::vector<std::string>{});
}

// Colors and Text opened on a selected object and closed with nothing
// changed, by their Close item or a second click on their button: no undo
// step. A later shift is then the only step, and one Ctrl+Z takes it back.
TEST_F(TransformMenuWmTest, AMenuClosedWithNothingChangedLeavesNoUndoStep) {
    StartOnATemplate("Brew & Bean");
    ASSERT_FALSE(scene().CanUndo()) << "a template opens with no history";
    constexpr int kColors = 2, kText = 5, kHue = 1;
    struct Case {
        const char* name;
        int button;
        int close; // the Close item clicked, or 0 for a second click on the button
    } cases[] = {
        {"Colors, Close", kColors, 5},
        {"Colors, its button again", kColors, 0},
        {"Text, Close", kText, 4},
        {"Text, its button again", kText, 0},
    };
    KxSceneHolder before;
    ASSERT_NE(OpenOnTop(kColors, before), nullptr);
    XClick(ScreenPoint(main().tedit.btn[kColors], CPoint(30, 15)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SMenu* menu = OpenMenu(c.button);
        ASSERT_NE(menu, nullptr);
        if (c.close)
            XClick(ScreenPoint(*menu->GetItem(c.close), CPoint(60, 10)));
        else
            XClick(ScreenPoint(main().tedit.btn[c.button], CPoint(30, 15)));
        EXPECT_FALSE(main().tedit.menu && main().tedit.menu->open) << "the menu closed";
        EXPECT_TRUE(before.IsEqual(&scene())) << "nothing changed";
        EXPECT_FALSE(scene().CanUndo()) << "Undo stays unavailable";
    }

    SMenu* menu = OpenMenu(kColors);
    ASSERT_NE(menu, nullptr);
    Drag(*menu, kHue, 130, false);
    XClick(ScreenPoint(*menu->GetItem(5), CPoint(60, 10)));
    EXPECT_FALSE(before.IsEqual(&scene())) << "the drag shifted the colours";
    EXPECT_TRUE(scene().CanUndo());
    Keys("ctrl+z");
    EXPECT_TRUE(before.IsEqual(&scene())) << "one Ctrl+Z takes the shift back";
    EXPECT_FALSE(scene().CanUndo()) << "it was the only step";
    EXPECT_EQ(reports->expressions(), std::vector<std::string>{});
}

// A failure in a paint while a Scale slider is held: the report shows over
// the menu, takes the activation, and waits for its answer; after Retry the
// menu is still open and the program goes on.
TEST_F(TransformMenuWmTest, AReportDuringASliderDragShowsAndWaitsForItsAnswer) {
    StartWithALibraryShape();
    if (HasFatalFailure()) return;
    KxSceneHolder before;
    SMenu* menu = OpenOnTop(0, before);
    ASSERT_NE(menu, nullptr);

    // The view's first paint during the drag fails.
    struct FailingPaint : QObject {
        bool armed = true;
        bool eventFilter(QObject*, QEvent* e) override {
            if (armed && e->type() == QEvent::Paint && GetCapture()) {
                armed = false;
                ReportError("paint fault", 1);
            }
            return false;
        }
    } failing;
    main().view.widget()->installEventFilter(&failing);
    const ErrorDialogFn recorder = SetErrorDialog(ShowErrorDialog);
    int shown = 0;
    modals.push_back([&](CDialog& d) {
        ++shown;
        EXPECT_TRUE(Activated(d));
        EXPECT_TRUE(QProcess::startDetached(QStringLiteral("xdotool"), {QStringLiteral("key"), "Escape"}));
    });
    Drag(*menu, 3, 60);
    SetErrorDialog(recorder);
    main().view.widget()->removeEventFilter(&failing);
    EXPECT_FALSE(failing.armed) << "the paint during the drag failed";
    EXPECT_EQ(shown, 1) << "the report was shown once, and answered";
    EXPECT_EQ(g_errseq.reporting, 0);
    EXPECT_TRUE(menu->open) << "the report over the menu left it open";
    ExpectAllAnswered();
}
