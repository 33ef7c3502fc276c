#include "app/AppFixture.h"
#include "app/MenuCommands.h"
#include "app/ZoreApp.h"
#include "app/print/PrintSettings.h"
#include "controls/ControlMessages.h"
#include "platform/core/Profile.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Shell.h"
#include "platform/ui/SystemMetrics.h"
#include "scene/FtLib.h"
#include "scene/KxScene.h"
#include "support/FileReplacements.h"
#include "support/MessageBoxRecorder.h"
#include "support/ReportRecorder.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPagedPaintDevice>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

class StartUpTest : public testing::Test {
  protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe"); // Qt runs threads of its own
        TestApp();
        ClearProfile();
        SetPostRecorder([this](const MSG& m) { posts.push_back(m); });
        // A modal window that comes up is recorded and closed.
        SetModalHook([this](CDialog& d) {
            modal.push_back(d.GetWindowText());
            mainMaximized = app && app->mwnd.widget()->isMaximized();
            CloseBox(d);
        });
    }
    void TearDown() override {
        SetModalHook(nullptr);
        SetPostRecorder(nullptr);
        if (app) Stop();
    }
    // Runs the start-up for the program file in the folder.
    void Start() {
        app = std::make_unique<ZoreApp>();
        EXPECT_EQ(app->InitInstance(folder.program()), TRUE);
    }
    // Closes the main window and ends as the program does.
    void Stop() {
        app->mwnd.DestroyWindow();
        EXPECT_EQ(app->ExitInstance(), 0);
        StBase::stlib.Clear();
        app.reset();
    }

    AppFolder folder;
    std::unique_ptr<ZoreApp> app;
    std::vector<MSG> posts;
    std::vector<std::string> modal; // the captions of the modal windows shown
    bool mainMaximized = false;      // the main window behind the last one
};

std::string WorkingFont(int n) {
    char section[16];
    std::snprintf(section, sizeof section, "wFont%d", n);
    return GetProfileString(section, "font") + "/" + std::to_string(GetProfileInt(section, "style", -9)) +
           "/" + std::to_string(GetProfileInt(section, "cs1", -9)) + "/" +
           std::to_string(GetProfileInt(section, "cs2", -9));
}

} // namespace

TEST_F(StartUpTest, BringsUpTheMainWindowWithTheLibrariesAndAsksForTheTemplateLibrary) {
    ReportRecorder reports;
    MessageBoxRecorder boxes;
    Start();
    EXPECT_TRUE(reports.reports().empty()) << reports.reports().front();
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(StBase::exe_path, folder.path());
    EXPECT_EQ(AfxGetAppName(), "Vumo Zore Vovazuve");
    // The data files of the program folder are loaded.
    const uint8_t* bytes = nullptr;
    EXPECT_GT(app->resman.Find("vumo.png", bytes), 0u);
    // The working fonts first, the font library last.
    ASSERT_GT(FtLib::GetNumFonts(), 1);
    EXPECT_EQ(FtLib::GetFontName(0), "Liberation Sans Regular");
    EXPECT_EQ(FtLib::GetFontName(FtLib::GetNumFonts() - 1), "DejaVu Sans Book");
    EXPECT_EQ(FtLib::prlibd.nols[0], 1);
    EXPECT_EQ(FtLib::prlibd.nols[1], 1);
    // The main window is shown maximized, the application's main window.
    ASSERT_TRUE(app->mwnd.IsWindowAlive());
    EXPECT_EQ(AfxGetMainWnd(), &app->mwnd);
    EXPECT_TRUE(app->mwnd.IsWindowVisible());
    EXPECT_TRUE(app->mwnd.widget()->isMaximized());
    EXPECT_EQ(app->mwnd.GetWindowText(), "Vumo Zore Vovazuve");
    // The last step asks for "Template Library...": the library is the first
    // window after the main window, modal over it; the caption of a new
    // project follows.
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts.back().hwnd, &app->mwnd);
    EXPECT_EQ(posts.back().message, WM_MENU_FILE);
    EXPECT_EQ(posts.back().wParam, WPARAM(kFileTemplateLibrary));
    EXPECT_EQ(posts.back().lParam, 0);
    EXPECT_TRUE(modal.empty());
    PumpMessages();
    EXPECT_EQ(modal, std::vector<std::string>{"Vumo Zore Vovazuve: Templates"});
    EXPECT_TRUE(mainMaximized);
    EXPECT_TRUE(reports.reports().empty()) << reports.reports().front();
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(app->mwnd.GetWindowText(), "Vumo Zore Vovazuve: New Project");
}

TEST_F(StartUpTest, TheMainWindowShowsTheProgramIconAtTheSystemIconSize) {
    Start();
    const QIcon icon = app->mwnd.widget()->windowIcon();
    ASSERT_FALSE(icon.isNull());
    const QSize size(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    ASSERT_EQ(size, QSize(32, 32));
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{size});
    // The picture is the program's icon image from the interface images.
    const QImage shown = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown.pixel(16, 16), 0xFFC03020u);
}

