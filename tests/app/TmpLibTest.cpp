#include "app/TmpLibFixture.h"

#include "controls/ControlMessages.h"
#include "graphics/HlsColor.h"
#include "platform/core/Profile.h"
#include "platform/ui/VeriDlg.h"
#include "scene/KxText.h"
#include "support/DialogUser.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <string>
#include <vector>

namespace {

// Nine templates: names t0..t8 with canvases of rising aspect, so that the
// file order is the grid order; t4 on a red background.
std::vector<BlankTemplate> NineTemplates() {
    std::vector<BlankTemplate> out;
    for (int i = 0; i < 9; ++i)
        out.push_back({"t" + std::to_string(i), 400 + 50 * i, 600, i == 4 ? HlsColor{0, 240, 120} : HlsColor{0, 0, 240}});
    return out;
}

} // namespace

// The library opens with the profile's category and column count over a
// window sized from the screen; stored values out of range fall back.
TEST_F(TmpLibTest, OpensSizedFromTheScreenWithTheStoredColumns) {
    ASSERT_TRUE(WriteTemplateFile(TemplatePath(), NineTemplates()));
    struct Case {
        int screenw, screenh;
        int cols, cat; // in the profile; 0 leaves the entry out
        CSize window; // the frame's size
        int shown; // the column count used
        int marked; // 1, 2 or 3: the column button marked
    } cases[] = {
        {1920, 1080, 0, 0, CSize(1100, 750), 3, 2},
        {1024, 768, 4, 0, CSize(922, 692), 4, 1},
        {1600, 1000, 2, 5, CSize(1100, 750), 2, 3},
        {1600, 1000, 7, -1, CSize(1100, 750), 4, 1},
        {1600, 1000, -3, 0, CSize(1100, 750), 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenw) + " cols " + std::to_string(c.cols));
        ClearProfile();
        if (c.cols) WriteProfileInt("Tmp", "cols", c.cols);
        if (c.cat) WriteProfileInt("Tmp", "cat", c.cat);
        SetScreenSize(c.screenw, c.screenh);
        EXPECT_TRUE(RunLibrary([&](VmTmpLib& lib) {
            EXPECT_EQ(lib.GetWindowText(), "Vumo Zore Vovazuve: Templates");
            CRect rc;
            lib.GetWindowRect(&rc);
            EXPECT_EQ(rc.Size(), c.window);
            EXPECT_EQ(lib.view.cols, c.shown);
            EXPECT_EQ((std::vector<int>{lib.scale1.selected, lib.scale2.selected, lib.scale3.selected}),
                      (std::vector<int>{c.marked == 1, c.marked == 2, c.marked == 3}));
            EXPECT_EQ(lib.bcat[0].selected, 1);
            EXPECT_EQ(lib.bcat[0].GetWindowText(), "Free templates");
            EXPECT_EQ(lib.view.tmp.entries.size(), 9u);
            CloseBox(lib);
        }));
    }
}

