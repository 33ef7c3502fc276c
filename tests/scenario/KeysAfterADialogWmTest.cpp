#include "scenario/ScenarioFixture.h"

#include "scenario/OnFileDialog.h"

#include "app/MenuCommands.h"
#include "scenario/XServerInput.h"
#include "scene/KxText.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

// Keys typed on the X server's keyboard 12 ms apart while the program
// handles no event: the server gives each to the window that has the focus
// at its press, the dialog still up; the program meets them all afterwards.
void TypeAheadWhileBusy(const QStringList& keys) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                                                   QStringLiteral("12")} + keys);
    EXPECT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

struct TypeAheadCase {
    const char* name;
    // Opens a dialog with real input, types keys ahead in it, the first of
    // which close it, and checks that it closed as the first keys say.
    std::function<void(class KeysAfterADialog&)> run;
};

// A text selected on the canvas takes the keys typed there.
class KeysAfterADialog : public ScenarioTest, public testing::WithParamInterface<TypeAheadCase> {
  public:
    using ScenarioTest::Activated;
    using ScenarioTest::ExpectAllAnswered;
    using ScenarioTest::modals;
    using ScenarioTest::files;
    using ScenarioTest::scene;
    using ScenarioTest::XMenu;

    void SetUp() override {
        if (!WindowManaged()) GTEST_SKIP() << "needs a window manager";
        ScenarioTest::SetUp();
        KxText* text = StartOnATemplateWithItsTextSelected();
        ASSERT_NE(text, nullptr) << "a text selected";
        typed = text->text;
    }
    void TearDown() override {
        if (IsSkipped()) return;
        ScenarioTest::TearDown();
    }

    std::string CurrentText() {
        KxText* t = scene().GetCurrent();
        return t ? t->text : "(no text selected)";
    }

    std::string typed; // the selected text before any key
};

const TypeAheadCase kTypeAhead[] = {
    // Escape closes the style dialog; its page list, gone with it, must not
    // take the letters.
    {"StyleDialogEscape",
     [](KeysAfterADialog& t) {
         XDo({QStringLiteral("key"), QStringLiteral("ctrl+s")});
         StyleDlg* d = ActiveStyleDlg();
         ASSERT_NE(d, nullptr);
         ASSERT_TRUE(t.Activated(*d));
         Settle(200);
         TypeAheadWhileBusy({"Escape", "s", "d", "e", "Return"});
         Settle(500);
         EXPECT_EQ(ActiveStyleDlg(), nullptr);
     }},
    // Space turns the fixed canvas size, Escape cancels: the Enter after it
    // must not press OK in the closed dialog.
    {"ImageOptionsCancelThenEnter",
     [](KeysAfterADialog& t) {
         const auto fixed = t.scene().fixed;
         t.modals.push_back([&t](CDialog& d) {
             ASSERT_TRUE(t.Activated(d));
             Settle(200);
             TypeAheadWhileBusy({"space", "Escape", "Return", "x", "y"});
         });
         ASSERT_TRUE(t.XMenu(1, kEditImageOptions));
         Settle(500);
         t.ExpectAllAnswered();
         EXPECT_EQ(t.scene().fixed, fixed) << "cancelled";
     }},
    // Escape closes the list of file types, Escape the dialog.
    {"SaveProjectAsEscapeInTheFileTypes",
     [](KeysAfterADialog& t) {
         SetFileDialogScript(nullptr);
         OnFileDialog user([](QFileDialog* dlg) {
             auto* types = dlg->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
             ASSERT_NE(types, nullptr);
             const QPoint at = types->mapToGlobal(types->rect().center());
             XClick(CPoint(at.x(), at.y()));
             ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the list dropped";
             TypeAheadWhileBusy({"Escape", "Escape", "x", "y", "z"});
         });
         ASSERT_TRUE(t.XMenu(0, kFileSaveProjectAs));
         Settle(500);
         EXPECT_TRUE(user.ran());
         EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the dialog closed";
     }},
    // A list of completions drops under the name and closes as the name
    // enters an empty folder: the letters typed on reach the name.
    {"SaveProjectAsNameTypedAheadThroughItsCompletions",
     [](KeysAfterADialog& t) {
         const std::filesystem::path dir = std::filesystem::path(t.files) / "names";
         for (const char* sub : {"sn1", "sn2", "so1"}) std::filesystem::create_directories(dir / sub);
         SetFileDialogScript(nullptr);
         QString name;
         OnFileDialog user([&](QFileDialog* dlg) {
             auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
             ASSERT_NE(edit, nullptr);
             const QPoint at = edit->mapToGlobal(edit->rect().center());
             XClick(CPoint(at.x(), at.y()));
             XDo({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("type"), QStringLiteral("--delay"),
                  QStringLiteral("40"), QString::fromStdString((dir / "s").string())});
             Settle(300);
             ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the completions dropped";
             TypeAheadWhileBusy({"n", "1", "slash", "q", "w", "e"});
             Settle(300);
             name = edit->text();
         });
         ASSERT_TRUE(t.XMenu(0, kFileSaveProjectAs));
         Settle(500);
         EXPECT_TRUE(user.ran());
         EXPECT_EQ(name.toStdString(), (dir / "sn1" / "qwe").string());
     }},
};

} // namespace

// Keys typed while a dialog is up, after those that close it, reach neither
// the closed dialog nor the text selected on the canvas; a key pressed once
// the dialog is gone reaches the text.
TEST_P(KeysAfterADialog, KeysTypedAheadInAClosingDialogReachNothing) {
    GetParam().run(*this);
    EXPECT_EQ(CurrentText(), typed) << "nothing typed ahead reached the text";
    XDo({QStringLiteral("key"), QStringLiteral("q")});
    EXPECT_EQ(CurrentText(), typed + "q") << "a key pressed after the dialog reached the text";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, KeysAfterADialog, testing::ValuesIn(kTypeAhead),
                         [](const testing::TestParamInfo<TypeAheadCase>& i) { return std::string(i.param.name); });
