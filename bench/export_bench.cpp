// Export of a 4000 x 3000 picture to PNG: 20 rounded squares of 600 pixels on
// a fixed white canvas, each with a gradient fill and all the other eight
// styles (gloss, reflection, emboss, drop and inner shadow, outer and inner
// glow, stroke) at their default sizes. Two bands with the progress dialog,
// as the program writes it; and the same bands rendered alone, without a
// file. Peak memory is the process's resident high-water mark during the
// runs, reset before each benchmark. A last run checks that 3 bands give the
// bytes of 1.

#include "app/ExportJob.h"
#include "graphics/CuShape.h"
#include "graphics/FtLib.h"
#include "graphics/Mat4.h"
#include "graphics/SImage.h"
#include "scene/KxScene.h"
#include "scene/KxShape.h"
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
    CuShape rr;
    rr.BuildRoundRect(100, 30);
    for (int i = 0; i < 20; ++i) {
        auto* s = static_cast<KxShape*>(KxGroup::CreateObj(&scene, KXT_SHAPE, 1));
        s->SetOutline(rr);
        const float x = -1550.0f + 775.0f * static_cast<float>(i % 5);
        const float y = -1100.0f + 700.0f * static_cast<float>(i / 5);
        s->mat = MatScale(600) * MatRotateZ(0.05f * static_cast<float>(i)) * MatTranslateXY(x, y);
        s->gradient.fill = 1;
        s->gradient.angle = 0.3f * static_cast<float>(i);
        s->glitter.enable = 1;
        s->reflect.enable = 1;
        s->reflect.size = 0.3f;
        s->emboss.enable = 1;
        s->outshad.enable = 1;
        s->inshad.enable = 1;
        s->outglow.enable = 1;
        s->inglow.enable = 1;
        s->stroke.enable = 1;
    }
}

// Resets the resident high-water mark of the process.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The resident high-water mark in MiB.
double PeakMiB() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmHWM:") {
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
        FtLib::InitLibrary();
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
    for (auto _ : state) {
        ExportJob job(path);
        if (ExportImage(job, &setup.mw) != 0) state.SkipWithError("the export failed");
    }
    state.counters["peak_MiB"] = PeakMiB();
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
        job1.bandpixels = std::numeric_limits<int32_t>::max();
        job3.bandpixels = 4000 * 3000 / 2; // 2 + 1 bands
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
    uint32_t sum = 0;
    for (auto _ : state) {
        ExportJob job("");
        job.rect = setup.scene.GetExportRect(1);
        job.width = job.rect.Width();
        job.height = job.rect.Height();
        SImage img;
        const bool done = RenderBands(job, &setup.scene, BandCount(job), img, [&](SImage& band) {
            sum += band.buf[band.w * band.h / 2];
            return true;
        });
        if (!done) state.SkipWithError("the render failed");
    }
    benchmark::DoNotOptimize(sum);
    state.counters["peak_MiB"] = PeakMiB();
}

// CPU time of the rendering thread alone, then of both threads.
BENCHMARK(ExportPng)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ExportPng)->Name("ExportPng/both_threads")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RenderAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BandsChangeNoByte)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
