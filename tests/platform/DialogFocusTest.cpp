/*
 * Drives a five-control form and small owner-drawn dialogs through simulated keys, then reads back
 * where the focus lands, which push button carries the default frame, what Enter returns and
 * whether an owner-drawn button is told to draw its focus mark. Run shows the form modally and
 * hands it to a script through the modal hook, and TearDown clears that hook after each test. The
 * later tests create kTwo modelessly and add a Drawn button as id 2. Before creating it they
 * record a click or a key as the last input, because the expected mark depends on which one it
 * was.
 */
#include "TestApp.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/DialogTemplate.h"
#include "support/KeyAtFocus.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Every control here, the Drawn button included, is visible and a tab stop, so all of them are in
// the Tab cycle.
constexpr DWORD kStop = WS_VISIBLE | WS_TABSTOP;
// Ids for the field, the check box and Apply; Ok and Cancel use IDOK and IDCANCEL, so Enter's
// result and the Run result can be compared with them directly.
constexpr int kField = 20, kCheck = 21, kApply = 22;

// A field, a check box, and the push buttons Ok (the default), Apply and
// Cancel.
const DialogTemplate kForm{
    "Form",
    0,
    0,
    200,
    80,
    WS_POPUP | WS_CAPTION | DS_CENTER,
    0,
    "MS Shell Dlg",
    8,
    {
        {"Edit", kField, "12", 4, 4, 60, 12, kStop | WS_BORDER},
        {"Button", kCheck, "Check", 4, 20, 60, 12, kStop | BS_AUTOCHECKBOX},
        {"Button", IDOK, "Ok", 4, 50, 50, 14, kStop | BS_DEFPUSHBUTTON},
        {"Button", kApply, "Apply", 60, 50, 50, 14, kStop | BS_PUSHBUTTON},
        {"Button", IDCANCEL, "Cancel", 116, 50, 50, 14, kStop | BS_PUSHBUTTON},
    },
};

class DialogFocusTest : public testing::Test {
  protected:
    void SetUp() override { TestApp(); }
    // The hook's lambda refers to Run's own script parameter, so it must not stay installed once
    // Run has returned.
    void TearDown() override { SetModalHook(nullptr); }

    // Runs the form modally; script works in it while it is up.
    intptr_t Run(const std::function<void(CDialog&)>& script) {
        CDialog dlg(&kForm);
        // The hook gets the dialog once it is modal, and the script works in it from there.
        SetModalHook([&](CDialog& d) {
            script(d);
            // If the script left the form up, ending it with -2 makes DoModal return instead of
            // waiting for input that never comes; a test checking the result then sees -2.
            if (d.widget()->isVisible()) d.EndDialog(-2);
        });
        return dlg.DoModal();
    }
    // The dialog id of whatever holds the focus, or 0 when nothing does, so an assert on an id
    // fails cleanly instead of dereferencing null.
    static int FocusId() {
        Wnd* f = Wnd::GetFocus();
        return f ? static_cast<int>(f->GetDlgCtrlID()) : 0;
    }
    // The ids of the push buttons that show the default frame.
    static std::vector<int> Defaults(CDialog& d) {
        std::vector<int> out;
        for (int id : {IDOK, kApply, IDCANCEL})
            if (qobject_cast<QPushButton*>(d.GetDlgItem(id)->widget())->isDefault()) out.push_back(id);
        return out;
    }
};

} // namespace

