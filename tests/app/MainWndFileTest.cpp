/*
 * Drives the main window's File and Help commands through CommandFixture and checks what reaches
 * the user and the disk. Each test runs a command with Command(menu, id) and scripts the user's
 * side in advance: `answers` feeds the message boxes in order, Choose or `choose` settles the next
 * file dialog, and the modal hook below ends any dialog with `modalResult`. Results are read back
 * from the recorded boxes and dialogs, the shared scene, `mw.fpath`, `mw.ftitle`, the caption, and
 * the bytes of the files written. The loops reset this shared state for each case, because a
 * leftover answer or choice would carry into the next command.
 */
#include "app/CommandFixture.h"
#include "app/MenuCommands.h"

#include "app/dialogs/ImgOptDlg.h"
#include "app/dialogs/SplashDlg.h"
#include "controls/IresStore.h"
#include "platform/core/Profile.h"
#include "platform/ui/Shell.h"
#include "scene/KxText.h"
#include "scene/SceneFixture.h"
#include "support/SpecialFiles.h"

#include <QImage>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// The Yes/No/Cancel prompt shown before work that is not saved would be dropped; the tests compare
// the first recorded box with it.
constexpr const char* kPrompt = "Vumo Project file was not saved. Would you like to save changes?";

class MainWndFileTest : public CommandFixture {
  protected:
    void SetUp() override {
        CommandFixture::SetUp();
        // The image options dialog of "New Project" ends as the test says.
        SetModalHook([this](CDialog& d) {
            // A caption in `modals` shows that "New Project" got past its prompt to the image
            // options dialog. IDOK lets the new project replace the document, and IDCANCEL leaves
            // it as it was.
            modals.push_back(d.GetWindowText());
            d.EndDialog(modalResult);
        });
    }
    // A document with one text, modified.
    void Modify(const char* text = "work") {
        // The object goes into the window's own scene, so it is the document that the commands act
        // on.
        auto* t = static_cast<KxText*>(KxGroup::CreateObj(&Scene(), KXT_TEXT, 1));
        t->text = text;
    }
    // The text of the document's only text, "" without one.
    std::string Text() {
        // "" also results when there are two objects or the only one is not a text, so a test
        // expecting a text can tell it apart from these cases.
        return Scene().objs.size() == 1 && Scene().objs[0]->type == KXT_TEXT
                   ? static_cast<KxText*>(Scene().objs[0])->text
                   : std::string();
    }
    // A project file holding one text.
    std::string Project(const std::string& name, const char* text) {
        // A scene apart from the window's, so writing the file leaves the document under test
        // untouched.
        KxScene doc;
        auto* t = static_cast<KxText*>(KxGroup::CreateObj(&doc, KXT_TEXT, 1));
        t->text = text;
        // Write returns 1 on success. EXPECT rather than ASSERT lets the path be returned even
        // when the write fails.
        EXPECT_EQ(doc.Write(Path(name)), 1);
        return Path(name);
    }
    // A "folder" no file can be written into: a plain file.
    std::string Locked() {
        // Any path below this plain file, such as "locked/new.vumo", fails to open because a path
        // part is not a folder; the Save As test expects ENOTDIR for it.
        std::ofstream(Path("locked")) << "a file";
        return Path("locked");
    }
    static std::string Bytes(const std::string& path) {
        // A missing file gives an empty string, because the stream iterator starts at its end.
        std::ifstream f(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }

    // Cleared by the tests before each command that they check.
    std::vector<std::string> modals; // captions of the modal dialogs shown
    int modalResult = IDOK;
};

} // namespace

