/*
 * Drives the style commands through the X server's pointer and keyboard while nothing, or only
 * something unusable, is there to work on. The fixture starts on a template with nothing selected.
 * Its helpers give an empty canvas point, count visible style dialogs, list the style library's
 * names and queue an OK answer to a message box. One test checks that Ctrl+S and a double-click on
 * empty canvas open no style dialog. The other checks that Save Style refuses both no selection
 * and a blank name with a message, leaving the library's names unchanged.
 */
#include "scenario/ScenarioFixture.h"

#include "controls/GradName.h"
#include "graphics/StrArray.h"
#include "platform/core/CodePage.h"
#include "scene/KxGroup.h"
#include "scene/KxShape.h"

#include <QApplication>
#include <QWidget>

#include <string>
#include <vector>

namespace {

// The style commands with nothing they could work on, through the X
// server's pointer and keyboard under a window manager.
class NothingSelectedWmTest : public WmScenarioTest {
  protected:
    void SetUp() override {
        WmScenarioTest::SetUp();
        // The base SetUp skips without a window manager; returning then keeps the program from
        // starting.
        if (IsSkipped()) return;
        StartOnATemplate();
        ASSERT_EQ(KxGroup::CountSelected(), 0) << "a template starts with nothing selected";
    }
    // A point of the canvas window with no object under it.
    CPoint Empty() {
        CRect r;
        main().view.GetClientRect(&r);
        // This point is 8 pixels in from the client area's bottom-right corner, in screen
        // coordinates for the X pointer.
        return ScreenPoint(main().view, CPoint(r.right - 8, r.bottom - 8));
    }
    static int StyleDialogsShown() {
        int n = 0;
        // Visible top-level widgets are counted by title, so a style dialog that is shown but not
        // active still counts.
        for (const QWidget* w : QApplication::topLevelWidgets())
            n += w->isVisible() && w->windowTitle() == QStringLiteral("Shape & Text Styles");
        return n;
    }
    static std::vector<std::string> StyleNames() {
        StrArray names;
        StBase::stlib.GetNames(names);
        // Names are copied into a vector so the library before and after compares with ==.
        return {names.begin(), names.end()};
    }
    // The next message box's text, answered with OK.
    void ExpectBox(std::string& text) {
        // The text is taken by reference, so the caller's string must outlive the box.
        boxes.push_back([&text](const MessageBoxCall& c) {
            text = c.text;
            return IDOK;
        });
    }
};

} // namespace

TEST_F(NothingSelectedWmTest, TheStyleDialogDoesNotOpenOnNothing) {
    const struct {
        const char* how;
        std::function<void()> act;
    } cases[] = {
        {"Ctrl+S", [] { XDo({QStringLiteral("key"), QStringLiteral("ctrl+s")}); }},
        {"a double-click on the empty canvas",
         [this] {
             // Two clicks of button 1, 80 ms apart, make a double-click at the empty point.
             XDo(At(Empty()) + QStringList{QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                           QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        c.act();
        // The wait lets the X events be handled before the checks.
        Settle(300);
        ASSERT_EQ(KxGroup::CountSelected(), 0);
        EXPECT_EQ(ActiveStyleDlg(), nullptr);
        EXPECT_EQ(StyleDialogsShown(), 0);
        if (StyleDlg* d = ActiveStyleDlg()) Key(*d, Qt::Key_Escape); // the next case starts without it
    }
}

TEST_F(NothingSelectedWmTest, SaveStyleRefusesNothingSelectedAndABlankNameAndSaysWhy) {
    const std::vector<std::string> before = StyleNames();
    std::string said;
    ExpectBox(said);
    XDo({QStringLiteral("key"), QStringLiteral("alt+s")});
    ExpectAllAnswered();
    EXPECT_EQ(said, "There is no style to save: select one shape or one text alone.");
    EXPECT_EQ(StyleNames(), before);

    // One shape selected, a name of spaces: plain ones or no-break ones.
    KxObj* shape = nullptr;
    // The last shape in scene order is used.
    for (KxObj* o : scene().objs)
        if (dynamic_cast<KxShape*>(o)) shape = o;
    ASSERT_NE(shape, nullptr) << "the template has a shape";
    XClick(ScreenPoint(main().view, OnCanvas(*shape)));
    ASSERT_EQ(KxGroup::CountSelected(), 1);
    // Both names are blank: three plain spaces, and no-break, space, no-break.
    for (const QString name : {QStringLiteral("   "), QStringLiteral(u"\u00a0 \u00a0")}) {
        SCOPED_TRACE(name.toStdString());
        modals.push_back([name](CDialog& d) {
            Ending ending(d, IDCANCEL);
            ASSERT_TRUE(Activated(d));
            EXPECT_EQ(d.GetWindowText(), "Save As Style Template");
            // Clicking the centre of the name field on screen gives it the keyboard.
            XClick(Centre([&] {
                CRect r;
                d.GetDlgItem(GradName::IDC_NAME)->GetWindowRect(&r);
                return r;
            }()));
            // xdotool may lose a character the keyboard map lacks: the
            // keys come through Qt's event path.
            for (const QChar c : name)
                Key(*d.GetDlgItem(GradName::IDC_NAME), c == u' ' ? Qt::Key_Space : Qt::Key_nobreakspace, QString(c));
            // Converting back from the code page shows that the no-break spaces survived into the
            // field.
            EXPECT_EQ(AnsiToQString(d.GetDlgItem(GradName::IDC_NAME)->GetWindowText()), name) << "the name arrived";
            // Return submits the name, and the refusal box follows.
            XDo({QStringLiteral("key"), QStringLiteral("Return")});
        });
        // The text is cleared so a message from the earlier round cannot pass the check.
        said.clear();
        ExpectBox(said);
        XDo({QStringLiteral("key"), QStringLiteral("alt+s")});
        ExpectAllAnswered();
        EXPECT_EQ(said, "The style was not saved: its name is blank.");
        EXPECT_EQ(StyleNames(), before);
    }
}
