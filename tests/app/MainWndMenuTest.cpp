/*
 * Drives the main window's drop-down menus the way a user does, with clicks on the bar buttons and
 * on the zoom box, and pointer moves and presses on menu items. The tests check each menu's items
 * and where it hangs, how hovering switches from one open menu to another, closing when another
 * window takes the activation, the disabled state of Undo and Redo, and items that run commands or
 * open modal dialogs. MainWndFixture supplies a live main window. Messages posted while a test
 * acts are captured with SetPostRecorder, so a test can see whether a menu closed or sent a
 * command.
 */
#include "app/MainWndFixture.h"
#include "app/MainWndIds.h"
#include "controls/ControlMessages.h"
#include "controls/SMenu.h"
#include "platform/ui/CDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class MainWndMenuTest : public MainWndFixture {
  protected:
    // The texts of a menu's items, "-" for a separator.
    static std::vector<std::string> Texts(const SMenu& menu) {
        std::vector<std::string> out;
        for (const auto& item : menu.items)
            out.push_back(item->kind == MenuButton::kSeparator ? "-" : item->text);
        return out;
    }
    // The pointer moves onto item n of menu and presses it.
    static void Press(SMenu& menu, int n) {
        MenuButton& item = *menu.items[n];
        // The pointer moves onto the item before pressing, so the item is under the pointer when
        // the press arrives, as it is for a user.
        UserMouse(item, QEvent::MouseMove, 40, 5);
        UserMouse(item, QEvent::MouseButtonPress, 40, 5);
    }
    // A click on bar button n.
    void ClickBar(int n) { QtClick(mw.bbar[n], CPoint(10, 10)); }

};

} // namespace

TEST_F(MainWndMenuTest, EachBarButtonOpensItsDropDownUnderIt) {
    struct Case {
        int n;
        std::vector<std::string> texts;
    } cases[] = {
        {0,
         {"Save Image As...", "-", "Template Library...", "-", "New Project", "Open Project...",
          "Save Project", "Save Project As...", "-", "Import...", "-", "Print...", "Print Setup...", "-",
          "Exit"}},
        {1,
         {"New Text...", "New Shape...", "Import Image...", "-", "Undo#Ctrl+Z", "Redo#Ctrl+Y", "-",
          "Copy Image", "-", "Image Options..."}},
        {2,
         {"Help & Tutorials...", "-", "Vumo Home Page...", "Download the Latest Version...", "-",
          "About Vumo..."}},
    };
    for (const Case& c : cases) {
        ClickBar(c.n);
        ASSERT_TRUE(mw.mmenu && mw.mmenu->open) << c.n;
        EXPECT_EQ(mw.nmenu, c.n);
        EXPECT_EQ(Texts(*mw.mmenu), c.texts);
        EXPECT_EQ(mw.mmenu->anchor, &mw.bbar[c.n]);
        // Drop-downs from the bar hang with `hang` 1, and the zoom list uses 0. The left edge of
        // each drop-down lines up with its button, and its top with the button's bottom.
        EXPECT_EQ(mw.mmenu->hang, 1);
        EXPECT_EQ(mw.mmenu->GetOwner(), &mw);
        CRect menu, button;
        mw.mmenu->GetWindowRect(&menu);
        mw.bbar[c.n].GetWindowRect(&button);
        EXPECT_EQ(menu.TopLeft(), CPoint(button.left, button.bottom)) << c.n;
        // Closed before the next case, so each click opens a new drop-down.
        mw.mmenu->Close();
    }
    // The items' ids and icons as the commands know them.
    ClickBar(0);
    // GetItem looks an item up by its command id, not its place in the list: "Exit" is the 15th
    // entry but has id 13.
    EXPECT_EQ(mw.mmenu->GetItem(13)->text, "Exit");
    EXPECT_EQ(mw.mmenu->GetItem(1)->text, "Save Image As...");
    EXPECT_NE(mw.mmenu->GetItem(1)->icon.buf, nullptr);
    EXPECT_EQ(mw.mmenu->GetItem(3)->icon.buf, nullptr);
}

TEST_F(MainWndMenuTest, HoveringSwitchesDropDownsOnlyWhileOneIsOpen) {
    // A hover while no drop-down is open opens nothing.
    UserMouse(mw.bbar[1], QEvent::MouseMove, 10, 10);
    EXPECT_FALSE(mw.mmenu->open);
    EXPECT_EQ(mw.nmenu, -1);

    ClickBar(0);
    SMenu* file = mw.mmenu.get();
    ASSERT_TRUE(file->open);
    EXPECT_EQ(Wnd::GetActiveWindow(), file);
    // A second click, and a hover, on the open one keep it.
    std::vector<UINT> posts;
    // Records every posted message, so the test can show that no WM_MENU_CLOSED was posted.
    SetPostRecorder([&](const MSG& m) { posts.push_back(m.message); });
    ClickBar(0);
    UserMouse(mw.bbar[0], QEvent::MouseMove, 12, 10);
    SetPostRecorder(nullptr);
    EXPECT_EQ(std::count(posts.begin(), posts.end(), WM_MENU_CLOSED), 0) << "no drop-down closed";
    ASSERT_EQ(mw.mmenu.get(), file);
    EXPECT_TRUE(file->open);
    EXPECT_EQ(Wnd::GetActiveWindow(), file);

    // While one drop-down is open, hovering another bar button switches to that button's menu.
    UserMouse(mw.bbar[1], QEvent::MouseMove, 10, 10);
    EXPECT_EQ(mw.nmenu, 1);
    ASSERT_TRUE(mw.mmenu->open);
    EXPECT_EQ(mw.mmenu->items[0]->text, "New Text...");
    // `forced` is -1 on the button whose drop-down was closed and 1 on the button whose drop-down
    // is now open.
    EXPECT_EQ(mw.bbar[0].forced, -1); // the old drop-down is closed
    EXPECT_EQ(mw.bbar[1].forced, 1);
}