TEST_F(MainWndFileTest, TheSavePromptGoesOnOnlyWhenTheWorkIsSafeOrGivenUp) {
    // The new project should go on only when nothing would be lost: unmodified, "No", or the work
    // written either to its own file or through Save As. Cancel, or a Save As that is cancelled or
    // fails, keeps the work in the window.
    struct Case {
        const char* what;
        bool modified;
        bool named;        // the project has a file
        int answer;        // to the prompt
        const char* saveAs; // the Save Project As dialog's choice; null: cancelled
        bool goesOn;       // the new project was made
        bool written;      // the work was written to the project's file
    } cases[] = {
        {"unmodified", false, true, IDYES, nullptr, true, false},
        {"No", true, true, IDNO, nullptr, true, false},
        {"Cancel", true, true, IDCANCEL, nullptr, false, false},
        {"Yes with a file", true, true, IDYES, nullptr, true, true},
        {"Yes without a file, Save As cancelled", true, false, IDYES, nullptr, false, false},
        {"Yes without a file, save failed", true, false, IDYES, "locked/new.vumo", false, false},
        {"Yes without a file, saved", true, false, IDYES, "new.vumo", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene().Clear();
        Modify("old");
        Scene().MarkSaved();
        mw.fpath = c.named ? Project("old.vumo", "old") : std::string();
        mw.ftitle = c.named ? "old" : "";
        if (c.modified) static_cast<KxText*>(Scene().objs[0])->text = "work";
        // Recreated for each case, for the failing Save As path below it.
        Locked();
        std::filesystem::remove(Path("new.vumo"));
        // With no choice set, the Save As dialog counts as cancelled.
        choose = nullptr;
        if (c.saveAs) Choose(Path(c.saveAs));
        boxes.clear();
        modals.clear();
        // A single answer, for the prompt. A second box would find no answer.
        answers = {c.answer};
        Command(0, kFileNewProject); // "New Project"
        // An unmodified document shows no box at all, so the expected text is "".
        EXPECT_EQ(boxes.empty() ? "" : boxes[0].text, c.modified ? kPrompt : "");
        if (!boxes.empty()) {
            EXPECT_EQ(boxes[0].type, MB_YESNOCANCEL);
        }
        EXPECT_EQ(!modals.empty(), c.goesOn);
        EXPECT_EQ(Scene().objs.empty(), c.goesOn);
        if (!c.goesOn) {
            EXPECT_EQ(Text(), "work") << "the work is still there";
        }
        if (c.named) {
            KxScene reread;
            ASSERT_EQ(reread.Read(Path("old.vumo")), 1);
            ASSERT_EQ(reread.objs.size(), 1u);
            // Only "Yes with a file" writes "work" over the old file. "No" and Cancel leave "old"
            // there.
            EXPECT_EQ(static_cast<KxText*>(reread.objs[0])->text, c.written ? "work" : "old");
        }
        if (c.saveAs && c.goesOn) {
            KxScene reread;
            ASSERT_EQ(reread.Read(Path(c.saveAs)), 1);
            EXPECT_EQ(reread.objs.size(), 1u);
        }
    }
}

TEST_F(MainWndFileTest, ClosingAndExitAskFirst) {
    Modify();
    // Cancel keeps the window, through the close box and through "Exit".
    answers = {IDCANCEL, IDCANCEL};
    CloseBox(mw);
    EXPECT_TRUE(mw.IsWindowAlive());
    Command(0, kFileExit);
    EXPECT_TRUE(mw.IsWindowAlive());
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kPrompt, kPrompt}));
    struct Case {
        bool close; // the close box, else "Exit"
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        // After the first case has closed the window, it is created and shown again for "Exit".
        // Create returns 1 on success.
        if (!mw.IsWindowAlive()) {
            ASSERT_EQ(mw.Create(IDC_ARROW, nullptr), 1);
            mw.ShowWindow(SW_SHOWNORMAL);
            PumpMessages();
        }
        // "No" drops the work, so the window is destroyed without any save.
        answers = {IDNO};
        if (c.close) {
            CloseBox(mw);
        } else {
            Command(0, kFileExit);
        }
        EXPECT_FALSE(mw.IsWindowAlive()) << c.close;
    }
}

