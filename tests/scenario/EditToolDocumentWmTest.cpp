// The edit tool window after a command replaces the document while an
// object is selected: "New Project", "Open Project..." and a template from
// the library. The new document has nothing selected, so the window offers
// no tools: its six buttons are hidden and a click where one was opens
// nothing.

#include "scenario/ScenarioFixture.h"

#include "app/MenuCommands.h"
#include "app/dialogs/ImgOptDlg.h"
#include "scenario/XServerInput.h"

namespace {

class EditToolDocumentWmTest : public WmScenarioTest {
  protected:
    // The document's object named name, or null.
    KxObj* Named(const char* name) {
        for (KxObj* o : scene().objs)
            if (o->name == name) return o;
        return nullptr;
    }
};

} // namespace

TEST_F(EditToolDocumentWmTest, ANewOpenedOrTemplateDocumentLeavesTheEditToolWindowWithNoTools) {
    StartOnATemplate("Brew & Bean");
    AnswerFile("coffee", false);
    ASSERT_TRUE(XMenu(0, kFileSaveProjectAs));
    ExpectAllAnswered();

    struct Command {
        const char* name;
        int id;
        std::function<void()> answer; // queues the answers to its dialogs
    };
    // Each leaves a document holding the cup for the next; "New" goes last.
    const Command commands[] = {
        {"Open Project", kFileOpenProject, [this] { AnswerFile("coffee.vumo", true); }},
        {"Template Library", kFileTemplateLibrary, [this] { AnswerTemplateLibrary("Brew & Bean"); }},
        {"New Project", kFileNewProject, [this] { AnswerDialog<ImgOptDlg>(IDOK); }},
    };
    ToolEdit& tools = main().tedit;
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        KxObj* cup = Named("cup");
        ASSERT_NE(cup, nullptr);
        // Empty canvas below the picture first: repeated clicks cycle down
        // through the objects.
        XClick(ScreenPoint(main().view, main().view.zpos + CPoint(0, 320)));
        XClick(ScreenPoint(main().view, OnCanvas(*cup)));
        ASSERT_EQ(cup->selected, 1u) << "a click on the cup selects it";
        ASSERT_TRUE(tools.btn[0].IsWindowVisible()) << "the tools are offered for it";

        c.answer(); // a selection is no change: no question about saving
        ASSERT_TRUE(XMenu(0, c.id));
        Settle(300);
        ExpectAllAnswered();

        EXPECT_FALSE(scene().IsSel());
        for (BarButton& b : tools.btn) {
            EXPECT_FALSE(b.IsWindowVisible()) << b.GetWindowText();
            CRect r;
            b.GetWindowRect(&r);
            XClick(Centre(r));
            EXPECT_TRUE(!tools.menu || !tools.menu->open) << "a click where " << b.GetWindowText() << " was";
            EXPECT_EQ(ActiveStyleDlg(), nullptr);
        }
    }
    EXPECT_TRUE(scene().objs.empty()) << "the new project is empty";
}
