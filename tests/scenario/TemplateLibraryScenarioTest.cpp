/*
 * Checks that each of the template library's two project buttons, pressed over modified work,
 * brings no second save question: the queued message-box handler counts questions and answers No,
 * the modal handler presses the button, and the dialog that button raises is cancelled.
 */
#include "scenario/ScenarioFixture.h"

#include "app/MenuCommands.h"

#include <string>

// "Template Library..." with unsaved work asks once whether to save; the
// library's project buttons, pressed then, do not ask again.
TEST_F(ScenarioTest, TheTemplateLibrarysProjectButtonsDoNotAskToSaveAgain) {
    StartOnATemplate();
    const struct {
        const char* button;
        bool load;
    } cases[] = {{"Load Saved Project...", true}, {"New Blank Project...", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        KxObj* shape = scene().objs.back();
        // Dragging the last object by (-15, 10) makes the scene modified, so opening the library
        // has unsaved work to ask about.
        QtDrag(main().view, OnCanvas(*shape), {CSize(-15, 10)});
        ASSERT_NE(scene().IsModified(), 0);
        int asked = 0;
        boxes.push_back([&](const MessageBoxCall& m) {
            ++asked;
            EXPECT_EQ(m.text, "Vumo Project file was not saved. Would you like to save changes?");
            // No leaves the work unsaved and still modified, which the last check relies on.
            return IDNO;
        });
        modals.push_back([&](CDialog& d) {
            auto* lib = dynamic_cast<VmTmpLib*>(&d);
            ASSERT_NE(lib, nullptr) << d.GetWindowText();
            DlgButton& b = c.load ? lib->loadprj : lib->newprj;
            EXPECT_EQ(b.GetWindowText(), c.button);
            QtClick(b, CPoint(20, 15));
        });
        // What the button asked for comes up, and is cancelled.
        if (c.load)
            fileDialogs.push_back([](FileDialogCall& f) {
                EXPECT_TRUE(f.open);
                return false;
            });
        else
            modals.push_back([](CDialog& d) { d.EndDialog(IDCANCEL); });
        ASSERT_TRUE(Menu(0, kFileTemplateLibrary));
        PumpMessages();
        ExpectAllAnswered();
        // A second question from the project button would make this 2.
        EXPECT_EQ(asked, 1);
        EXPECT_NE(scene().IsModified(), 0) << "the work is still there";
    }
}