TEST_F(MainWndFileTest, OpenTakesAGoodFileAndLeavesTheDocumentForADamagedOne) {
    const std::string good = Project("zore.vumo", "opened");
    const std::string bad = Path("damaged.vumo");
    {
        // Cut to half its length. The header stays whole, so the failure is reported as damaged
        // compressed data, not as another kind of file.
        std::string bytes = Bytes(good);
        bytes.resize(bytes.size() / 2);
        std::ofstream(bad, std::ios::binary) << bytes;
    }
    Modify("mine");
    mw.fpath = Project("mine.vumo", "mine");
    mw.ftitle = "mine";
    mw.ScaleClick(400);
    answers = {IDNO};
    Choose(bad);
    Command(0, kFileOpenProject);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].open);
    EXPECT_EQ(dialogs[0].title, "Open Vumo Project File");
    EXPECT_EQ(dialogs[0].defExt, "vumo");
    EXPECT_EQ(dialogs[0].filters.join('|').toStdString(), "Vumo Project File (*.vumo) (*.vumo *.tv8)");
    // The prompt comes first, then the error. The path and the reason are joined by a newline.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kPrompt, "File could not be opened: " + bad +
                                                                 "\nThe file's compressed data is damaged"}));
    // A failed open keeps the document, its file and its modified state, even though the user
    // answered "No" to saving.
    EXPECT_EQ(Text(), "mine");
    EXPECT_EQ(mw.fpath, Path("mine.vumo"));
    EXPECT_TRUE(Scene().IsModified());

    // The document is still modified, so the second open asks again.
    answers = {IDNO};
    Choose(good);
    Command(0, kFileOpenProject);
    EXPECT_EQ(Text(), "opened");
    EXPECT_EQ(mw.fpath, good);
    // The title is the file name without folder and extension, and the caption is built from it.
    EXPECT_EQ(mw.ftitle, "zore");
    EXPECT_EQ(mw.GetWindowText(), "Vumo Zore Vovazuve: zore");
    EXPECT_EQ(mw.nscale, 100);
    EXPECT_FALSE(Scene().IsModified());
    // A newly opened project starts with an empty undo history.
    EXPECT_FALSE(Scene().CanUndo());
}

TEST_F(MainWndFileTest, OpenSaysWhyAFileIsNoProject) {
    std::ofstream(Path("empty.vumo"), std::ios::binary).flush();
    // A named pipe: it exists but is not a regular file.
    Fifo fifo(Path("pipe.vumo"));
    ASSERT_TRUE(fifo.ok());
    std::filesystem::create_directory(Path("folder.vumo"));
    std::ofstream(Path("text.vumo")) << "A logo for the bakery on Mill Street: bread, rolls and cakes.\n";
    // Five bytes, far shorter than the sentence in "text.vumo", so it gets the short-file reason
    // instead of the header one.
    std::ofstream(Path("hello.vumo")) << "hello";
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(Path("picture.vumo")), "PNG"));
    {
        // A project of letters that do not compress, cut at 500 bytes.
        KxScene doc;
        auto* t = static_cast<KxText*>(KxGroup::CreateObj(&doc, KXT_TEXT, 1));
        uint32_t state = 7;
        for (int i = 0; i < 2000; ++i) {
            state = state * 1103515245u + 12345u;
            t->text += static_cast<char>('a' + (state >> 16) % 26);
        }
        ASSERT_EQ(doc.Write(Path("whole.vumo")), 1);
        ASSERT_GT(std::filesystem::file_size(Path("whole.vumo")), 500u);
        std::ofstream(Path("cut.vumo"), std::ios::binary) << Bytes(Path("whole.vumo")).substr(0, 500);
    }
    const struct {
        const char* name;
        std::string why; // after the path
    } cases[] = {
        {"text.vumo", "\nThe file is of another kind, or its header is damaged"},
        {"picture.vumo", "\nThe file is of another kind, or its header is damaged"},
        {"cut.vumo", "\nThe file's compressed data is damaged"},
        {"hello.vumo", "\nThe file is empty or too short"},
        {"empty.vumo", "\nThe file is empty"},
        {"pipe.vumo", "\nNot a regular file"},
        {"folder.vumo", "\n" + std::string(std::strerror(EISDIR))},
        {"gone.vumo", "\n" + std::string(std::strerror(ENOENT))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a modified document holding "mine", so the prompt always comes
        // first and the failed open must leave "mine".
        Scene().Clear();
        Modify("mine");
        answers = {IDNO};
        boxes.clear();
        Choose(Path(c.name));
        Command(0, kFileOpenProject);
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kPrompt, "File could not be opened: " + Path(c.name) + c.why}));
        EXPECT_EQ(Text(), "mine");
    }
}