TEST_F(StartUpTest, AFirstStartSeedsTheWorkingFontsOnce) {
    ReportRecorder reports;
    WriteProfileInt("Tmp", "cols", 2);
    Start();
    EXPECT_EQ(GetProfileInt("Tmp", "cols", 0), 3);
    EXPECT_EQ(GetProfileInt("Tmp", "col", 0), 4);
    // The nine Windows faces by the families that stand in for them here,
    // each family once, regular then bold; every one of them loads.
    const int num = GetProfileInt("wFonts", "num", 0);
    ASSERT_GE(num, 2);
    ASSERT_LE(num, 18);
    std::set<std::string> families;
    for (int n = 0; n < num; n += 2) {
        const std::string family = GetProfileString(("wFont" + std::to_string(n)).c_str(), "font");
        EXPECT_TRUE(families.insert(family).second) << family << " once";
        EXPECT_EQ(WorkingFont(n), family + "/0/1/-1");
        EXPECT_EQ(WorkingFont(n + 1), family + "/2/1/-1");
    }
    EXPECT_EQ(GetProfileString(("wFont" + std::to_string(num)).c_str(), "font", "none"), "none");
    EXPECT_EQ(WorkingFont(0), "Liberation Sans/0/1/-1"); // for "Arial"
    for (const char* metric : {"Comic Neue", "Liberation Mono", "P052", "Liberation Serif"})
        EXPECT_TRUE(families.count(metric)) << metric;
    EXPECT_EQ(FtLib::GetNumFonts(), num + 1);
    EXPECT_TRUE(reports.reports().empty());
    Stop();

    // A second start writes no font section; "cols" is 3 again.
    WriteProfileString("wFont0", "font", "Karla Regular");
    WriteProfileInt("Tmp", "cols", 4);
    const auto before = ProfileEntries();
    Start();
    EXPECT_EQ(ProfileEntries().size(), before.size());
    EXPECT_EQ(GetProfileString("wFont0", "font"), "Karla Regular");
    EXPECT_EQ(GetProfileInt("Tmp", "cols", 0), 3);
}

// The settings a start writes, the working fonts among them, reach the
// profile's file in one write, however many entries they are: a large
// profile is not rewritten for each. A second start writes nothing.
TEST_F(StartUpTest, AFirstStartWritesTheProfileOnce) {
    ASSERT_TRUE(WriteProfileString("Ref", "str", "designer"));
    const std::string path = ProfilePath();
    for (int start : {1, 2}) {
        SCOPED_TRACE(start);
        FileReplacements writes(path);
        ASSERT_TRUE(writes.ok());
        Start();
        EXPECT_EQ(writes.count(), start == 1 ? 1 : 0);
        Stop();
    }
    EXPECT_GE(GetProfileInt("wFonts", "num", 0), 2);
    EXPECT_EQ(GetProfileString("wFont1", "font"), GetProfileString("wFont0", "font"));
    EXPECT_EQ(GetProfileString("Ref", "str"), "designer");
}

TEST_F(StartUpTest, AWorkingFontCountLeavesTheListAlone) {
    WriteProfileInt("wFonts", "num", 5);
    Start();
    EXPECT_EQ(GetProfileInt("wFonts", "num", 0), 5);
    EXPECT_EQ(GetProfileString("wFont0", "font", "none"), "none");
}

