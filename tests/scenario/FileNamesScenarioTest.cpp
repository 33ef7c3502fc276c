#include "scenario/ScenarioFixture.h"

#include "app/Decoders.h"
#include "app/MenuCommands.h"
#include "platform/core/CodePage.h"
#include "platform/core/PathText.h"
#include "scene/KxSceneHolder.h"
#include "support/DialogUser.h"

#include <QBuffer>
#include <QImage>

#include <fstream>
#include <map>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// A small picture written as a PNG file at path (the file system's bytes).
void WritePicture(const std::string& path) {
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    std::ofstream(path, std::ios::binary).write(png.constData(), png.size());
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The caption the window system shows.
QString Caption(MainWnd& w) {
    return w.widget()->windowTitle();
}

} // namespace

// The real file dialogs from here: the user types each path as the file
// system shows it (a byte that is not UTF-8 as U+FFFD, as the dialog does).
class FileNamesScenarioTest : public ScenarioTest {
  protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        SetFileDialogScript(nullptr);
    }

    // A file command of the File menu, with the path typed into its dialog
    // and whatever the user does after it.
    void FileCommand(int command, const std::string& path, std::deque<DialogUser::Step> more = {}) {
        more.push_front(TypeFileName(PathToQString(path)));
        DialogUser user(std::move(more));
        ASSERT_TRUE(Menu(0, command));
        EXPECT_TRUE(user.done());
    }
};

