// The edit tool window's Scale and Rotate menus under a real window manager,
// driven by the X server's own pointer and keyboard: a slider dragged, then
// the menu left by a click on empty canvas or by Ctrl+Z. The transform stays
// on the objects it was made on, a group whole, as one undo step, and
// nothing is reported.

#include "scenario/ScenarioFixture.h"

#include "app/tools/ObjLibCtrl.h"
#include "scenario/XServerInput.h"
#include "scene/KxGroup.h"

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

class TransformMenuWmTest : public ScenarioTest {
  protected:
    void SetUp() override {
        if (!WindowManaged()) GTEST_SKIP() << "needs a window manager";
        ScenarioTest::SetUp();
    }
    void TearDown() override {
        if (IsSkipped()) return;
        ScenarioTest::TearDown();
    }

    static void Keys(const char* keys) { XDo({QStringLiteral("key"), QString::fromLatin1(keys)}); }

    // One session on the document's top object.
    void Run(const Session& s) {
        SCOPED_TRACE(s.name);
        XClick(ScreenPoint(main().view, OnCanvas(*scene().objs.back())));
        ASSERT_EQ(scene().objs.back()->selected, 1u) << "a click on the object selects it";
        KxSceneHolder before;
        before.CopyFrom(scene());

        XClick(ScreenPoint(main().tedit.btn[s.button], CPoint(30, 15)));
        SMenu* menu = main().tedit.menu.get();
        ASSERT_TRUE(menu && menu->open);
        MenuButton* slider = menu->GetItem(s.slider);
        ASSERT_NE(slider, nullptr);
        ASSERT_EQ(slider->kind, MenuButton::kSlider);
        // Pressed on its knob, moved along in steps: the position follows x.
        const QStringList sleep{QStringLiteral("sleep"), QStringLiteral("0.05")};
        QStringList drag =
            At(ScreenPoint(*slider, CPoint(105, 7))) + QStringList{QStringLiteral("mousedown"), "1"};
        for (int x : {110, (110 + s.to) / 2, s.to})
            drag += At(ScreenPoint(*slider, CPoint(x, 7))) + sleep;
        drag += QStringList{QStringLiteral("mouseup"), QStringLiteral("1")};
        XDo(drag);
        ASSERT_EQ(scene().editing, 1u) << "the drag shows the transform";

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
};

} // namespace

TEST_F(TransformMenuWmTest, AShapeFromTheObjectsLibraryKeepsItsScaleOrTurnAsOneUndoStep) {
    modals.push_back([](CDialog& d) { d.EndDialog(IDCANCEL); }); // the template library: a blank project
    Start();
    ExpectAllAnswered();
    XClick(ScreenPoint(main().tobjs.libctrl, CPoint(25, 25)));
    ASSERT_EQ(scene().objs.size(), 1u) << "the library's first shape was added";
    for (const Session& s : kSessions)
        Run(s);
}

TEST_F(TransformMenuWmTest, AGroupKeepsItsScaleOrTurnWholeAsOneUndoStep) {
    StartOnATemplate();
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
}
