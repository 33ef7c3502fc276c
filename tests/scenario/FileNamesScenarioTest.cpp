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