TEST_F(MainWndFileTest, AnOlderProjectIsSavedUnderTheCurrentExtension) {
    // Written in the current format but under the older extension, which the open dialog's filter
    // also accepts.
    const std::string old = Project("logo.tv8", "legacy");
    const std::string oldBytes = Bytes(old);
    Choose(old);
    Command(0, kFileOpenProject);
    ASSERT_EQ(Text(), "legacy");
    EXPECT_EQ(mw.GetWindowText(), "Vumo Zore Vovazuve: logo");
    static_cast<KxText*>(Scene().objs[0])->text = "changed";

    // "Save Project" asks where to, proposing the new name beside the old file.
    dialogs.clear();
    choose = [](FileDialogCall& c) {
        c.path = c.fileName;
        return true;
    };
    // Because the open file has the older extension, "Save Project" does not write over it but
    // goes to Save As, with the same name under ".vumo" in the same folder.
    Command(0, kFileSaveProject);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_FALSE(dialogs[0].open);
    EXPECT_EQ(dialogs[0].title, "Save Project As");
    EXPECT_EQ(dialogs[0].fileName, Path("logo.vumo"));
    EXPECT_EQ(dialogs[0].filters.join('|').toStdString(), "Vumo Project (*.vumo) (*.vumo)");
    EXPECT_EQ(dialogs[0].flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR);
    // The older file keeps its bytes. The work goes only to the new one, which becomes the
    // project's file.
    EXPECT_EQ(Bytes(old), oldBytes);
    EXPECT_EQ(mw.fpath, Path("logo.vumo"));
    EXPECT_FALSE(Scene().IsModified());
    KxScene reread;
    ASSERT_EQ(reread.Read(Path("logo.vumo")), 1);
    EXPECT_EQ(static_cast<KxText*>(reread.objs[0])->text, "changed");
}

TEST_F(MainWndFileTest, SaveAsKeepsTheOldNameWhenTheFileCannotBeWritten) {
    const std::string mine = Project("mine.vumo", "saved");
    const std::string mineBytes = Bytes(mine);
    Choose(mine);
    Command(0, kFileOpenProject);
    static_cast<KxText*>(Scene().objs[0])->text = "edited";

    // Fails with ENOTDIR because "locked" is a plain file.
    Choose(Locked() + "/other.vumo");
    Command(0, kFileSaveProjectAs);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"File could not be saved: " + Path("locked/other.vumo") +
                                                   "\n" + std::strerror(ENOTDIR)});
    // After the failure the project keeps its file, its caption and its modified state, and the
    // file on disk keeps its bytes.
    EXPECT_EQ(mw.fpath, mine);
    EXPECT_EQ(mw.GetWindowText(), "Vumo Zore Vovazuve: mine");
    EXPECT_EQ(Bytes(mine), mineBytes);
    EXPECT_TRUE(Scene().IsModified());

    Choose(Path("renamed.vumo"));
    Command(0, kFileSaveProjectAs);
    // A successful Save As moves the project to the new name and clears the modified state. The
    // first file still keeps its bytes.
    EXPECT_EQ(mw.fpath, Path("renamed.vumo"));
    EXPECT_EQ(mw.GetWindowText(), "Vumo Zore Vovazuve: renamed");
    EXPECT_FALSE(Scene().IsModified());
    EXPECT_EQ(Bytes(mine), mineBytes);
}

