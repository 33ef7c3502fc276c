// The template library: from the start of the program to the library painted
// with the thumbnails of its first category (the program's own data files,
// beside this binary), and a switch of category in the open library.

#include "BenchProgram.h"
#include "controls/ControlMessages.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

void Setup() { BenchApplication("templates_bench"); }

// Starts the program; act runs inside the library once it is up.
void StartAndRun(const std::function<void(VmTmpLib&)>& act) { RunProgram(act, nullptr); }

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
