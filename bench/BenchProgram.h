#pragma once

// The program itself for the benchmarks of its windows: started from the
// data files beside the benchmark binary, with a profile of its own, on the
// offscreen platform unless another one is set.

#include "app/ZoreApp.h"
#include "app/templates/VmTmpLib.h"
#include "platform/core/ProgramFolder.h"
#include "scene/KxStyleLib.h"
#include "scene/StBase.h"

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

// The application object, made once per process.
inline void BenchApplication(const char* name) {
    static bool done = false;
    if (done) return;
    done = true;
    // A profile of its own, away from the user's.
    const auto home = std::filesystem::temp_directory_path() / (std::string("vz-") + name);
    std::filesystem::create_directories(home);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

// Starts the program; inLibrary runs inside the template library shown at
// start-up (may be empty), which is then closed; then started runs with the
// program up (may be empty). The program is closed again afterwards.
inline void RunProgram(const std::function<void(VmTmpLib&)>& inLibrary,
                       const std::function<void(ZoreApp&)>& started) {
    ZoreApp app;
    SetModalHook([&](CDialog& d) {
        if (auto* lib = dynamic_cast<VmTmpLib*>(&d); lib && inLibrary) inLibrary(*lib);
        d.EndDialog(0);
    });
    app.InitInstance(GetModuleFileName());
    PumpMessages();
    SetModalHook(nullptr);
    if (started) started(app);
    app.mwnd.DestroyWindow();
    app.ExitInstance();
    StBase::stlib.Clear();
}
