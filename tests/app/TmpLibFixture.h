#pragma once

// The main window with a program folder holding a template file, and the
// template library driven by mouse events on its windows.

#include "app/MainWndFixture.h"
#include "app/MenuClick.h"
#include "app/MenuCommands.h"
#include "app/templates/VmTmpLib.h"
#include "controls/ControlMessages.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SystemMetrics.h"
#include "scene/TemplateFile.h"
#include "support/UserInput.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class TmpLibTest : public MainWndFixture {
  protected:
    void SetUp() override {
        MainWndFixture::SetUp();
        ClearProfile();
        StBase::exe_path = folder.path();
        SetScreenSize(1600, 1000);
    }
    void TearDown() override {
        SetModalHook(nullptr);
        SetScreenSize(0, 0);
        StBase::exe_path.clear();
        MainWndFixture::TearDown();
    }

    std::string TemplatePath() const { return folder.path() + "/tmpf/free.dat"; }

    // Runs "Template Library..." from the main window's File menu; act sees
    // the library once it is up and must end it. Answers whether it ran.
    // The texts of the message boxes other than the save prompt go to told.
    bool RunLibrary(const std::function<void(VmTmpLib&)>& act) {
        bool ran = false;
        told.clear();
        // The save prompt before the library is answered "No"; a file dialog
        // opened by a command the library hands on is cancelled.
        const MessageBoxFn core = SetMessageBoxHandler(ShowMessageBox); // the loaders' messages too
        MessageBoxScript boxes = SetMessageBoxScript([this](const MessageBoxCall& call) {
            if (call.text != "Vumo Project file was not saved. Would you like to save changes?")
                told.push_back(call.text);
            return IDNO;
        });
        FileDialogScript script = SetFileDialogScript([](FileDialogCall&) { return false; });
        SetModalHook([&](CDialog& d) {
            auto* lib = dynamic_cast<VmTmpLib*>(&d);
            if (!lib) {
                d.EndDialog(IDCANCEL);
                return;
            }
            ran = true;
            act(*lib);
            if (lib->IsModal() && lib->IsWindowVisible()) {
                ADD_FAILURE() << "the library is still open";
                lib->EndDialog(0);
            }
        });
        EXPECT_TRUE(ClickMenuItem(mw, 0, 3));
        SetModalHook(nullptr);
        SetFileDialogScript(script);
        SetMessageBoxScript(boxes);
        SetMessageBoxHandler(core);
        return ran;
    }

    TempProgramFolder folder;
    std::vector<std::string> told;
};
