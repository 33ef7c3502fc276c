#include "scenario/ScenarioFixture.h"

#include "app/MenuCommands.h"
#include "app/tools/StyleLibCtrl.h"

// A style of the styles library applied to a new object, with nothing
// selected, is one step: Undo gives back the document as it was before.
TEST_F(ScenarioTest, AStyleAppliedToANewObjectIsTakenBackByOneUndo) {
    StartOnATemplate();
    for (const char* item : {"Apply to New Shape", "Apply to New Text"}) {
        SCOPED_TRACE(item);
        // A click on the pasteboard beside the page clears the selection.
        UserMouse(main().view, QEvent::MouseButtonPress, 3, 3);
        UserMouse(main().view, QEvent::MouseButtonRelease, 3, 3);
        ASSERT_EQ(scene().CountSel(KXT_SHAPE) + scene().CountSel(KXT_TEXT), 0);
        KxSceneHolder before;
        before.CopyFrom(scene());
        const size_t objects = scene().objs.size();
        StyleLibCtrl& styles = main().tstyles.stylelib;
        QtClick(styles, Centre(styles.CellRect(1, 1)));
        SMenu* menu = styles.menu.get();
        ASSERT_TRUE(menu && menu->open) << "a style with nothing selected asks what to apply it to";
        MenuButton* chosen = nullptr;
        for (const auto& b : menu->items)
            if (b->text == item) chosen = b.get();
        ASSERT_NE(chosen, nullptr);
        QtPress(*chosen, CPoint(40, 5));
        ASSERT_EQ(scene().objs.size(), objects + 1);
        ASSERT_TRUE(Menu(1, kEditUndo));
        EXPECT_TRUE(scene().IsEqual(&before)) << "one Undo takes the new object away";
    }
}
