// The whole program as a user meets it, on the program's own data files
// (beside this binary): a template clicked in the library until the canvas
// is painted; on that template's canvas one frame of a drag and one step of
// a style slider until the canvas is painted again; save and open of the
// project with a library shape added.

#include "app/ZoreApp.h"
#include "app/dialogs/StyleDlg.h"
#include "app/forms/FcControls.h"
#include "app/templates/VmTmpLib.h"
#include "controls/ControlMessages.h"
#include "platform/core/ProgramFolder.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kTemplate = "Monogram";

void StartQt() {
    static bool done = false;
    if (done) return;
    done = true;
    // A profile of its own, away from the user's.
    const auto home = std::filesystem::temp_directory_path() / "vz-program-bench";
    std::filesystem::create_directories(home);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "program_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    ZoreApp::SetUpProcess();
}

void Mouse(Wnd& w, QEvent::Type type, CPoint pt, Qt::MouseButtons held) {
    const QPointF local(pt.x, pt.y), global(w.widget()->mapToGlobal(QPoint(pt.x, pt.y)));
    QMouseEvent e(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                  Qt::NoModifier);
    QApplication::sendEvent(w.widget(), &e);
}

// The program started; the library that comes up is left without a choice.
class Program : public benchmark::Fixture {
  public:
    void SetUp(const benchmark::State&) override {
        StartQt();
        app = std::make_unique<ZoreApp>();
        SetModalHook([](CDialog& d) { d.EndDialog(0); });
        app->InitInstance(GetModuleFileName());
        PumpMessages();
        SetModalHook(nullptr);
    }
    void TearDown(const benchmark::State&) override {
        app->mwnd.DestroyWindow();
        app->ExitInstance();
        StBase::stlib.Clear();
        app.reset();
    }

  protected:
    MainWnd& main() { return app->mwnd; }
    // "Template Library..." with a click on the template; the seconds from
    // the click to the painted canvas.
    double PickTemplate() {
        double seconds = 0;
        SetModalHook([&](CDialog& d) {
            auto* lib = dynamic_cast<VmTmpLib*>(&d);
            if (!lib) return d.EndDialog(0);
            size_t cell = 0;
            while (cell < lib->view.tmp.entries.size() && lib->view.tmp.entries[cell]->name != kTemplate)
                ++cell;
            const CPoint at = lib->view.CellRect(cell).CenterPoint();
            const auto t0 = Clock::now();
            Mouse(lib->view, QEvent::MouseButtonPress, at, Qt::LeftButton);
            Mouse(lib->view, QEvent::MouseButtonRelease, at, Qt::NoButton);
            PumpMessages();
            main().view.RedrawWindow();
            seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        });
        main().PostMessage(WM_MENU_FILE, 3, 0);
        PumpMessages();
        main().view.RedrawWindow();
        SetModalHook(nullptr);
        return seconds;
    }
    // The canvas point over the middle of the template's big letters.
    CPoint Letters() { return StBase::gscene->objs[3]->GetRect(1).CenterPoint() + main().view.zpos; }

    std::unique_ptr<ZoreApp> app;
};

BENCHMARK_DEFINE_F(Program, TemplateClickToPaintedCanvas)(benchmark::State& state) {
    for (auto _ : state) {
        const double seconds = PickTemplate();
        if (StBase::gscene->name != kTemplate) state.SkipWithError("the template was not applied");
        state.SetIterationTime(seconds);
    }
}

BENCHMARK_DEFINE_F(Program, DragFrame)(benchmark::State& state) {
    PickTemplate();
    const CPoint start = Letters();
    Mouse(main().view, QEvent::MouseButtonPress, start, Qt::LeftButton);
    PumpMessages();
    int step = 0;
    for (auto _ : state) {
        step = step % 50 + 1;
        Mouse(main().view, QEvent::MouseMove, start + CPoint(step, step / 2), Qt::LeftButton);
        PumpMessages();
    }
    Mouse(main().view, QEvent::MouseButtonRelease, start, Qt::NoButton);
    PumpMessages();
}

BENCHMARK_DEFINE_F(Program, StyleSliderStep)(benchmark::State& state) {
    PickTemplate();
    // The letters' drop shadow: its opacity slider dragged a pixel a step.
    const CPoint at = Letters();
    Mouse(main().view, QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(main().view, QEvent::MouseButtonRelease, at, Qt::NoButton);
    main().PostMessage(WM_STYLE_DIALOG, fOutShad, 0);
    PumpMessages();
    auto* d = dynamic_cast<StyleDlg*>(Wnd::GetActiveWindow());
    if (!d || d->cur != &d->outshad) {
        state.SkipWithError("no drop shadow page");
        return;
    }
    Slider2& slider = dynamic_cast<FcSlider&>(*d->outshad.FindCtrl("opacity")).slider;
    const CPoint from(40, 5);
    Mouse(slider, QEvent::MouseButtonPress, from, Qt::LeftButton);
    PumpMessages();
    KxObj* letters = StBase::gscene->objs[3];
    PropValue first = 0, last = 0;
    letters->GetProp("styles.outshad.opacity", first);
    int n = 0;
    for (auto _ : state) {
        ++n;
        Mouse(slider, QEvent::MouseMove, from + CPoint(n % 40 < 20 ? n % 20 : 20 - n % 20, 0),
              Qt::LeftButton);
        PumpMessages();
        main().view.UpdateWindow();
    }
    Mouse(slider, QEvent::MouseButtonRelease, from, Qt::NoButton);
    letters->GetProp("styles.outshad.opacity", last);
    if (n > 1 && first == last) state.SkipWithError("the slider changed nothing");
    d->SendMessage(WM_COMMAND, StyleDlg::IDC_STYLE_CLOSE);
    PumpMessages();
}

// The template's project with a library shape added, saved and opened.
class Project : public Program {
  public:
    void SetUp(const benchmark::State& state) override {
        Program::SetUp(state);
        PickTemplate();
        main().SendMessage(WM_LIB_CLICK, MAKELONG(0, 0));
        PumpMessages();
        path = (std::filesystem::temp_directory_path() / "vz-program-bench.vumo").string();
    }
    void TearDown(const benchmark::State& state) override {
        std::remove(path.c_str());
        Program::TearDown(state);
    }

  protected:
    std::string path;
};

BENCHMARK_DEFINE_F(Project, Save)(benchmark::State& state) {
    for (auto _ : state)
        if (!StBase::gscene->Write(path)) state.SkipWithError("not saved");
}

BENCHMARK_DEFINE_F(Project, Open)(benchmark::State& state) {
    StBase::gscene->Write(path);
    KxScene back;
    for (auto _ : state)
        if (!back.Read(path)) state.SkipWithError("not opened");
}

BENCHMARK_REGISTER_F(Program, TemplateClickToPaintedCanvas)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);
BENCHMARK_REGISTER_F(Program, DragFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(Program, StyleSliderStep)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(Project, Save)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(Project, Open)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