TEST_F(DialogFocusTest, TheFormOpensOnItsFirstFieldWithTheTextSelected) {
    Run([](CDialog& d) {
        // Opening must put the focus on the field, the first tab stop in the template.
        ASSERT_EQ(FocusId(), kField);
        KeyAtFocus(Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
        // The field starts as "12": only if all of it was selected does typing 7 leave exactly
        // "7"; with a bare caret the text would be "127" or "712".
        EXPECT_EQ(d.GetDlgItem(kField)->GetWindowText(), "7");
    });
}

// A field reached by Tab or Shift+Tab comes with its text selected: what
// is typed then replaces it.
TEST_F(DialogFocusTest, AFieldReachedByTheKeyboardHasItsTextSelected) {
    // Five Tabs go check box, Ok, Apply, Cancel and wrap to the field; Tab then Shift+Tab goes to
    // the check box and back.
    const struct {
        const char* what;
        std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
    } routes[] = {
        {"Tab round the dialog", {{Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Tab, Qt::NoModifier},
                                  {Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Tab, Qt::NoModifier},
                                  {Qt::Key_Tab, Qt::NoModifier}}},
        {"Shift+Tab back", {{Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Backtab, Qt::ShiftModifier}}},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.what);
        Run([&](CDialog& d) {
            // End first drops the selection the form opened with, so any selection found later
            // must have come from the Tab keys.
            KeyAtFocus(Qt::Key_End);
            for (const auto& [key, mods] : route.keys)
                ASSERT_TRUE(KeyAtFocus(key, mods));
            ASSERT_EQ(FocusId(), kField);
            KeyAtFocus(Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
            EXPECT_EQ(d.GetDlgItem(kField)->GetWindowText(), "7");
        });
    }
}

TEST_F(DialogFocusTest, TheDefaultFrameFollowsTheFocusedPushButton) {
    Run([](CDialog& d) {
        // From the field over the check box and each button, round to the
        // field again.
        const struct {
            int focus;
            std::vector<int> defaults;
        } steps[] = {
            {kCheck, {IDOK}}, {IDOK, {IDOK}}, {kApply, {kApply}}, {IDCANCEL, {IDCANCEL}}, {kField, {IDOK}}};
        // On the check box Ok keeps the frame as the template's default; a focused push button
        // takes the frame, and once focus leaves the buttons it returns to Ok.
        for (const auto& s : steps) {
            ASSERT_TRUE(KeyAtFocus(Qt::Key_Tab));
            ASSERT_EQ(FocusId(), s.focus);
            EXPECT_EQ(Defaults(d), s.defaults) << s.focus;
        }
    });
}

TEST_F(DialogFocusTest, EnterPressesTheFocusedButtonAndElsewhereTheDefault) {
    const struct {
        int tabs;
        intptr_t result;
    } cases[] = {{0, IDOK}, {1, IDOK}, {4, IDCANCEL}};
    // No Tab leaves focus in the field and one Tab puts it on the check box, so Enter presses the
    // default Ok; four Tabs reach Cancel, which Enter presses itself.
    for (const auto& c : cases) {
        EXPECT_EQ(Run([&](CDialog&) {
                      for (int n = 0; n < c.tabs; ++n)
                          KeyAtFocus(Qt::Key_Tab);
                      KeyAtFocus(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                  }),
                  c.result)
            << c.tabs;
    }
}

TEST_F(DialogFocusTest, ArrowsOnAPushButtonMoveAmongTheButtonsOnly) {
    Run([](CDialog&) {
        for (int n = 0; n < 4; ++n)
            KeyAtFocus(Qt::Key_Tab);
        // Four Tabs from the field pass the check box, Ok and Apply and stop on Cancel.
        ASSERT_EQ(FocusId(), IDCANCEL);
        // Down and Right step forward, Up and Left step back, wrapping among Ok, Apply and Cancel
        // only: Down from Cancel wraps to Ok, Left from Ok wraps to Cancel, and the field and
        // check box are never reached.
        const struct {
            int key;
            int focus;
        } steps[] = {{Qt::Key_Down, IDOK},
                     {Qt::Key_Right, kApply},
                     {Qt::Key_Up, IDOK},
                     {Qt::Key_Left, IDCANCEL},
                     {Qt::Key_Down, IDOK}};
        for (const auto& s : steps) {
            KeyAtFocus(s.key);
            EXPECT_EQ(FocusId(), s.focus) << s.key;
        }
    });
}

namespace {

// An owner-drawn button that keeps the state it was last drawn in.
struct Drawn : CButton {
    // The last itemState received, 0 until the first DrawItem.
    UINT state = 0;
    // Records the state bits only; nothing is painted.
    void DrawItem(DRAWITEMSTRUCT* dis) override { state = dis->itemState; }
};

// A dialog with one push button, id 1; the tests add Drawn as id 2 after it, so the two make up
// the whole Tab cycle.
const DialogTemplate kTwo{
    "Two",
    0,
    0,
    100,
    40,
    WS_POPUP | WS_CAPTION | WS_VISIBLE,
    0,
    "MS Shell Dlg",
    8,
    {
        {"Button", 1, "One", 4, 4, 40, 14, kStop | BS_PUSHBUTTON},
    },
};

// The user's last input before a window opens: a click, or a key.
void LastInput(bool key) {
    // The event goes to a throwaway widget that is gone when this returns; the callers only need
    // the kind of the last input.
    QWidget elsewhere;
    if (key) {
        QtKeyPress(&elsewhere, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    } else {
        QtMouseEvent(&elsewhere, QEvent::MouseButtonPress, QPoint(1, 1));
        QtMouseEvent(&elsewhere, QEvent::MouseButtonRelease, QPoint(1, 1));
    }
}

// Whether the button, which has the focus, draws its focus mark.
bool Marks(Drawn& drawn) {
    // Redrawing makes the button receive DrawItem, which refreshes state.
    drawn.RedrawWindow();
    // A precondition for the answer: the button must have been drawn as focused.
    EXPECT_TRUE(drawn.state & ODS_FOCUS);
    // The mark shows exactly when ODS_NOFOCUSRECT is clear.
    return !(drawn.state & ODS_NOFOCUSRECT);
}

} // namespace

TEST_F(DialogFocusTest, TabMakesTheFocusShowAndAnOwnerDrawnButtonDrawsItsMarkThen) {
    // An owner-drawn button given the focus by the program in a window the
    // mouse opened draws no mark until the keyboard has moved the focus.
    LastInput(false);
    CDialog dlg(&kTwo);
    ASSERT_TRUE(dlg.Create(&kTwo, nullptr));
    Drawn drawn;
    // Created as id 2 after the template's button 1, so the Tab order is button 1, then drawn.
    ASSERT_TRUE(drawn.Create("Button", "", WS_CHILD | kStop | BS_OWNERDRAW, CRect(60, 4, 90, 24), &dlg, 2));
    dlg.SetActiveWindow();
    // The program gives the focus, not the keyboard, and the last input was a click.
    drawn.SetFocus();
    EXPECT_FALSE(Marks(drawn));
    // Two Tabs go from drawn to button 1 and back, so the focus ends where it started but has now
    // been moved by the keyboard.
    ASSERT_TRUE(KeyAtFocus(Qt::Key_Tab));
    ASSERT_TRUE(KeyAtFocus(Qt::Key_Tab));
    ASSERT_EQ(Wnd::GetFocus(), &drawn);
    EXPECT_TRUE(Marks(drawn));
    dlg.DestroyWindow();
}

TEST_F(DialogFocusTest, TheFocusShowsInAWindowOpenedByAKeyOrFromTheFirstKeyUsedInIt) {
    // Opened by a click, the mark stays hidden; opened after a key, or once Left or a digit has
    // been pressed at the focus, it shows; Shift alone does not count.
    const struct {
        const char* name;
        bool openedByKey;
        int key; // pressed where the focus is, 0: none
        bool marked;
    } cases[] = {
        {"opened by a click", false, 0, false},
        {"opened by a key", true, 0, true},
        {"a key that moves no focus", false, Qt::Key_Left, true},
        {"a digit", false, Qt::Key_5, true},
        {"Shift alone", false, Qt::Key_Shift, false},
    };
    for (const auto& c : cases) {
        LastInput(c.openedByKey);
        CDialog dlg(&kTwo);
        ASSERT_TRUE(dlg.Create(&kTwo, nullptr));
        Drawn drawn;
        ASSERT_TRUE(
            drawn.Create("Button", "", WS_CHILD | kStop | BS_OWNERDRAW, CRect(60, 4, 90, 24), &dlg, 2));
        dlg.SetActiveWindow();
        drawn.SetFocus();
        if (c.key) {
            ASSERT_TRUE(KeyAtFocus(c.key));
        }
        // Left and the digit must not move the focus, so the mark is judged on the same button.
        ASSERT_EQ(Wnd::GetFocus(), &drawn);
        EXPECT_EQ(Marks(drawn), c.marked) << c.name;
        // Each round gets a new dialog and button, so no case inherits the shown state of the one
        // before.
        dlg.DestroyWindow();
    }
}
