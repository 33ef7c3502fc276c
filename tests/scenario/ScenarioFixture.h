#pragma once

// The program started as a user starts it, from the program folder of the
// build with its data files, over an empty profile, and driven only through
// mouse and keyboard input on its windows. The file dialogs, message boxes
// and modal dialogs a step brings up are answered by the handlers the step
// queued, in order; any other one fails the test and is closed.

#include "app/AppFixture.h"
#include "app/StyleDlgCancel.h"
#include "app/dialogs/StyleDlg.h"
#include "app/MainWnd.h"
#include "support/UserInput.h"
#include "app/ZoreApp.h"
#include "app/templates/VmTmpLib.h"
#include "controls/ControlFixture.h"
#include "controls/SMenu.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PrintDlg.h"
#include "scene/KxScene.h"
#include "scene/KxText.h"
#include "scene/StBase.h"
#include "scenario/XServerInput.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QWindow>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

// Ends a modal dialog still up when the steps on it end, however they end.
class Ending {
  public:
    Ending(CDialog& d, int result) : d_(d), result_(result) {}
    ~Ending() {
        if (d_.widget() && d_.widget()->isVisible()) d_.EndDialog(result_);
    }
    Ending(const Ending&) = delete;
    Ending& operator=(const Ending&) = delete;

  private:
    CDialog& d_;
    int result_;
};

class ScenarioTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        TestApp();
        ZoreApp::SetUpProcess();
    }

    void SetUp() override {
        ClearProfile();
        std::string pattern = (std::filesystem::temp_directory_path() / "vz-user-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        files = pattern;
        reports = std::make_unique<ReportRecorder>();
        SetModalHook([this](CDialog& d) {
            if (modals.empty()) {
                ADD_FAILURE() << "unexpected dialog \"" << d.GetWindowText() << "\"";
                d.EndDialog(IDCANCEL);
                return;
            }
            auto handle = std::move(modals.front());
            modals.pop_front();
            handle(d);
        });
        SetMessageBoxScript([this](const MessageBoxCall& c) {
            if (boxes.empty()) {
                ADD_FAILURE() << "unexpected message box \"" << c.text << "\"";
                return IDCANCEL;
            }
            auto answer = std::move(boxes.front());
            boxes.pop_front();
            return answer(c);
        });
        SetPrintDialogScript([this](PrintDialogCall& c) {
            if (printDialogs.empty()) {
                ADD_FAILURE() << "unexpected print dialog";
                return false;
            }
            auto answer = std::move(printDialogs.front());
            printDialogs.pop_front();
            return answer(c);
        });
        SetFileDialogScript([this](FileDialogCall& c) {
            if (fileDialogs.empty()) {
                ADD_FAILURE() << "unexpected file dialog \"" << c.title << "\"";
                return false;
            }
            auto answer = std::move(fileDialogs.front());
            fileDialogs.pop_front();
            return answer(c);
        });
    }

    void TearDown() override {
        if (app) {
            if (app->mwnd.IsWindowAlive()) app->mwnd.DestroyWindow();
            End();
        }
        SetFileDialogScript(nullptr);
        SetPrintDialogScript(nullptr);
        SetMessageBoxScript(nullptr);
        SetModalHook(nullptr);
        EXPECT_TRUE(reports->reports().empty()) << reports->reports().front();
        reports.reset();
        std::error_code ec;
        std::filesystem::remove_all(files, ec);
    }

    // The start-up of the program file in the build's program folder, and
    // what it posted.
    void Start() {
        app = std::make_unique<ZoreApp>();
        ASSERT_EQ(app->InitInstance(std::string(VZ_PROGRAM_DIR) + "/vumo-zore"), TRUE);
        PumpMessages();
    }

    // The program started, its first template clicked in the library, or
    // the first that holds a text reading text.
    void StartOnATemplate(const std::string& text = {}) {
        AnswerTemplateLibrary(text);
        Start();
        ExpectAllAnswered();
        ASSERT_FALSE(scene().objs.empty());
    }
    // The template library answered with a click on its first template, or
    // on the first that holds a text reading text.
    void AnswerTemplateLibrary(const std::string& text = {}) {
        modals.push_back([text](CDialog& d) {
            auto* lib = dynamic_cast<VmTmpLib*>(&d);
            ASSERT_NE(lib, nullptr) << d.GetWindowText();
            const auto& entries = lib->view.tmp.entries;
            size_t cell = 0;
            while (!text.empty() && cell < entries.size() && !HoldsText(*entries[cell], text))
                ++cell;
            ASSERT_LT(cell, entries.size()) << "no template holds " << text;
            QtClick(lib->view, Centre(lib->view.CellRect(cell)));
        });
    }

    static bool HoldsText(const KxGroup& g, const std::string& text) {
        for (const KxObj* o : g.objs) {
            const auto* t = dynamic_cast<const KxText*>(o);
            const auto* sub = dynamic_cast<const KxGroup*>(o);
            if ((t && t->text == text) || (sub && HoldsText(*sub, text))) return true;
        }
        return false;
    }

    // The end of the program once its main window is gone; its exit code.
    int End() {
        const int code = app->ExitInstance();
        StBase::stlib.Clear();
        app.reset();
        return code;
    }

    MainWnd& main() { return app->mwnd; }
    KxScene& scene() { return *StBase::gscene; }

    // Whether every dialog, message box and file dialog queued came up.
    void ExpectAllAnswered() {
        EXPECT_TRUE(modals.empty()) << modals.size() << " dialogs did not come";
        EXPECT_TRUE(boxes.empty()) << boxes.size() << " message boxes did not come";
        EXPECT_TRUE(fileDialogs.empty()) << fileDialogs.size() << " file dialogs did not come";
        EXPECT_TRUE(printDialogs.empty()) << printDialogs.size() << " print dialogs did not come";
    }

    // Whether a window manager runs on the display (VZ_WINDOW_MANAGER names
    // it): placement, maximizing and activation are its work.
    static bool WindowManaged() {
        const char* manager = std::getenv("VZ_WINDOW_MANAGER");
        return manager && *manager;
    }

    // Whether the window system gave w the keyboard: its window becomes
    // the focus window once the server's focus event came (events are
    // handled for at most two seconds).
    static bool Activated(Wnd& w) {
        QWindow* window = w.widget() ? w.widget()->windowHandle() : nullptr;
        QDeadlineTimer deadline(2000);
        while (window && QGuiApplication::focusWindow() != window && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return window && QGuiApplication::focusWindow() == window;
    }

    // A click on menu-bar button bar and a press on the item of id in its
    // drop-down, shown under the button; false when the drop-down did not
    // open or has no such item.
    bool Menu(int bar, int id) {
        QtClick(main().bbar[bar], CPoint(10, 10));
        SMenu* menu = main().mmenu.get();
        if (!menu || !menu->open) return false;
        EXPECT_TRUE(menu->widget()->isVisible());
        CRect shown, button;
        menu->GetWindowRect(&shown);
        main().bbar[bar].GetWindowRect(&button);
        EXPECT_EQ(shown.TopLeft(), CPoint(button.left, button.bottom))
            << "the drop-down hangs under its button";
        MenuButton* item = menu->GetItem(id);
        if (!item) return false;
        UserMouse(*item, QEvent::MouseMove, 40, 5, Qt::NoButton);
        UserMouse(*item, QEvent::MouseButtonPress, 40, 5);
        return true;
    }

    // The same through the X server's pointer, which the window manager
    // sees: a click on menu-bar button bar, then on the item of id in its
    // drop-down; false when the drop-down did not open or has no such item.
    bool XMenu(int bar, int id) {
        XClick(ScreenPoint(main().bbar[bar], CPoint(10, 10)));
        SMenu* menu = main().mmenu.get();
        MenuButton* item = menu && menu->open ? menu->GetItem(id) : nullptr;
        if (!item) return false;
        XClick(ScreenPoint(*item, CPoint(40, 5)));
        return true;
    }

    // The canvas point over the middle of an object as last painted.
    CPoint OnCanvas(const KxObj& o) { return Centre(o.GetRect(1)) + main().view.zpos; }
    // The document's last text; null when it has none.
    KxText* LastText() {
        KxText* text = nullptr;
        for (KxObj* o : scene().objs)
            if (auto* t = dynamic_cast<KxText*>(o)) text = t;
        return text;
    }
    // The document's last text, selected alone by a click on the canvas;
    // null when it has none.
    KxText* ClickLastText() {
        KxText* text = LastText();
        if (!text) return nullptr;
        const CPoint at = OnCanvas(*text);
        UserMouse(main().view, QEvent::MouseButtonPress, at.x, at.y);
        UserMouse(main().view, QEvent::MouseButtonRelease, at.x, at.y);
        return text;
    }
    // The program started on a template, and its last text clicked on the
    // canvas with the X server's pointer: selected, it takes the keys typed
    // there. Null when the click did not select it.
    KxText* StartOnATemplateWithItsTextSelected() {
        StartOnATemplate();
        KxText* text = HasFatalFailure() ? nullptr : LastText();
        if (!text) return nullptr;
        XClick(ScreenPoint(main().view, OnCanvas(*text)));
        return scene().GetCurrent() == text ? text : nullptr;
    }
    // The layer-style dialog Ctrl+S opens on the selection, once the window
    // system made it the active window; null otherwise.
    StyleDlg* StyleDialogByKey() {
        Key(main().view, Qt::Key_S, {}, Qt::ControlModifier);
        StyleDlg* d = ActiveStyleDlg();
        return d && Activated(*d) ? d : nullptr;
    }
    // A file dialog answered with the file name in the user's folder.
    void AnswerFile(const std::string& name, bool open) {
        fileDialogs.push_back([this, name, open](FileDialogCall& c) {
            EXPECT_EQ(c.open, open) << name;
            c.path = (files / name).string();
            return true;
        });
    }
    // A modal dialog of type D answered with a click on its button id.
    template <class D> void AnswerDialog(int id) {
        modals.push_back([id](CDialog& d) {
            EXPECT_NE(dynamic_cast<D*>(&d), nullptr) << d.GetWindowText();
            Wnd* button = d.GetDlgItem(id);
            ASSERT_NE(button, nullptr) << d.GetWindowText();
            Click(*button);
        });
    }

    std::unique_ptr<ZoreApp> app;
    std::filesystem::path files; // the user's folder for the files the steps write
    std::unique_ptr<ReportRecorder> reports;
    std::deque<std::function<void(CDialog&)>> modals;
    std::deque<std::function<int(const MessageBoxCall&)>> boxes;
    std::deque<std::function<bool(FileDialogCall&)>> fileDialogs;
    std::deque<std::function<bool(PrintDialogCall&)>> printDialogs;
};

// A scenario that needs a window manager: skipped without one.
class WmScenarioTest : public ScenarioTest {
  protected:
    void SetUp() override {
        if (!WindowManaged()) GTEST_SKIP() << "needs a window manager";
        ScenarioTest::SetUp();
    }
    void TearDown() override {
        if (IsSkipped()) return;
        ScenarioTest::TearDown();
    }

    // Keys typed on the X server's keyboard, as xdotool names them.
    static void Keys(const char* keys) { XDo({QStringLiteral("key"), QString::fromLatin1(keys)}); }

    // A blank project with the Objects Library's first shape added by a click.
    void StartWithALibraryShape() {
        modals.push_back([](CDialog& d) { d.EndDialog(IDCANCEL); }); // the template library: a blank project
        Start();
        ExpectAllAnswered();
        XClick(ScreenPoint(main().tobjs.libctrl, CPoint(25, 25)));
        ASSERT_EQ(scene().objs.size(), 1u) << "the library's first shape was added";
    }
};
