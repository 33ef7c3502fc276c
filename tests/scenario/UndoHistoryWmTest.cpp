#include "scenario/ScenarioFixture.h"

#include "app/MenuCommands.h"
#include "app/dialogs/ImgOptDlg.h"
#include "scenario/XServerInput.h"
#include "scene/KxText.h"

#include <string>

namespace {

// The undo history driven through the program's windows by the X server's
// pointer and keyboard, under a window manager.
class UndoHistoryWmTest : public WmScenarioTest {
  protected:
    // A press on the canvas at from, moved by d in steps, and released.
    void DragOnCanvas(CPoint from, CSize d) {
        const CPoint at = ScreenPoint(main().view, from);
        QStringList drag = At(at) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")};
        for (int step = 1; step <= 4; ++step)
            drag += At(CPoint(at.x + d.cx * step / 4, at.y + d.cy * step / 4)) +
                    QStringList{QStringLiteral("sleep"), QStringLiteral("0.05")};
        drag += QStringList{QStringLiteral("mouseup"), QStringLiteral("1")};
        XDo(drag);
    }
    // A click on the pasteboard's corner, where no object lies.
    void ClickEmptyCanvas() { XClick(ScreenPoint(main().view, CPoint(3, 3))); }
};

} // namespace

// The style dialog opened and closed with nothing changed, by a click on the
// canvas; Ctrl+Z, Ctrl+Y; the shape dragged; four Ctrl+Z and four Ctrl+Y
// give the drag back.
TEST_F(UndoHistoryWmTest, RedoGivesBackADragMadeAfterAnUndoneDialog) {
    StartWithALibraryShape();
    if (HasFatalFailure()) return;
    XClick(ScreenPoint(main().view, OnCanvas(*scene().objs[0])));
    ASSERT_NE(StyleDialogByKey(), nullptr);
    Settle(200);
    ClickEmptyCanvas();
    ASSERT_EQ(ActiveStyleDlg(), nullptr) << "the click on the canvas closed the dialog";
    Keys("ctrl+z");
    Keys("ctrl+y");
    ASSERT_EQ(scene().objs.size(), 1u) << "the shape is there";
    const Mat4 was = scene().objs[0]->mat;
    DragOnCanvas(OnCanvas(*scene().objs[0]), CSize(40, 24));
    const Mat4 moved = scene().objs[0]->mat;
    ASSERT_NE(moved, was) << "the drag moved the shape";
    for (int n = 0; n < 4; ++n)
        Keys("ctrl+z");
    EXPECT_TRUE(scene().objs.empty()) << "back to the blank project";
    for (int n = 0; n < 4; ++n)
        Keys("ctrl+y");
    ASSERT_EQ(scene().objs.size(), 1u);
    EXPECT_EQ(scene().objs[0]->mat, moved) << "Redo gave back the drag";
    EXPECT_EQ(reports->expressions(), std::vector<std::string>{});
}

// A text dragged, Ctrl+Z, the text clicked and a key typed into it: the typed
// change gives up the redo state, so Ctrl+Y keeps it; Ctrl+Z takes it back
// and Ctrl+Y gives it back again.
TEST_F(UndoHistoryWmTest, AKeyTypedAfterAnUndoIsAStepOfItsOwn) {
    StartOnATemplate();
    KxText* text = LastText();
    ASSERT_NE(text, nullptr);
    const std::string words = text->text;
    DragOnCanvas(OnCanvas(*text), CSize(30, 20));
    Keys("ctrl+z");
    text = ClickLastText();
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(scene().GetCurrent(), text) << "the click put the caret in the text";
    Keys("minus");
    ASSERT_EQ(LastText()->text, words + "-") << "the key went into the text";
    Keys("ctrl+y");
    EXPECT_EQ(LastText()->text, words + "-") << "Ctrl+Y kept the typed key";
    Keys("ctrl+z");
    EXPECT_EQ(LastText()->text, words);
    Keys("ctrl+y");
    EXPECT_EQ(LastText()->text, words + "-") << "Ctrl+Y gave the key back";
    EXPECT_EQ(reports->expressions(), std::vector<std::string>{});
}

// Saved with an object selected, then the selection cleared by a click on the
// canvas: New Project does not ask about saving.
TEST_F(UndoHistoryWmTest, ASelectionChangedAfterASaveIsNoChange) {
    StartOnATemplate();
    XClick(ScreenPoint(main().view, OnCanvas(*scene().objs.back())));
    ASSERT_NE(scene().selected, 0u) << "the click selected an object";
    AnswerFile("logo.vumo", false);
    ASSERT_TRUE(Menu(0, kFileSaveProjectAs));
    ExpectAllAnswered();
    ClickEmptyCanvas();
    ASSERT_EQ(scene().selected, 0u) << "the click cleared the selection";
    EXPECT_EQ(scene().IsModified(), 0);
    AnswerDialog<ImgOptDlg>(IDCANCEL);
    ASSERT_TRUE(Menu(0, kFileNewProject));
    ExpectAllAnswered(); // the options of the new project came, no question before them
    EXPECT_EQ(reports->expressions(), std::vector<std::string>{});
}
