#include "scenario/ScenarioFixture.h"

#include "app/MenuCommands.h"
#include "app/StyleDlgCancel.h"
#include "app/dialogs/StyleDlg.h"
#include "app/tools/StyleLibCtrl.h"
#include "scenario/XServerInput.h"
#include "scene/KxText.h"

// A text the user adds is the current one with its caret at its end: what
// is typed next, on the X server's keyboard, goes after its words.
TEST_F(ScenarioTest, TypingIntoANewTextAddsToItsEnd) {
    if (!WindowManaged()) GTEST_SKIP() << "needs a window manager";
    StartOnATemplate();
    {
        SCOPED_TRACE("Edit > New Text..., Escape on its style page, then typing");
        // A click on the pasteboard beside the page: the canvas has the keyboard.
        XClick(ScreenPoint(main().view, CPoint(3, 3)));
        ASSERT_TRUE(XMenu(1, kEditNewText));
        StyleDlg* d = ActiveStyleDlg();
        ASSERT_NE(d, nullptr) << "the style dialog came up";
        ASSERT_TRUE(Activated(*d));
        XDo({QStringLiteral("key"), QStringLiteral("Escape")});
        ASSERT_EQ(ActiveStyleDlg(), nullptr) << "Escape closed it";
        ASSERT_TRUE(Activated(main()));
        auto* text = dynamic_cast<KxText*>(scene().objs.back());
        ASSERT_NE(text, nullptr);
        ASSERT_EQ(scene().GetCurrent(), text);
        XDo({QStringLiteral("type"), QStringLiteral("AB")});
        EXPECT_EQ(text->text, "New Text LineAB");
    }
    {
        SCOPED_TRACE("Apply to New Text from the styles library, then typing");
        // A click on the pasteboard beside the page clears the selection.
        XClick(ScreenPoint(main().view, CPoint(3, 3)));
        ASSERT_EQ(scene().CountSel(KXT_SHAPE) + scene().CountSel(KXT_TEXT), 0);
        StyleLibCtrl& styles = main().tstyles.stylelib;
        XClick(ScreenPoint(styles, Centre(styles.CellRect(1, 1))));
        SMenu* menu = styles.menu.get();
        ASSERT_TRUE(menu && menu->open) << "a style with nothing selected asks what to apply it to";
        MenuButton* item = menu->GetItem(2);
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->text, "Apply to New Text");
        XClick(ScreenPoint(*item, CPoint(40, 5)));
        auto* text = dynamic_cast<KxText*>(scene().objs.back());
        ASSERT_NE(text, nullptr);
        ASSERT_EQ(text->text, "New Text");
        ASSERT_EQ(scene().GetCurrent(), text);
        XDo({QStringLiteral("type"), QStringLiteral("Hi ")});
        EXPECT_EQ(text->text, "New TextHi ");
    }
}