TEST_F(MainWndMenuTest, AnotherProgramsWindowTakingTheActivationClosesTheDropDown) {
    ClickBar(1);
    ASSERT_TRUE(mw.mmenu && mw.mmenu->open);
    QWidget other;
    other.resize(40, 40);
    other.show();
    // Another window taking the activation closes the drop-down and destroys its window.
    QApplication::setActiveWindow(&other);
    PumpMessages();
    EXPECT_FALSE(mw.mmenu->open);
    EXPECT_FALSE(mw.mmenu->IsWindowAlive());
}

TEST_F(MainWndMenuTest, UndoAndRedoAreDisabledWithNothingToUndoOrRedo) {
    const auto flags = [&] {
        ClickBar(1);
        // Ids 4 and 5 are Undo and Redo. The menu is opened for each read and closed again.
        std::vector<int32_t> f{mw.mmenu->GetItem(4)->flags, mw.mmenu->GetItem(5)->flags};
        mw.mmenu->Close();
        return f;
    };
    EXPECT_EQ(flags(), (std::vector<int32_t>{MenuButton::kDisabled, MenuButton::kDisabled}));
    KxScene& scene = *StBase::gscene;
    // With an undo step pushed, adding a shape makes Undo available. Undoing it then makes Redo
    // available instead.
    scene.PushUndo();
    KxGroup::CreateObj(&scene, KXT_SHAPE, 1);
    EXPECT_EQ(flags(), (std::vector<int32_t>{MenuButton::kPlain, MenuButton::kDisabled}));
    scene.Undo();
    EXPECT_EQ(flags(), (std::vector<int32_t>{MenuButton::kDisabled, MenuButton::kPlain}));

    // A disabled item sends nothing.
    ClickBar(1);
    std::vector<MSG> posts;
    SetPostRecorder([&](const MSG& m) { posts.push_back(m); });
    // Index 4 in the Edit menu is Undo, which is disabled after the undo above, so no
    // WM_MENU_COMMAND may be posted.
    Press(*mw.mmenu, 4);
    SetPostRecorder(nullptr);
    for (const MSG& m : posts)
        EXPECT_NE(m.message, WM_MENU_COMMAND);
}

TEST_F(MainWndMenuTest, AFileItemRunsItsCommand) {
    std::string shown;
    SetModalHook([&](CDialog& d) {
        shown = d.GetWindowText();
        d.EndDialog(IDCANCEL);
    });
    ClickBar(0);
    // The document is unmodified, so no prompt comes before the image options dialog, which the
    // hook cancels.
    Press(*mw.mmenu, 4); // "New Project" on an unmodified document
    SetModalHook(nullptr);
    EXPECT_FALSE(mw.mmenu->open);
    EXPECT_EQ(shown, "Image Options");
}

TEST_F(MainWndMenuTest, TheTemplateLibraryItemRunsTheLibraryOverADisabledWindow) {
    TempProgramFolder folder;
    // The library reads its templates from "tmpf/free.dat" below the program folder, here a
    // temporary one holding a single template.
    StBase::exe_path = folder.path();
    ASSERT_TRUE(WriteTemplateFile(folder.path() + "/tmpf/free.dat", {{"blank", 800, 600}}));
    std::vector<std::string> shown;
    SetModalHook([&](CDialog& d) {
        shown.push_back(d.GetWindowText());
        // The main window stays disabled for as long as the library dialog is open, and it is
        // enabled again afterwards.
        EXPECT_FALSE(mw.IsWindowEnabled());
        CloseBox(d);
    });
    mw.ScaleClick(400);
    ClickBar(0);
    Press(*mw.mmenu, 2); // "Template Library..."
    SetModalHook(nullptr);
    // Reset so that later tests do not use the temporary folder.
    StBase::exe_path.clear();
    EXPECT_EQ(shown, std::vector<std::string>{"Vumo Zore Vovazuve: Templates"});
    EXPECT_TRUE(mw.IsWindowEnabled());
    EXPECT_FALSE(mw.mmenu->open);
}

TEST_F(MainWndMenuTest, TheZoomListTicksTheCurrentZoomAndZoomsToTheChosenOne) {
    const auto ticked = [&] {
        Click(mw.vscale);
        std::vector<std::string> out;
        for (const auto& item : mw.mscale->items)
            if (item->icon.buf) out.push_back(item->text);
        return out;
    };
    EXPECT_EQ(ticked(), std::vector<std::string>{"100%"});
    EXPECT_EQ(Texts(*mw.mscale), (std::vector<std::string>{"10%", "25%", "50%", "75%", "100%", "150%", "200%",
                                                           "400%", "800%", "1500%"}));
    EXPECT_EQ(mw.mscale->anchor, &mw.vscale);
    EXPECT_EQ(mw.mscale->hang, 0);
    // Index 7 is "400%".
    Press(*mw.mscale, 7);
    EXPECT_EQ(mw.nscale, 400);
    EXPECT_EQ(mw.vscale.GetWindowText(), "400%");
    EXPECT_EQ(ticked(), std::vector<std::string>{"400%"});
    mw.mscale->Close();
    Click(mw.scale2);
    Click(mw.scale2); // 300%, 200%
    Click(mw.scale2);
    // After four steps down from 400%, the zoom is 90%. That value is not in the list, so no item
    // is ticked.
    Click(mw.scale2); // 90%
    EXPECT_EQ(mw.nscale, 90);
    EXPECT_TRUE(ticked().empty());
}