TEST_F(MainWndFileTest, NewProjectForgetsTheFileOnlyWhenTheImageOptionsAreConfirmed) {
    const std::string mine = Project("mine.vumo", "saved");
    Choose(mine);
    Command(0, kFileOpenProject);
    mw.ScaleClick(400);

    // Cancelling the image options keeps both the document and its file.
    modalResult = IDCANCEL;
    Command(0, kFileNewProject);
    EXPECT_EQ(modals, std::vector<std::string>{"Image Options"});
    EXPECT_EQ(Text(), "saved");
    EXPECT_EQ(mw.fpath, mine);

    modalResult = IDOK;
    Command(0, kFileNewProject);
    EXPECT_TRUE(Scene().objs.empty());
    EXPECT_TRUE(mw.fpath.empty());
    EXPECT_EQ(mw.GetWindowText(), "Vumo Zore Vovazuve: New Project");
    EXPECT_EQ(mw.nscale, 100);

    // "Save Project" of the new project never writes over the old file.
    const std::string mineBytes = Bytes(mine);
    // The new project has no file, so "Save Project" must go to Save As. With no choice set it is
    // cancelled, and the old file is left as it was.
    Modify();
    dialogs.clear();
    choose = nullptr;
    Command(0, kFileSaveProject);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "Save Project As");
    EXPECT_EQ(Bytes(mine), mineBytes);
}

TEST_F(MainWndFileTest, SaveImageAsExportsWithTheLastFileTypeOrSaysThereIsNothing) {
    // An empty free canvas: nothing to export, no dialog.
    Command(0, kFileSaveImageAs);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"There is nothing to export: the canvas is empty."});
    EXPECT_TRUE(dialogs.empty());

    // A fixed 8 x 6 canvas gives something to export even with no objects.
    Scene().fixed = 1;
    Scene().width = 8;
    Scene().height = 6;
    boxes.clear();
    // The stored file type is the filter index the dialog opens with, which the check inside
    // `choose` confirms.
    WriteProfileInt("files", "ext", 4);
    choose = [this](FileDialogCall& c) {
        c.path = Path("picture.bmp");
        EXPECT_EQ(c.filterIndex, 4u);
        c.filterIndex = 4;
        return true;
    };
    Command(0, kFileSaveImageAs);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_FALSE(dialogs[0].open);
    EXPECT_EQ(dialogs[0].title, "Save Image As...");
    EXPECT_EQ(dialogs[0].defExt, "png");
    EXPECT_EQ(dialogs[0].filters.size(), 4);
    EXPECT_TRUE(boxes.empty());
    const std::string bmp = Bytes(Path("picture.bmp"));
    ASSERT_GT(bmp.size(), 2u);
    // The written file starts with the BMP signature.
    EXPECT_EQ(bmp.substr(0, 2), "BM");

    // The type chosen is what the dialog offers next time.
    Choose(Path("picture.gif"), 3);
    Command(0, kFileSaveImageAs);
    // The index chosen last, 3, is stored. The default 1 would be returned only if no value were
    // stored.
    EXPECT_EQ(GetProfileInt("files", "ext", 1), 3);
    EXPECT_EQ(Bytes(Path("picture.gif")).substr(0, 3), "GIF");
}