// A damaged count costs only the sections present: the start is as quick
// as ever and loads them.
TEST_F(StartUpTest, AHugeWorkingFontCountStartsAtOnceWithTheSectionsPresent) {
    ASSERT_TRUE(WriteProfileInt("wFonts", "num", 50000000));
    for (const auto& [section, style] : {std::pair{"wFont0", 2}, std::pair{"wFont9", 1}}) {
        ASSERT_TRUE(WriteProfileString(section, "font", "DejaVu Sans"));
        ASSERT_TRUE(WriteProfileInt(section, "style", style));
    }
    // In a process of its own, which a start that runs on past the alarm ends.
    EXPECT_EXIT(
        {
            alarm(20);
            Start();
            for (const char* face : {"DejaVu Sans Bold", "DejaVu Sans Oblique"})
                std::fprintf(stderr, "[%s %s]", face, FtLib::GetFontFile(face).empty() ? "missing" : "loaded");
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "\\[DejaVu Sans Bold loaded\\]\\[DejaVu Sans Oblique loaded\\]");
}

TEST_F(StartUpTest, TheEndReleasesTheDocumentAndFontsAndWritesNoSetting) {
    Start();
    PumpMessages();
    g_printDlg.hDC = new CPrinterDC(PrinterTarget{}, nullptr); // as the first print leaves it
    const auto before = ProfileEntries();
    app->mwnd.DestroyWindow();
    EXPECT_EQ(app->ExitInstance(), 0);
    EXPECT_EQ(StBase::gscene, nullptr);
    EXPECT_EQ(g_printDlg.hDC, nullptr);
    EXPECT_EQ(FtLib::n_fonts, 0);
    EXPECT_EQ(FtLib::library, nullptr);
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    EXPECT_EQ(ProfileEntries(), before);
    StBase::stlib.Clear();
    app.reset();
    // The image store is empty again: a new start loads it without a report.
    ReportRecorder reports;
    Start();
    EXPECT_TRUE(reports.reports().empty());
}

// A data file of the program that cannot be read is the program folder's
// failure, not the program's: told with its reason, without a failure report.
TEST_F(StartUpTest, AStylesLibraryOrShapesProjectThatCannotBeReadIsToldAndLeftOut) {
    for (const char* file : {"style.dat", "outm.dat"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(std::filesystem::remove(folder.data(file)));
        ReportRecorder reports;
        MessageBoxRecorder boxes;
        Start();
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"File could not be opened: " + folder.data(file) +
                                                          "\n" + std::strerror(ENOENT)});
        EXPECT_TRUE(reports.reports().empty());
        // The rest of the start-up ran.
        EXPECT_TRUE(app->mwnd.IsWindowVisible());
        EXPECT_EQ(posts.back().message, WM_MENU_FILE);
        Stop();
        KxStyleLib empty;
        ASSERT_EQ(empty.SaveLib(folder.data("style.dat")), 1);
        WriteShapesProject(folder.path(), {});
    }
}

TEST_F(StartUpTest, AProgramFileWithoutFolderIsReported) {
    // The program folder is then empty: the interface images cannot be found.
    EXPECT_EXIT(
        {
            ZoreApp a;
            SetErrorDialog([](const std::string& report) {
                std::fputs(report.c_str(), stderr);
                return static_cast<int>(IDOK);
            });
            SetMessageBoxHandler([](const std::string& text, UINT) {
                std::fputs(text.c_str(), stderr);
                return 1;
            });
            a.InitInstance("vumo-zore");
        },
        testing::ExitedWithCode(1),
        "Error in line: ne!=-1.*Data file \\(ires.dat\\) is not valid or corrupted");
}

TEST_F(StartUpTest, AMissingEssentialDataFileEndsTheProgramWithItsName) {
    for (const char* file : {"ires.dat", "outf.dat", "stdfs.dat"}) {
        SCOPED_TRACE(file);
        std::filesystem::rename(folder.data(file), folder.data("moved"));
        EXPECT_EXIT(
            {
                SetMessageBoxHandler([](const std::string& text, UINT) {
                    std::fputs(text.c_str(), stderr);
                    return 1;
                });
                ZoreApp a;
                a.InitInstance(folder.program());
            },
            testing::ExitedWithCode(1),
            std::string("Data file \\(") + file + "\\) is not valid or corrupted");
        std::filesystem::rename(folder.data("moved"), folder.data(file));
    }
}

TEST_F(StartUpTest, AMainWindowThatCannotBeMadeIsReportedAndEndsTheStartUp) {
    // Every report is answered "Retry": the start-up goes on after each.
    ReportRecorder reports;
    SetCreateHook([](const std::string&, const std::string& name) { return name != "Vumo Zore Vovazuve"; });
    app = std::make_unique<ZoreApp>();
    const BOOL run = app->InitInstance(folder.program());
    SetCreateHook(nullptr);
    EXPECT_EQ(run, FALSE) << "no message loop: no window could ever end it";
    EXPECT_EQ(reports.expressions(), (std::vector<std::string>{"CreateEx(0,cls,\"Vumo Zore Vovazuve\",...)",
                                                               "mwnd.Create(LoadStandardCursor(IDC_ARROW),(HICON)icon)"}));
    EXPECT_EQ(app->mwnd.GetSafeHwnd(), nullptr);
    for (const QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << w->windowTitle().toStdString();
    for (const MSG& m : posts) EXPECT_NE(m.message, WM_MENU_FILE) << "the template library is not asked for";
    Stop();
}

TEST_F(StartUpTest, F1OnTheProgramsWindowsOpensTheHelpPage) {
    Start();
    PumpMessages();
    std::vector<std::string> opened;
    SetShellOpenHook([&](const std::string& file) {
        opened.push_back(file);
        return true;
    });
    for (Wnd* w : {static_cast<Wnd*>(&app->mwnd.view), static_cast<Wnd*>(&app->mwnd.tobjs)})
        Key(*w, Qt::Key_F1);
    SetShellOpenHook(nullptr);
    ASSERT_EQ(opened.size(), 2u);
    for (const std::string& url : opened) EXPECT_NE(url.find("page=help&"), std::string::npos) << url;
}