TEST_F(FileNamesScenarioTest, ANameInAnyScriptIsTheFilesOwnThroughEveryFileCommand) {
    const std::string folder = "\x81\xee\xf0\x83\xe5 folder"; // "Ѓорѓе" in Windows-1251
    StartOnATemplate();
    for (const std::string& f : {std::string("José"), std::string("Документы"), folder})
        fs::create_directory(files / f);
    struct Case {
        std::string path; // under the user's folder
        const char* title;
    } cases[] = {
        {"José/café logo", "café logo"},
        {"Документы/абвг", "абвг"},
        {"标志 🎨", "标志 🎨"},
        {folder + "/logo", "logo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string at = (files / c.path).string();
        const QString caption = QStringLiteral("Vumo Zore Vovazuve: ") + QString::fromUtf8(c.title);
        KxSceneHolder saved;
        saved.CopyFrom(scene());
        FileCommand(kFileSaveProjectAs, at);
        EXPECT_TRUE(fs::is_regular_file(at + ".vumo"));
        EXPECT_EQ(Caption(main()), caption);

        WritePicture(at + ".png");
        const size_t objects = scene().objs.size();
        FileCommand(kFileImport, at + ".png");
        ASSERT_EQ(scene().objs.size(), objects + 1) << "the picture imported";
        EXPECT_EQ(scene().objs.back()->name, QStringToAnsi(QString::fromUtf8(c.title)));

        FileCommand(kFileSaveImageAs, at + " export");
        EXPECT_GT(ReadPng(at + " export.png").w, 0) << "the picture exported";

        boxes.push_back([](const MessageBoxCall&) { return IDNO; }); // the import not saved
        FileCommand(kFileOpenProject, at + ".vumo");
        ExpectAllAnswered();
        EXPECT_TRUE(scene().IsEqual(&saved)) << "the project as saved, without the import";
        EXPECT_EQ(Caption(main()), caption);
    }
}

// Names that are not UTF-8 are not listed by the dialog: typed as shown,
// they name the files whose bytes read so.
TEST_F(FileNamesScenarioTest, FilesWhoseNamesAreNotUtf8AreOpenedImportedAndSavedUnderTheirBytes) {
    const std::string name = (files / "\x81\xee\xf0\x83\xe5").string();
    StartOnATemplate();
    FileCommand(kFileSaveProject, (files / "first").string());
    fs::rename(files / "first.vumo", name + ".vumo");
    WritePicture(name + ".png");

    FileCommand(kFileOpenProject, name + ".vumo");
    EXPECT_EQ(Caption(main()),
              QStringLiteral("Vumo Zore Vovazuve: ") + QString(5, QChar::ReplacementCharacter))
        << "shown as the file system shows it";
    const std::string before = Contents(name + ".vumo");
    const size_t objects = scene().objs.size();
    FileCommand(kFileImport, name + ".png");
    EXPECT_EQ(scene().objs.size(), objects + 1) << "the picture imported";
    ASSERT_TRUE(Menu(0, kFileSaveProject));
    EXPECT_NE(Contents(name + ".vumo"), before) << "saved over the same file";
    EXPECT_EQ(std::distance(fs::directory_iterator(files), fs::directory_iterator()), 2)
        << "no other file was written";
}

// The folder last used for projects, whose name is not UTF-8, is shown by
// its path, typed on after it; the folder listed is the one above it, not
// whichever Qt showed last or the working folder, and a name typed alone is
// in it.
TEST_F(FileNamesScenarioTest, AFolderLastUsedWhoseNameIsNotUtf8) {
    const fs::path kept = files / "kept\xe9";
    fs::create_directory(kept);
    StartOnATemplate();
    FileCommand(kFileSaveProjectAs, (kept / "first").string());
    ASSERT_TRUE(fs::is_regular_file(kept / "first.vumo"));
    {
        DialogUser after({TypeFileName(QStringLiteral("second"), true)});
        ASSERT_TRUE(Menu(0, kFileSaveProjectAs));
        EXPECT_TRUE(after.done());
    }
    EXPECT_TRUE(fs::is_regular_file(kept / "second.vumo")) << "typed after the kept folder's path";

    std::string listed;
    DialogUser alone({[&](QWidget* up) {
                          auto* dlg = qobject_cast<QFileDialog*>(up);
                          if (dlg) listed = dlg->directory().absolutePath().toStdString();
                          return dlg != nullptr;
                      },
                      TypeFileName(QStringLiteral("alone"))});
    ASSERT_TRUE(Menu(0, kFileSaveProjectAs));
    EXPECT_TRUE(alone.done());
    EXPECT_EQ(listed, files.string());
    EXPECT_TRUE(fs::is_regular_file(files / "alone.vumo")) << "in the folder listed";
}

TEST_F(FileNamesScenarioTest, SavingUnderANameOfAnotherFileAsksFirst) {
    StartOnATemplate();
    const std::string first = (files / "абвг").string(), second = (files / "ЖЖЖЖ").string();
    FileCommand(kFileSaveProjectAs, first);
    const std::string kept = Contents(first + ".vumo");
    ASSERT_FALSE(kept.empty());
    QtDrag(main().view, OnCanvas(*scene().objs.back()), {CSize(-15, 10)}); // the work changes
    FileCommand(kFileSaveProjectAs, second);
    EXPECT_TRUE(fs::is_regular_file(second + ".vumo")) << "another file, no question";
    QString question;
    FileCommand(kFileSaveProjectAs, first, {AnswerBox(Qt::Key_Escape, &question), CancelFileDialog()});
    EXPECT_TRUE(question.contains(QStringLiteral("абвг.vumo"))) << question.toStdString();
    EXPECT_EQ(Contents(first + ".vumo"), kept) << "the user said no";
    EXPECT_EQ(Caption(main()), QStringLiteral("Vumo Zore Vovazuve: ЖЖЖЖ"));
}

namespace {

// The files under folder, by their paths below it, with their contents.
std::map<std::string, std::string> Tree(const fs::path& folder) {
    std::map<std::string, std::string> tree;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        tree[fs::relative(e.path(), folder).string()] = e.is_regular_file() ? Contents(e.path().string()) : "/";
    return tree;
}

} // namespace

// A name typed into the real dialog, with the extension the command adds,
// names the file the dialog asks about and the command writes or reads: the
// replace question comes exactly when that file exists, and a name that
// names no single file is told and changes nothing.
TEST_F(FileNamesScenarioTest, TheFileAskedAboutIsTheFileWrittenOrRead) {
    const std::string longName(250, 'n');
    struct Case {
        const char* what;
        int command;
        std::vector<std::string> existing; // made first; a folder ends in '/'
        std::string typed;                 // UTF-8, after the case's folder
        std::string typedOn;               // then after the folder path the name field shows
        std::string file;                  // written or read; none when told
        const char* told = "";             // the dialog's message instead, about %1:
        std::string toldOf = "";           // this name after the case's folder
    } cases[] = {
        {"a name beginning with a dot", kFileSaveProjectAs, {".x.vumo"}, ".x", "", ".x.vumo"},
        {"an export's name beginning with a dot", kFileSaveImageAs, {".logo.png"}, ".logo", "", ".logo.png"},
        {"a name ending in a dot", kFileSaveProjectAs, {"x.vumo"}, "x.", "", "x."},
        {"a name without extension", kFileSaveProjectAs, {"logo.vumo"}, "logo", "", "logo.vumo"},
        {"an extension in capitals", kFileSaveProjectAs, {"logo.vumo"}, "logo.VUMO", "", "logo.VUMO"},
        {"a name ending in a folder", kFileSaveProjectAs, {}, "newdir/", "", "",
         "The name ends in a folder, not a file: %1", "newdir/"},
        {"a folder whose name is not UTF-8", kFileSaveProjectAs, {"bad\xe9" "dir/"}, "bad\uFFFDdir", "logo",
         "bad\xe9" "dir/logo.vumo"},
        {"an export into it", kFileSaveImageAs, {"bad\xe9" "dir/"}, "bad\uFFFDdir", "logo",
         "bad\xe9" "dir/logo.png"},
        {"an open in it", kFileOpenProject, {"bad\xe9" "dir/in.vumo"}, "bad\uFFFDdir", "in.vumo",
         "bad\xe9" "dir/in.vumo"},
        {"an import from it", kFileImport, {"bad\xe9" "dir/in.png"}, "bad\uFFFDdir", "in.png",
         "bad\xe9" "dir/in.png"},
        {"two names that read alike", kFileSaveProjectAs, {"caf\xe9.vumo", "caf\xe8.vumo"}, "caf\uFFFD", "", "",
         "More than one file reads as: %1\nRename one of them to choose it.", "caf\uFFFD.vumo"},
        {"two folders that read alike", kFileSaveProjectAs, {"caf\xe9/", "caf\xe8/"}, "caf\uFFFD", "", "",
         "More than one file reads as: %1\nRename one of them to choose it.", "caf\uFFFD"},
        {"an open of them", kFileOpenProject, {"caf\xe9.vumo", "caf\xe8.vumo"}, "caf\uFFFD.vumo", "", "",
         "More than one file reads as: %1\nRename one of them to choose it.", "caf\uFFFD.vumo"},
        {"a 255-byte name", kFileSaveProjectAs, {}, longName, "", longName + ".vumo"},
        {"a 257-byte name", kFileSaveProjectAs, {}, longName + "ng.vumo", "", "",
         "File could not be saved: %1\nFile name too long", longName + "ng.vumo"},
    };
    StartOnATemplate();
    FileCommand(kFileSaveProjectAs, (files / "project").string());
    const std::string project = Contents((files / "project.vumo").string());
    ASSERT_FALSE(project.empty());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const bool open = c.command == kFileOpenProject || c.command == kFileImport;
        const fs::path folder = files / ("case" + std::to_string(i));
        fs::create_directory(folder);
        for (const std::string& e : c.existing) {
            const fs::path at = folder / e;
            fs::create_directories(at.parent_path());
            if (e.back() == '/') continue;
            if (!open)
                std::ofstream(at) << "old";
            else if (at.extension() == ".png")
                WritePicture(at.string());
            else
                std::ofstream(at, std::ios::binary) << project;
        }
        const auto before = Tree(folder);
        const std::string file = (folder / c.file).string();
        const bool asked = !open && !c.file.empty() && before.count(c.file);

        std::deque<DialogUser::Step> steps;
        if (!c.typedOn.empty()) steps.push_back(TypeFileName(QString::fromUtf8(c.typedOn), true));
        QString question, told;
        if (asked) steps.push_back(ClickInBox(QMessageBox::Yes, &question));
        if (*c.told) steps.insert(steps.end(), {AnswerBox(Qt::Key_Return, &told), CancelFileDialog()});
        if (c.command == kFileOpenProject && scene().IsModified())
            boxes.push_back([](const MessageBoxCall&) { return IDNO; }); // the work not saved
        const size_t objects = scene().objs.size();
        FileCommand(c.command, (folder / c.typed).string(), std::move(steps));
        ExpectAllAnswered();

        if (asked) {
            EXPECT_EQ(question, PathToQString(fs::path(file).filename().string()) +
                                    QStringLiteral(" already exists.\nDo you want to replace it?"));
        }
        if (*c.told) {
            EXPECT_EQ(told, QString::fromUtf8(c.told).arg(PathToQString(folder.string()) + QLatin1Char('/') +
                                                          QString::fromUtf8(c.toldOf)));
        }
        auto after = Tree(folder);
        if (c.file.empty() || open) {
            EXPECT_EQ(after, before) << "nothing written";
        } else {
            EXPECT_NE(after[c.file], "old") << "written";
            EXPECT_NE(after[c.file], "");
            after.erase(c.file);
            auto unchanged = before;
            unchanged.erase(c.file);
            EXPECT_EQ(after, unchanged) << "no other file written";
        }
        if (c.command == kFileOpenProject && !c.file.empty()) {
            EXPECT_EQ(main().fpath, file) << "opened";
        }
        if (c.command == kFileImport) {
            EXPECT_EQ(scene().objs.size(), objects + 1) << "imported";
        }
    }
}
