/*
 * Drives each of the program's file dialogs through the X server and checks which folder it opens
 * in. Each case clears the profile and makes a folder under home, holding a project or picture
 * where the command opens one. The dialog is then shown twice: the first time the user types the
 * folder name and then a file name, and the second time only the folder shown is read. Shown puts
 * a path in the form the dialog reports, so the two compare.
 */
#include "scenario/ScenarioFixture.h"

#include "scenario/OnFileDialog.h"

#include "app/MenuCommands.h"
#include "app/print/PrintDlg2.h"
#include "scene/KxBitmap.h"
#include "support/TestProfile.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>

#include <cstdlib>
#include <utility>

namespace {

namespace fs = std::filesystem;

std::string Shown(const fs::path& folder) {
    // QDir::absolutePath is the same form that QFileDialog::directory().absolutePath() returns, so
    // a folder compares equal to what the dialog lists.
    return QDir(QString::fromStdString(folder.string())).absolutePath().toStdString();
}

// Typed into the name field of the file dialog, with Enter.
void TypeName(QFileDialog* dlg, const QString& name) {
    auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    // The click at the field's centre, in global coordinates, gives it the keyboard focus before
    // any key is sent.
    const QPoint at = edit->mapToGlobal(edit->rect().center());
    XClick(CPoint(at.x(), at.y()));
    // ctrl+a selects whatever the field already holds, so the typed name replaces it instead of
    // being appended.
    XDo({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("type"), name});
    XDo({QStringLiteral("key"), QStringLiteral("Return")});
}

} // namespace

// Each file dialog opens the first time in the home folder and then in the
// folder last used for its kind of file, never in the program's; a name
// typed without a folder is in the folder shown.
TEST_F(WmScenarioTest, FileDialogsOpenInTheFolderLastUsedElseAtHome) {
    // With no script, the real Qt dialog comes up and is driven by the keys sent here.
    SetFileDialogScript(nullptr);
    StartOnATemplate();
    ASSERT_FALSE(HasFatalFailure());
    const fs::path home = std::getenv("HOME");

    struct Case {
        const char* dialog;
        const char* folder; // under home, gone into from the home folder
        const char* typed;  // then typed there
        const char* file;   // the file saved there or opened from there
        std::function<void()> show;
        std::function<bool(const fs::path&)> done;
    };
    auto menu = [this](int id) {
        return [this, id] { EXPECT_TRUE(XMenu(0, id)); };
    };
    auto pictures = [this] {
        size_t n = 0;
        for (KxObj* o : scene().objs) n += dynamic_cast<KxBitmap*>(o) != nullptr;
        return n;
    };
    size_t picturesBefore = 0;
    auto saved = [](const fs::path& file) { return fs::is_regular_file(file); };
    auto opened = [this](const fs::path& file) { return main().fpath == file.string(); };
    auto imported = [&](const fs::path&) { return pictures() > picturesBefore; };
    auto fromTemplates = [this] {
        modals.push_back([](CDialog& d) {
            auto* lib = dynamic_cast<VmTmpLib*>(&d);
            ASSERT_NE(lib, nullptr) << d.GetWindowText();
            Click(lib->loadprj);
        });
        EXPECT_TRUE(XMenu(0, kFileTemplateLibrary));
    };
    // The printer, chosen once, prints each job to a file it asks for.
    bool printerChosen = false;
    auto printed = [&, this] {
        // std::exchange returns the old flag, which is false only on the first call, so the print
        // dialog's answer is queued just once.
        if (!std::exchange(printerChosen, true))
            printDialogs.push_back([](PrintDialogCall& c) {
                c.target.kind = PrinterTarget::Pdf;
                c.target.pdfPathChosen = false;
                c.target.dpi = 72;
                return true;
            });
        AnswerDialog<PrintDlg2>(PrintDlg2::IDC_PRINT);
        EXPECT_TRUE(XMenu(0, kFilePrint));
    };
    const Case cases[] = {
        {"Save Project As", "projects", "logo", "logo.vumo", menu(kFileSaveProjectAs), saved},
        {"Open Project", "opened", "kept.vumo", "kept.vumo", menu(kFileOpenProject), opened},
        {"Load Saved Project", "loaded", "kept.vumo", "kept.vumo", fromTemplates, opened},
        {"Save Image As", "images", "logo", "logo.png", menu(kFileSaveImageAs), saved},
        {"Import", "pictures", "pic.png", "pic.png", menu(kFileImport), imported},
        {"Print to File", "printed", "logo", "logo.pdf", printed, saved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        // With the profile cleared, no folder is remembered, so this case's first dialog must open
        // at home.
        ClearProfile();
        const fs::path folder = home / c.folder, file = folder / c.file;
        fs::create_directory(folder);
        // Cases that open a project need one in place, so the current scene is written there
        // first.
        if (std::string(c.file) == "kept.vumo") ASSERT_TRUE(scene().Write(file.string()));
        if (std::string(c.file) == "pic.png")
            ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString(file.string())));
        // Counted now so that imported sees the new picture as one more than before.
        picturesBefore = pictures();

        std::string first, last;
        {
            OnFileDialog user([&](QFileDialog* dlg) {
                first = dlg->directory().absolutePath().toStdString();
                // Typing a folder name with Enter goes into that folder, and the name typed next
                // is then taken in it.
                TypeName(dlg, QString::fromLatin1(c.folder));
                TypeName(dlg, QString::fromLatin1(c.typed));
            });
            c.show();
            // Waits up to 5000 ms for the user to have run, then a further 300 ms so the command
            // can finish.
            EXPECT_TRUE(SettleUntil([&] { return user.ran(); }, 5000));
            Settle(300);
        }
        EXPECT_EQ(first, Shown(home)) << "the first time at home";
        EXPECT_TRUE(c.done(file)) << file << ": the name typed is in the folder shown";
        {
            OnFileDialog user([&](QFileDialog* dlg) { last = dlg->directory().absolutePath().toStdString(); });
            c.show();
            EXPECT_TRUE(SettleUntil([&] { return user.ran(); }, 5000));
            Settle(300);
        }
        EXPECT_EQ(last, Shown(folder)) << "then in the folder last used";
        ExpectAllAnswered();
    }
}
