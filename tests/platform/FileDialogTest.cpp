// The real open and save dialogs, driven by typing: the name a user types
// gets its extension before the dialog asks whether to replace a file, the
// extension follows the file type the user chose, and a name in any script
// is the file's name in its own bytes.

#include "TestApp.h"
#include "platform/core/MessageBox.h"
#include "platform/core/PathText.h"
#include "platform/ui/CFileDialog.h"
#include "support/DialogUser.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Each test gets a fresh empty folder from mkdtemp, which replaces the XXXXXX in pattern's own
// buffer. TearDown removes it through an error_code, so a failed removal does not throw.
class FileDialogTest : public testing::Test {
protected:
    void SetUp() override {
        TestApp();
        std::string pattern = (std::filesystem::temp_directory_path() / "vz-save-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

} // namespace

TEST_F(FileDialogTest, ATypedNameGetsItsExtensionBeforeTheReplaceQuestion) {
    // logo.vumo already exists. Typed "logo" must gain .vumo before the replace check, so it is
    // asked about like the full name. "fresh" matches no file and is saved without a question.
    struct Case {
        const char* typed;
        bool asked;
        const char* saved; // empty: the user said no and cancelled
    } cases[] = {
        {"logo", true, ""},
        {"logo.vumo", true, ""},
        {"fresh", false, "fresh.vumo"},
    };
    // The content is checked at the end to show that answering no left the file alone.
    std::ofstream(dir / "logo.vumo") << "old";
    for (const auto& c : cases) {
        QString question;
        std::deque<DialogUser::Step> steps{TypeFileName(QString::fromLatin1(c.typed))};
        if (c.asked) {
            // Escape answers no to the replace question; the file dialog is still up afterwards
            // and the next step cancels it.
            steps.push_back(AnswerBox(Qt::Key_Escape, &question)); // no
            steps.push_back(CancelFileDialog());
        }
        DialogUser user(std::move(steps));
        // FALSE makes this a save dialog proposing dir/untitled with the default extension vumo.
        // The filter pairs a description with a pattern using | and ends with ||.
        CFileDialog dlg(FALSE, "vumo", (dir / "untitled").string().c_str(),
                        OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR, "Vumo Project (*.vumo)|*.vumo||");
        const intptr_t result = dlg.DoModal();
        // done() checks that every scripted step was used, so a question that never came fails
        // here.
        EXPECT_TRUE(user.done()) << c.typed;
        if (c.asked) {
            EXPECT_TRUE(question.contains(QStringLiteral("logo.vumo"))) << c.typed << ": " << question.toStdString();
            EXPECT_EQ(result, IDCANCEL) << c.typed;
        } else {
            EXPECT_EQ(result, IDOK) << c.typed;
            EXPECT_EQ(dlg.GetPathName(), (dir / c.saved).string()) << c.typed;
        }
    }
    std::ifstream in(dir / "logo.vumo");
    std::string kept;
    in >> kept;
    // Reading back "old" shows that no case replaced the file.
    EXPECT_EQ(kept, "old");
}

TEST_F(FileDialogTest, TheChosenFileTypeGivesTheExtensionAndEachTypeShowsItsPatternOnce) {
    QStringList shown;
    // The first step records every file-type entry and moves the choice one down.
    DialogUser user({
        [&](QWidget* up) {
            auto* dlg = qobject_cast<QFileDialog*>(up);
            auto* types = dlg ? dlg->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")) : nullptr;
            // Returns false when the widget that is up is not a QFileDialog with that combo.
            if (!types) return false;
            for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
            QtKeyPress(types, Qt::Key_Down); // from PNG to Jpeg
            return true;
        },
        TypeFileName(QStringLiteral("logo")),
    });
    CFileDialog dlg(FALSE, "png", (dir / "untitled").string().c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "For Web or Print, PNG files (*.png)|*.png|For Web or Print, Jpeg Files (*.jpg)|*.jpg|"
                    "Uncompressed Bitmap (*.bmp)|*.bmp||");
    // nFilterIndex is 1-based. PNG is proposed first, and the final 2 shows the Jpeg choice was
    // written back.
    dlg.m_ofn.nFilterIndex = 1;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(user.done());
    // The typed logo takes jpg from the chosen type, not the png default passed to the
    // constructor.
    EXPECT_EQ(dlg.GetPathName(), (dir / "logo.jpg").string());
    EXPECT_EQ(dlg.m_ofn.nFilterIndex, 2u);
    // Each description appears once, exactly as given, with its pattern shown a single time.
    EXPECT_EQ(shown, (QStringList{"For Web or Print, PNG files (*.png)", "For Web or Print, Jpeg Files (*.jpg)",
                                  "Uncompressed Bitmap (*.bmp)"}));
}

namespace {

constexpr DWORD kOpenFlags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
constexpr DWORD kSaveFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;

// The path the real dialog answers (empty: cancelled) when the user takes
// steps on it; it proposes proposed when not empty.
std::string Chosen(bool open, const std::string& proposed, std::deque<DialogUser::Step> steps) {
    DialogUser user(std::move(steps));
    // An empty proposed value passes nullptr, so no name is proposed. Open uses kOpenFlags, where
    // the file must exist; save uses kSaveFlags, which ask before replacing.
    CFileDialog dlg(open, "vumo", proposed.empty() ? nullptr : proposed.c_str(),
                    open ? kOpenFlags : kSaveFlags, "Vumo Project (*.vumo)|*.vumo||");
    const bool ok = dlg.DoModal() == IDOK;
    EXPECT_TRUE(user.done()) << proposed;
    // A cancelled dialog gives the empty string, which the callers compare with "".
    return ok ? dlg.GetPathName() : std::string();
}

} // namespace

TEST_F(FileDialogTest, ANameInAnyScriptIsSavedAndOpenedUnderItsOwnBytes) {
    const std::string untitled = (dir / "untitled").string();
    // Latin with an accent, Cyrillic, Han and an emoji. Each typed name is saved with .vumo added,
    // then the file is created so that opening it by its full name passes the must-exist check.
    for (const char* name : {"café logo", "абвг", "标志", "🎨 logo"}) {
        const QString typed = QString::fromUtf8(name);
        const std::string file = (dir / (std::string(name) + ".vumo")).string();
        EXPECT_EQ(Chosen(false, untitled, {TypeFileName(typed)}), file) << name;
        std::ofstream(file) << "x";
        EXPECT_EQ(Chosen(true, untitled, {TypeFileName(typed + QStringLiteral(".vumo"))}), file) << name;
    }
}

TEST_F(FileDialogTest, NamesInOneScriptAreFilesOfTheirOwnAndTheSameOneIsReplacedOnlyWhenTheUserSaysSo) {
    const std::string untitled = (dir / "untitled").string();
    const std::string first = (dir / "абвг.vumo").string();
    ASSERT_EQ(Chosen(false, untitled, {TypeFileName(QStringLiteral("абвг"))}), first);
    std::ofstream(first) << "x";
    // A second Cyrillic name of the same length is a new file of its own, with no replace
    // question.
    EXPECT_EQ(Chosen(false, untitled, {TypeFileName(QStringLiteral("ЖЖЖЖ"))}), (dir / "ЖЖЖЖ.vumo").string());
    QString question;
    // Typing the first name again finds the existing file; Escape declines and the dialog is
    // cancelled, so nothing is chosen.
    EXPECT_EQ(Chosen(false, untitled,
                     {TypeFileName(QStringLiteral("абвг")), AnswerBox(Qt::Key_Escape, &question),
                      CancelFileDialog()}),
              "");
    EXPECT_TRUE(question.contains(QStringLiteral("абвг.vumo"))) << question.toStdString();
}

// Qt's dialog lists no name that is not UTF-8 and shows such bytes as
// U+FFFD: a name proposed, a folder the dialog was opened in and a path
// typed as shown keep their bytes, and the dialog's questions are asked on
// them.
TEST_F(FileDialogTest, ANameThatIsNotUtf8KeepsItsBytes) {
    const std::string name = "\x81\xee\xf0\x83\xe5"; // "Ѓорѓе" in Windows-1251
    // An empty typed name accepts the proposed one, which gains .vumo with its bytes unchanged.
    EXPECT_EQ(Chosen(false, (dir / name).string(), {TypeFileName(QString())}),
              (dir / (name + ".vumo")).string());

    const std::filesystem::path folder = dir / (name + " folder");
    std::filesystem::create_directory(folder);
    const std::string in = (folder / "in.vumo").string();
    std::ofstream(in) << "x";
    const std::string untitled = (folder / "untitled").string();
    // The same holds inside a folder whose name contains those bytes.
    EXPECT_EQ(Chosen(false, untitled, {TypeFileName(QString())}), untitled + ".vumo");
    // Types the full path as text made by PathToQString, the form the dialog shows.
    auto typed = [&](const char* name) { return TypeFileName(PathToQString((folder / name).string())); };
    EXPECT_EQ(Chosen(false, "", {typed("new")}), (folder / "new.vumo").string());
    QString question;
    // The existing in.vumo raises the replace question even though it was typed through its shown
    // path.
    EXPECT_EQ(Chosen(false, "", {typed("in"), AnswerBox(Qt::Key_Escape, &question), CancelFileDialog()}), "");
    EXPECT_TRUE(question.contains(QStringLiteral("in.vumo"))) << question.toStdString();
    // Opening by the shown path answers with the path in its original bytes.
    EXPECT_EQ(Chosen(true, "", {typed("in.vumo")}), in);
    QString missing;
    // With the open flags, a missing file brings up a box saying "not found"; Return dismisses it
    // and the dialog is then cancelled.
    EXPECT_EQ(Chosen(true, "", {typed("out.vumo"), AnswerBox(Qt::Key_Return, &missing), CancelFileDialog()}),
              "");
    EXPECT_TRUE(missing.contains(QStringLiteral("not found"))) << missing.toStdString();
}
