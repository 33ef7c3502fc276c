// The template library: from the start of the program to the library painted
// with the thumbnails of its first category (the program's own data files,
// beside this binary), and a switch of category in the open library.

#include "app/ZoreApp.h"
#include "app/templates/VmTmpLib.h"
#include "controls/ControlMessages.h"
#include "platform/core/ProgramFolder.h"
#include "scene/KxStyleLib.h"
#include "scene/StBase.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    // A profile of its own, away from the user's.
    const auto home = std::filesystem::temp_directory_path() / "vz-templates-bench";
    std::filesystem::create_directories(home);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "templates_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

// Starts the program; act runs inside the library once it is up. The
// program is closed again afterwards.
void StartAndRun(const std::function<void(VmTmpLib&)>& act) {
    ZoreApp app;
    SetModalHook([&](CDialog& d) {
        if (auto* lib = dynamic_cast<VmTmpLib*>(&d)) act(*lib);
        d.EndDialog(0);
    });
    app.InitInstance(GetModuleFileName());
    PumpMessages();
    SetModalHook(nullptr);
    app.mwnd.DestroyWindow();
    app.ExitInstance();
    StBase::stlib.Clear();
}

// The library painted whole: background, buttons and the grid.
void PaintAll(VmTmpLib& lib) {
    lib.RedrawWindow();
    lib.view.RedrawWindow();
}

void StartUpToPaintedLibrary(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        double seconds = 0;
        size_t templates = 0;
        StartAndRun([&](VmTmpLib& lib) {
            PaintAll(lib);
            seconds = std::chrono::duration<double>(Clock::now() - t0).count();
            templates = lib.view.tmp.entries.size();
        });
        if (!templates) state.SkipWithError("no templates");
        state.SetIterationTime(seconds);
    }
}

void CategorySwitch(benchmark::State& state) {
    Setup();
    StartAndRun([&](VmTmpLib& lib) {
        PaintAll(lib);
        for (auto _ : state) {
            lib.SendMessage(WM_BUTTON_CLICK, IDC_TMP_CAT1);
            lib.view.UpdateWindow();
        }
    });
}

BENCHMARK(StartUpToPaintedLibrary)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(CategorySwitch)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