TEST_F(MainWndFileTest, HelpCommandsOpenTheirPagesAndTheAboutBox) {
    std::vector<std::string> opened;
    SetShellOpenHook([&](const std::string& file) {
        opened.push_back(file);
        // Returning true reports that the page was opened, so no error box follows.
        return true;
    });
    struct Case {
        int command;
        const char* page;
    } cases[] = {{kHelpTutorials, "help"}, {kHelpHomePage, "home"}, {kHelpLatestVersion, "last"}};
    for (const Case& c : cases) {
        opened.clear();
        Command(2, c.command);
        ASSERT_EQ(opened.size(), 1u) << c.page;
        // Each command's address names its page as a "page=" value followed by a further
        // parameter.
        EXPECT_NE(opened[0].find(std::string("page=") + c.page + "&"), std::string::npos) << opened[0];
    }
    // Cleared so that later tests do not record into the `opened` vector, which goes out of scope
    // at the end of this test.
    SetShellOpenHook(nullptr);

    // The about box: the picture with the version line, 800 x 600.
    QImage shown;
    CSize client;
    SetModalHook([&](CDialog& d) {
        modals.push_back(d.GetWindowText());
        CRect r;
        d.GetClientRect(&r);
        client = r.Size();
        // Painting first makes the backing image hold the dialog's picture before it is copied.
        d.RedrawWindow();
        shown = d.backing().copy();
        d.EndDialog(IDCANCEL);
    });
    Command(2, kHelpAbout);
    EXPECT_EQ(modals, std::vector<std::string>{"Vumo Zore Vovazuve"});
    EXPECT_EQ(client, CSize(800, 600));
    ASSERT_GE(shown.width(), 800);
    ASSERT_GE(shown.height(), 600);
    // The picture is a solid colour but for black text ending at x = 650 on rows 310 to 330.
    int inked = 0, stray = 0;
    // Counts every pixel of the 800 x 600 client area that differs from the background value.
    // Those inside the band around the version line count as text, and any others are stray.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            if ((shown.pixel(x, y) & 0xFFFFFF) == 0xF0F0F0) continue;
            if (x >= 300 && x < 650 && y >= 308 && y < 332)
                ++inked;
            else
                ++stray;
        }
    EXPECT_GT(inked, 100);
    EXPECT_EQ(stray, 0);
}

// A picture glossed as a whole, as a file can hold it: a drag of one of its
// objects leaves the gloss where it was, and the file saved then holds the
// picture's own matrix as it was read.
TEST_F(MainWndFileTest, ADragLeavesThePicturesGlossAndTheSavedRootAsRead) {
    const std::string path = Path("glossed.vumo");
    // The picture's own matrix, which the file must keep through a drag and a save.
    const Mat4 root = MatScale(100) * MatTranslateXY(50, 50); // over A
    {
        KxScene doc;
        MakeSquareShape(*static_cast<KxShape*>(KxGroup::CreateObj(&doc, KXT_SHAPE, 1)), 0, 0, 100);
        MakeSquareShape(*static_cast<KxShape*>(KxGroup::CreateObj(&doc, KXT_SHAPE, 1)), 150, 40, 20);
        // Turns on the gloss that covers the picture as a whole.
        doc.glitter.enable = 1;
        doc.mat = root;
        ASSERT_EQ(doc.Write(path), 1);
    }
    Choose(path);
    Command(0, kFileOpenProject);
    ASSERT_EQ(Scene().objs.size(), 2u);
    // B's matrix as read, for comparison after the drag.
    const Mat4 b = Scene().objs[1]->mat;
    // A's pixels on the canvas, inside its edges.
    const auto overA = [this] {
        mw.view.RedrawWindow();
        std::vector<QRgb> px;
        for (int y = 4; y < 100; y += 4)
            for (int x = 4; x < 100; x += 4) px.push_back(At(mw.view, mw.view.zpos.x + x, mw.view.zpos.y + y));
        return px;
    };
    const std::vector<QRgb> before = overA();
    // The gloss varies from top to bottom, so a sample that stays the same after the drag shows it
    // did not move.
    ASSERT_NE(before.front(), before.back()) << "glossed at the top, plain at the bottom";

    const CPoint from = mw.view.zpos + CPoint(160, 50);
    QtDrag(mw.view, from, {CSize(0, 20), CSize(0, 20)});
    ASSERT_EQ(Scene().objs[1]->mat, b * MatTranslateXY(0, 40)) << "B was dragged";
    EXPECT_TRUE(overA() == before) << "the gloss over A stayed";

    // The project was opened from `path`, so "Save Project" writes there without a dialog.
    Command(0, kFileSaveProject);
    EXPECT_FALSE(Scene().IsModified());
    KxScene reread;
    ASSERT_EQ(reread.Read(path), 1);
    // The root matrix is saved as it was read, even though one object was moved.
    EXPECT_EQ(reread.mat, root);
    EXPECT_EQ(reread.objs[1]->mat, b * MatTranslateXY(0, 40));
}
