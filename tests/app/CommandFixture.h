#pragma once

// The main window's menu commands as a user runs them: items pressed in the
// drop-downs, file dialogs and message boxes answered by script, every post
// to the main window recorded; a shapes library of four squares in category
// 0 and one in category 1; a folder of the test's own for files.

#include "app/MainWndFixture.h"
#include "app/MainWndIds.h"
#include "app/MenuClick.h"
#include "controls/ControlMessages.h"
#include "controls/SMenu.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/MessageBox.h"
#include "scene/FtLib.h"
#include "scene/LibFiles.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

class CommandFixture : public MainWndFixture {
  protected:
    void SetUp() override {
        MainWndFixture::SetUp();
        AfxSetAppName("Vumo Zore Vovazuve");
        coreBoxes = SetMessageBoxHandler(ShowMessageBox);
        ShapeCat squares{{}, 4};
        for (uint16_t side : {64, 48, 32, 16})
            squares.recs.push_back({Rect(0, 0, side, side), {0x4000, 3}});
        const ShapeCat one{{{Rect(0, 0, 64, 64), {0x4000, 3}}}, 1};
        ASSERT_TRUE(WriteEnvelope(folder.path() + "/data/outf.dat", DataFileKind::ShapePoints,
                                  ShapeLibArchive(squares, one)));
        WriteShapesProject(folder.path(), {});
        FtLib::ReadOllib(folder.path());
        SetMessageBoxScript([this](const MessageBoxCall& c) {
            boxes.push_back(c);
            if (answers.empty()) return static_cast<int>(IDOK);
            const int a = answers.front();
            answers.pop_front();
            return a;
        });
        SetFileDialogScript([this](FileDialogCall& c) {
            dialogs.push_back(c);
            return choose ? choose(c) : false;
        });
        // The menu bar's and the drop-downs' own traffic is left out.
        SetPostRecorder([this](const MSG& m) {
            if (m.hwnd == &mw && m.message != WM_MENU_COMMAND && m.message != WM_MENU_CLOSED &&
                m.message != WM_BUTTON_CLICK && m.message != WM_BUTTON_UP && m.message != WM_BUTTON_HOVER &&
                m.message != WM_BUTTON_DRAG)
                posts.push_back(m);
        });
    }
    void TearDown() override {
        SetPostRecorder(nullptr);
        SetModalHook(nullptr);
        SetFileDialogScript(nullptr);
        SetMessageBoxScript(nullptr);
        SetMessageBoxHandler(coreBoxes);
        StBase::exe_path.clear(); // the folder a test ran the program from
        MainWndFixture::TearDown();
    }

    // Clicks menu-bar button menu (0 File, 1 Edit, 2 Help), presses the item
    // of that id in the drop-down and delivers what follows.
    void Command(int menu, int id) {
        ASSERT_TRUE(ClickMenuItem(mw, menu, id)) << menu << " " << id;
    }
    // A key typed on the canvas: the main window's shortcuts see it first.
    void ShortcutKey(Qt::Key key, Qt::KeyboardModifiers mods) {
        Key(mw.view, key, {}, mods);
    }
    // The file dialog chooses path.
    void Choose(const std::string& path, DWORD filter = 1) {
        choose = [path, filter](FileDialogCall& c) {
            c.path = path;
            c.filterIndex = filter;
            return true;
        };
    }
    // The messages posted to the main window, without their parameters.
    std::vector<UINT> Posted() const {
        std::vector<UINT> out;
        for (const MSG& m : posts)
            out.push_back(m.message);
        return out;
    }
    std::string Path(const std::string& name) const { return folder.path() + "/" + name; }
    void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : boxes)
            out.push_back(b.text);
        return out;
    }
    KxScene& Scene() { return *StBase::gscene; }

    TempProgramFolder folder;
    std::vector<MessageBoxCall> boxes;
    std::deque<int> answers; // for the message boxes in turn; OK when none is left
    std::vector<FileDialogCall> dialogs;
    std::function<bool(FileDialogCall&)> choose; // null: every file dialog is cancelled
    std::vector<MSG> posts;
    MessageBoxFn coreBoxes = nullptr;
};
