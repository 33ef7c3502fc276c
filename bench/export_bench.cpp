// Export of a 4000 x 3000 picture to PNG: the reference scene with all nine
// styles and its two texts (in the shipped font library's first face), laid
// out 2.5 times its size on a fixed white canvas. In bands with the progress
// dialog, as the program writes it; and the same bands rendered alone,
// without a file. Peak memory is the process's resident high-water mark
// during the runs, reset before each benchmark, and what the exports added to
// the resident memory before them (the font library and the program). A last
// run checks that 3 bands give the bytes of 1.

#include "ReferenceScene.h"
#include "app/ExportJob.h"
#include "graphics/SImage.h"
#include "platform/core/ProgramFolder.h"
#include "scene/FtLib.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <filesystem>
#include <string>

namespace {

void BuildScene(KxScene& scene) {
    scene.fixed = 1;
    scene.width = 4000;
    scene.height = 3000;
    // The 4000 x 2250 layout in the middle of the canvas, centred on 0,0.
    BuildReferenceScene(scene, {.size = 200, .texts = true, .dx = -2000, .dy = -1125, .scale = 2.5f});
}

// Resets the resident high-water mark of the process.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A field of the process's status in MiB: "VmHWM:" the resident high-water
// mark, "VmRSS:" the resident memory now.
double StatusMiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == field) {
            double kib = 0;
            status >> kib;
            return kib / 1024;
        }
    return 0;
}

// The application, the document and a main window for the benchmarks.
struct ExportSetup {
    KxScene scene;
    Wnd mw;
    ExportSetup() {
        static int argc = 1;
        static char name[] = "export_bench";
        static char* argv[] = {name, nullptr};
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static QApplication* app = new QApplication(argc, argv);
        (void)app;
        // The fonts as the program loads them, from the data files beside the binary.
        if (FtLib::n_fonts == 0) FtLib::InitFt(ProgramFolder());
        BuildScene(scene);
        StBase::gscene = &scene;
        mw.Create("", "main", WS_OVERLAPPED, CRect(0, 0, 200, 100), nullptr, 0);
    }
    ~ExportSetup() {
        mw.DestroyWindow();
        StBase::gscene = nullptr;
    }
};

void ExportPng(benchmark::State& state) {
    ExportSetup setup;
    const std::string path = (std::filesystem::temp_directory_path() / "vz-export-bench.png").string();
    ResetPeak();
    const double before = StatusMiB("VmRSS:");
    for (auto _ : state) {
        ExportJob job(path);
        if (ExportImage(job, &setup.mw) != 0) state.SkipWithError("the export failed");
    }
    state.counters["peak_MiB"] = StatusMiB("VmHWM:");
    state.counters["added_MiB"] = StatusMiB("VmHWM:") - before;
    std::error_code ec;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path, ec));
    std::filesystem::remove(path, ec);
}

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// The guard: the PNG of a 3-band export is the 1-band one, byte for byte.
void BandsChangeNoByte(benchmark::State& state) {
    ExportSetup setup;
    const auto dir = std::filesystem::temp_directory_path();
    const std::string one = (dir / "vz-export-one.png").string(), three = (dir / "vz-export-three.png").string();
    for (auto _ : state) {
        ExportJob job1(one), job3(three);
        job1.bandpixels = job1.keptbandpixels = std::numeric_limits<int32_t>::max();
        job3.bandpixels = job3.keptbandpixels = 4000 * 3000 / 2; // 2 + 1 bands
        if (ExportImage(job1, &setup.mw) != 0 || ExportImage(job3, &setup.mw) != 0)
            state.SkipWithError("the export failed");
        else if (ReadFile(one) != ReadFile(three))
            state.SkipWithError("3 bands differ from 1");
    }
    std::error_code ec;
    std::filesystem::remove(one, ec);
    std::filesystem::remove(three, ec);
}

// The bands of the PNG export rendered and dropped.
void RenderAlone(benchmark::State& state) {
    ExportSetup setup;
    ResetPeak();
    const double before = StatusMiB("VmRSS:");
    uint32_t sum = 0;
    for (auto _ : state) {
        ExportJob job("");
        job.rect = setup.scene.GetExportRect(1);
        job.width = job.rect.Width();
        job.height = job.rect.Height();
        SImage img;
        const bool done = RenderBands(job, &setup.scene, img, [&](SImage& band) {
            sum += band.buf[band.w * band.h / 2];
            return true;
        });
        if (!done) state.SkipWithError("the render failed");
    }
    benchmark::DoNotOptimize(sum);
    state.counters["peak_MiB"] = StatusMiB("VmHWM:");
    state.counters["added_MiB"] = StatusMiB("VmHWM:") - before;
}

// CPU time of the rendering thread alone, then of both threads.
BENCHMARK(ExportPng)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ExportPng)->Name("ExportPng/both_threads")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RenderAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BandsChangeNoByte)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