// A click on a thumbnail makes that template the document, also when the
// wheel scrolled the grid under a pointer that did not move; the project
// then has no file and nothing to save.
TEST_F(TmpLibTest, AClickLoadsTheTemplateUnderThePointer) {
    ASSERT_TRUE(WriteTemplateFile(TemplatePath(), NineTemplates()));
    WriteProfileInt("Tmp", "cols", 2);
    struct Case {
        const char* what;
        std::vector<int> wheel; // wheel turns before the click
        int pick;               // the cell the pointer rests on before
        int row, col;   // the cell under the pointer at the press
        const char* applied;
    } cases[] = {
        {"plain click", {}, 3, 1, 1, "t3"},
        {"after a wheel scroll by one row", {-1560}, 0, 1, 0, "t2"},
        {"after scrolling two rows down and one back", {-3120, 1560}, 1, 1, 1, "t3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StBase::gscene->Clear();
        StBase::gscene->MarkSaved();
        static_cast<KxText*>(KxGroup::CreateObj(StBase::gscene, KXT_TEXT, 1))->text = "unsaved";
        ASSERT_NE(StBase::gscene->IsModified(), 0);
        mw.fpath = folder.path() + "/old.vumo";
        mw.ftitle = "old";
        mw.ScaleClick(400);
        EXPECT_TRUE(RunLibrary([&](VmTmpLib& lib) {
            VmTmpView& v = lib.view;
            ASSERT_EQ(v.cols, 2);
            const CPoint p = Centre(v.CellRect(c.pick));
            UserMouse(v, QEvent::MouseMove, p, Qt::NoButton);
            PumpMessages();
            EXPECT_EQ(v.hover, c.pick);
            for (int delta : c.wheel)
                QtWheel(v, p, delta);
            // The cell now under p.
            EXPECT_EQ(v.HitTest(p), c.row * 2 + c.col);
            UserMouse(v, QEvent::MouseButtonPress, p);
            PumpMessages();
        }));
        EXPECT_EQ(StBase::gscene->name, c.applied);
        EXPECT_EQ(StBase::gscene->type, -2);
        EXPECT_TRUE(StBase::gscene->objs.empty());
        EXPECT_EQ(StBase::gscene->fixed, 1u);
        EXPECT_EQ(StBase::gscene->IsModified(), 0);
        EXPECT_TRUE(mw.fpath.empty());
        EXPECT_EQ(mw.GetWindowText(), "Vumo Zore Vovazuve: New Project");
        EXPECT_EQ(mw.nscale, 100);
        EXPECT_TRUE(mw.IsWindowEnabled());
    }
}

// The wheel moves the grid 25 pixels a notch within its range; a press
// between cells or the close box leave the document as it was.
TEST_F(TmpLibTest, TheWheelScrollsAndAMissOrTheCloseBoxKeepsTheDocument) {
    ASSERT_TRUE(WriteTemplateFile(TemplatePath(), NineTemplates()));
    WriteProfileInt("Tmp", "cols", 2);
    StBase::gscene->name = "mine";
    mw.fpath = folder.path() + "/mine.vumo";
    mw.ftitle = "mine";
    mw.ScaleClick(400);
    EXPECT_TRUE(RunLibrary([&](VmTmpLib& lib) {
        VmTmpView& v = lib.view;
        CRect rc;
        v.GetClientRect(&rc);
        // Five rows of cells; the last row can be scrolled fully into view.
        const int total = 5 * (v.cellh + v.gap) - rc.Height() + v.margin;
        EXPECT_EQ(lib.scr.rmin, -total);
        EXPECT_EQ(lib.scr.rmax, 0);
        const CPoint p = Centre(v.CellRect(0));
        QtWheel(v, p, -120);
        EXPECT_EQ(lib.scr.pos, -25);
        QtWheel(v, p, -240);
        EXPECT_EQ(lib.scr.pos, -75);
        QtWheel(v, p, 60);
        EXPECT_EQ(lib.scr.pos, -63);
        QtWheel(v, p, -120 * 100);
        EXPECT_EQ(lib.scr.pos, -total);
        EXPECT_GE(v.CellRect(8).bottom, rc.Height() - v.margin - 1);
        EXPECT_LE(v.CellRect(8).bottom, rc.Height());
        QtWheel(v, p, 120 * 100);
        EXPECT_EQ(lib.scr.pos, 0);
        // Not over the grid: no scroll.
        QtWheel(lib.newprj, CPoint(10, 10), -120);
        EXPECT_EQ(lib.scr.pos, 0);

        // Between two cells.
        const CRect a = v.CellRect(0), b = v.CellRect(1);
        QtClick(v, CPoint((a.right + b.left) / 2, Centre(a).y));
        EXPECT_TRUE(lib.IsWindowVisible());
        CloseBox(lib);
    }));
    EXPECT_EQ(StBase::gscene->name, "mine");
    EXPECT_EQ(mw.fpath, folder.path() + "/mine.vumo");
    EXPECT_EQ(mw.GetWindowText(), "Vumo Zore Vovazuve: mine");
    EXPECT_EQ(mw.nscale, 100);
}

// A column button lays the grid out anew from the top and stores its count;
// the marked one changes nothing. The next opening uses the stored count.
TEST_F(TmpLibTest, ColumnButtonsRelayTheGridAndAreKeptInTheProfile) {
    ASSERT_TRUE(WriteTemplateFile(TemplatePath(), NineTemplates()));
    EXPECT_TRUE(RunLibrary([&](VmTmpLib& lib) {
        EXPECT_EQ(lib.view.cols, 3);
        struct Step {
            DlgButton& button;
            int cols;
            bool written;
        } steps[] = {{lib.scale1, 4, true}, {lib.scale1, 4, false}, {lib.scale3, 2, true}, {lib.scale2, 3, true}};
        for (const Step& s : steps) {
            SCOPED_TRACE(s.cols);
            QtWheel(lib.view, CPoint(20, 20), -120);
            ClearProfile();
            QtClick(s.button, CPoint(15, 15));
            EXPECT_EQ(lib.view.cols, s.cols);
            EXPECT_EQ(GetProfileInt("Tmp", "cols", 0), s.written ? s.cols : 0);
            if (s.written) {
                EXPECT_EQ(lib.scr.pos, 0);
            }
            EXPECT_EQ((std::vector<int>{lib.scale1.selected, lib.scale2.selected, lib.scale3.selected}),
                      (std::vector<int>{s.cols == 4, s.cols == 3, s.cols == 2}));
            CRect rc;
            lib.view.GetClientRect(&rc);
            EXPECT_FLOAT_EQ(lib.view.cellw, float(rc.Width() - 20 - (s.cols - 1) * 5) / float(s.cols));
        }
        QtClick(lib.scale3, CPoint(15, 15));
        // The category button reloads its category and stores it.
        ClearProfile();
        QtClick(lib.bcat[0], CPoint(50, 10));
        EXPECT_EQ(GetProfileInt("Tmp", "cat", -1), 0);
        EXPECT_EQ(lib.view.cols, 2);
        EXPECT_EQ(lib.view.tmp.entries.size(), 9u);
        CloseBox(lib);
    }));
    WriteProfileInt("Tmp", "cols", 2);
    EXPECT_TRUE(RunLibrary([&](VmTmpLib& lib) {
        EXPECT_EQ(lib.view.cols, 2);
        CloseBox(lib);
    }));
}

// The project buttons hand their command to the main window and close the
// library without touching the document.
TEST_F(TmpLibTest, TheProjectButtonsHandTheirCommandToTheMainWindow) {
    ASSERT_TRUE(WriteTemplateFile(TemplatePath(), NineTemplates()));
    StBase::gscene->name = "mine";
    for (const auto& [button, command] : {std::pair{IDC_TMP_LOAD, kFileOpenProject}, std::pair{IDC_TMP_NEW, kFileNewProject}}) {
        SCOPED_TRACE(command);
        std::vector<MSG> posts;
        EXPECT_TRUE(RunLibrary([&](VmTmpLib& lib) {
            DlgButton& b = button == IDC_TMP_LOAD ? lib.loadprj : lib.newprj;
            EXPECT_EQ(b.GetWindowText(), button == IDC_TMP_LOAD ? "Load Saved Project..." : "New Blank Project...");
            SetPostRecorder([&](const MSG& m) { posts.push_back(m); });
            QtClick(b, CPoint(20, 15));
            SetPostRecorder(nullptr);
            EXPECT_FALSE(lib.IsWindowVisible());
        }));
        std::vector<WPARAM> commands;
        for (const MSG& m : posts)
            if (m.hwnd == &mw && m.message == WM_MENU_FILE) commands.push_back(m.wParam);
        EXPECT_EQ(commands, std::vector<WPARAM>{WPARAM(command)});
        EXPECT_EQ(StBase::gscene->name, "mine");
    }
}

// Without its cell image or its template file the library still paints:
// plain white cells, or an empty grid on the background.
TEST_F(TmpLibTest, AMissingCellImageLeavesPlainCells) {
    ASSERT_TRUE(WriteTemplateFile(TemplatePath(), NineTemplates()));
    auto images = MainWndImages();
    std::erase_if(images, [](const auto& f) { return f.first == "bg2b31.png"; });
    ASSERT_TRUE(LoadAppResources(images));
    ReportRecorder missing;
    EXPECT_TRUE(RunLibrary([&](VmTmpLib& lib) {
        const CRect r = lib.view.CellRect(0);
        lib.view.RedrawWindow();
        EXPECT_EQ(At(lib.view, r.left + 2, r.top + 2), qRgb(255, 255, 255));
        // t4's red background tints its cell.
        const CRect red = lib.view.CellRect(4);
        EXPECT_EQ(At(lib.view, red.left + 2, red.top + 2), qRgb(254, 0, 0));
        CloseBox(lib);
    }));
    EXPECT_EQ(missing.expressions(),
              (std::vector<std::string>{"dsz>0", "((ZoreApp*)AfxGetApp())->resman.GetImage(\"bg2b31.png\",_ibg)"}));
}

// The program's own template file: every template of the category is in
// the grid, and each cell in view shows its rendered logo over the cell.
TEST_F(TmpLibTest, ShowsTheRenderedTemplatesOfTheProgramsCategoryFile) {
    std::filesystem::create_directories(folder.path() + "/tmpf");
    std::filesystem::copy_file(std::string(VZ_PROGRAM_DIR) + "/tmpf/free.dat", TemplatePath());
    TemplateFile file;
    ASSERT_EQ(file.Load(TemplatePath()), 1);
    ASSERT_GE(file.entries.size(), 12u);
    EXPECT_TRUE(RunLibrary([&](VmTmpLib& lib) {
        VmTmpView& v = lib.view;
        ASSERT_EQ(v.tmp.entries.size(), file.entries.size());
        for (size_t i = 0; i < file.entries.size(); ++i)
            EXPECT_EQ(v.tmp.entries[i]->name, file.entries[i]->name);
        v.RedrawWindow();
        CRect rc;
        v.GetClientRect(&rc);
        int shown = 0;
        for (size_t i = 0; i < v.tmp.entries.size(); ++i) {
            const CRect r = v.CellRect(i);
            if (r.bottom > rc.bottom) continue;
            SCOPED_TRACE(v.tmp.entries[i]->name);
            ++shown;
            // The logo covers part of the cell: many pixels differ from the
            // cell's background colour at its corner.
            const QRgb corner = At(v, r.left + 1, r.top + 1);
            int differ = 0;
            for (int y = r.top; y < r.bottom; y += 2)
                for (int x = r.left; x < r.right; x += 2)
                    differ += std::abs(qGray(At(v, x, y)) - qGray(corner)) > 40;
            EXPECT_GT(differ, r.Width() * r.Height() / 4 / 50);
        }
        EXPECT_EQ(shown, 9); // three rows of three in view
        CloseBox(lib);
    }));
}

// The library runs over a disabled main window, tool windows and canvas; a
// template it applies starts a project whose history is empty.
TEST_F(TmpLibTest, ATemplateRunsOverADisabledProgramAndStartsWithoutHistory) {
    ASSERT_TRUE(WriteTemplateFile(TemplatePath(), NineTemplates()));
    mw.CreateToolWindows();
    PumpMessages();
    KxScene* doc = StBase::gscene;
    auto* text = static_cast<KxText*>(KxGroup::CreateObj(doc, KXT_TEXT, 1));
    text->text = "first";
    doc->PushUndo();
    text->text = "second";
    doc->MarkSaved();
    ASSERT_TRUE(doc->CanUndo());
    std::vector<std::string> enabled;
    EXPECT_TRUE(RunLibrary([&](VmTmpLib& lib) {
        for (const auto& [name, w] : {std::pair<const char*, Wnd*>{"main", &mw}, {"canvas", &mw.view},
                                      {"objects", &mw.tobjs}, {"edit", &mw.tedit}, {"styles", &mw.tstyles}})
            if (w->IsWindowEnabled()) enabled.push_back(name);
        QtClick(lib.view, Centre(lib.view.CellRect(1)));
    }));
    EXPECT_EQ(enabled, std::vector<std::string>{});
    for (Wnd* w : {static_cast<Wnd*>(&mw), static_cast<Wnd*>(&mw.view), static_cast<Wnd*>(&mw.tobjs),
                   static_cast<Wnd*>(&mw.tedit), static_cast<Wnd*>(&mw.tstyles)})
        EXPECT_TRUE(w->IsWindowEnabled());
    ASSERT_EQ(doc->name, "t1");
    // Ctrl+Z on the canvas has nothing to take back.
    Key(mw.view, Qt::Key_Z, QString(), Qt::ControlModifier);
    PumpMessages();
    EXPECT_EQ(doc->name, "t1");
    EXPECT_TRUE(doc->objs.empty());
    EXPECT_EQ(doc->IsModified(), 0);
}

// A template file cut short, one of garbage and none at all: a failure of
// the program folder, not of the program. A message names the file and says
// what is wrong, no failure report follows, the grid holds what was read
// before the failure, and the library and the program go on (a template
// still shown still loads).
TEST_F(TmpLibTest, ADamagedOrMissingTemplateFileIsToldWithItsReasonAndTheLibraryGoesOn) {
    ASSERT_TRUE(WriteTemplateFile(TemplatePath(), NineTemplates()));
    std::string whole;
    {
        std::ifstream f(TemplatePath(), std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(f), {});
    }
    ASSERT_GT(whole.size(), 100u);
    const struct {
        const char* what;
        std::string bytes; // empty: no file
        size_t shown;
        std::string reason;
    } cases[] = {
        {"cut in half", whole.substr(0, whole.size() / 2), 0, "The file's compressed data is damaged"},
        {"garbage", std::string(whole.size(), '\x5A'), 0,
         "The file is of another kind, or its header is damaged"},
        {"missing", "", 0, std::strerror(ENOENT)},
        {"cut in half again", whole.substr(0, whole.size() / 2), 0, "The file's compressed data is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(TemplatePath());
        if (!c.bytes.empty()) std::ofstream(TemplatePath(), std::ios::binary) << c.bytes;
        StBase::gscene->Clear();
        StBase::gscene->name = "kept";
        ReportRecorder reports;
        EXPECT_TRUE(RunLibrary([&](VmTmpLib& lib) {
            EXPECT_TRUE(lib.IsWindowVisible());
            EXPECT_EQ(lib.view.tmp.entries.size(), c.shown);
            // A click where the first cell would be changes nothing.
            QtClick(lib.view, Centre(lib.view.CellRect(0)));
            EXPECT_TRUE(lib.IsWindowVisible());
            CloseBox(lib);
        }));
        EXPECT_EQ(told,
                  std::vector<std::string>{"File could not be opened: " + TemplatePath() + "\n" + c.reason});
        EXPECT_TRUE(reports.reports().empty());
        EXPECT_EQ(StBase::gscene->name, "kept");
        EXPECT_TRUE(mw.IsWindowAlive());
        EXPECT_TRUE(mw.IsWindowEnabled());
    }
}

// A file that goes bad while the modal library is up is told in the real
// message box, with what is wrong with it, and no "Fatal Error" report
// follows: the library goes on with an empty grid.
TEST_F(TmpLibTest, AFileGoneBadWhileTheLibraryIsUpIsToldWithoutAFailureReport) {
    ASSERT_TRUE(WriteTemplateFile(TemplatePath(), NineTemplates()));
    AfxSetMainWnd(&mw);
    const ErrorDialogFn recorder = SetErrorDialog(ShowErrorDialog);
    const MessageBoxFn boxes = SetMessageBoxHandler(ShowMessageBox);
    QString shownText;
    DialogUser user({AnswerBox(Qt::Key_Return, &shownText)});
    std::vector<std::string> reports; // the caption of each report dialog
    bool libraryGoesOn = false;
    SetModalHook([&](CDialog& d) {
        if (auto* report = dynamic_cast<VeriDlg*>(&d)) {
            reports.push_back(report->GetWindowText());
            Click(*report->GetDlgItem(IDOK)); // "Retry"
            return;
        }
        auto* lib = dynamic_cast<VmTmpLib*>(&d);
        ASSERT_NE(lib, nullptr) << d.GetWindowText();
        EXPECT_EQ(lib->view.tmp.entries.size(), 9u);
        // The file goes bad; the category button reads it again.
        std::ofstream(TemplatePath(), std::ios::binary | std::ios::trunc) << std::string(500, '\x5A');
        QtClick(lib->bcat[0], CPoint(50, 10));
        libraryGoesOn = lib->IsWindowVisible() && lib->view.tmp.entries.empty();
        CloseBox(*lib);
    });
    EXPECT_TRUE(ClickMenuItem(mw, 0, 3));
    SetModalHook(nullptr);
    SetMessageBoxHandler(boxes);
    SetErrorDialog(recorder);
    AfxSetMainWnd(nullptr);
    EXPECT_EQ(shownText.toStdString(), "File could not be opened: " + TemplatePath() +
                                           "\nThe file is of another kind, or its header is damaged");
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(libraryGoesOn);
    EXPECT_TRUE(mw.IsWindowAlive());
    EXPECT_TRUE(mw.IsWindowEnabled());
}
