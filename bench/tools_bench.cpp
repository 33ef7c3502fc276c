// The library tool windows of the running program, where a maximised main
// window on a 1600 x 1000 screen puts them: a new objects library made and
// painted (its chooser, grid, scroll bar and frame); a wheel notch over its
// grid scrolling through every category, the next category chosen with the
// chooser's arrow at the end of each; and a new styles library painted with
// all its samples rendered.

#include "BenchProgram.h"
#include "app/tools/ToolObjects.h"
#include "app/tools/ToolStyles.h"
#include "scene/FtLib.h"

#include <benchmark/benchmark.h>

#include <QMouseEvent>
#include <QWheelEvent>

#include <chrono>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

const CRect kObjects(25, 65, 315, 945), kStyles(1375, 65, 1575, 945);

// Paints the window and its children that wait for it.
void PaintAll(Wnd& w) {
    w.UpdateWindow();
    for (Wnd* c : w.children()) PaintAll(*c);
}

// The time to make a tool window of type T at rect and paint it whole, per
// iteration.
template <class T> void FirstPaint(benchmark::State& state, const CRect& rect, const char* name) {
    BenchApplication(name);
    RunProgram(nullptr, [&](ZoreApp& app) {
        for (auto _ : state) {
            T tool;
            const auto t0 = Clock::now();
            tool.Create(&app.mwnd, rect);
            PaintAll(tool);
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
            tool.DestroyWindow();
        }
    });
}

void ObjectsFirstPaint(benchmark::State& state) { FirstPaint<ToolObjects>(state, kObjects, "tools_bench"); }
void StylesFirstPaint(benchmark::State& state) { FirstPaint<ToolStyles>(state, kStyles, "tools_bench"); }

void Click(Wnd& w) {
    QWidget* q = w.widget();
    const QPoint at(q->width() / 2, q->height() / 2);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, QPointF(at), QPointF(q->mapToGlobal(at)), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(q, &e);
    }
}

void WheelDown(Wnd& w) {
    QWidget* q = w.widget();
    const QPointF at(q->width() / 2.0, q->height() / 2.0);
    QWheelEvent e(at, q->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(q, &e);
}

// One step per iteration: a wheel notch down over the grid, or, at the
// bottom of a category, the chooser's arrow to the next one.
void ObjectsScrollStep(benchmark::State& state) {
    BenchApplication("tools_bench");
    RunProgram(nullptr, [&](ZoreApp& app) {
        ToolObjects tool;
        tool.Create(&app.mwnd, kObjects);
        PaintAll(tool);
        int wheels = 0, switches = 0;
        for (auto _ : state) {
            const int was = tool.scroll.pos;
            WheelDown(tool.libctrl);
            PumpMessages();
            if (tool.scroll.pos != was) {
                ++wheels;
                continue;
            }
            // At the bottom: the next category (after the last, the first).
            const int cat = tool.libctrl.category;
            Click(tool.combo.btn2);
            PumpMessages();
            if (tool.libctrl.category == cat) return state.SkipWithError("no next category");
            ++switches;
        }
        state.counters["wheel_steps"] = wheels;
        state.counters["category_switches"] = switches;
        if (wheels == 0) state.SkipWithError("no category scrolled");
        state.counters["categories"] = FtLib::prlibd.ncats;
        tool.DestroyWindow();
    });
}

BENCHMARK(ObjectsFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(ObjectsScrollStep)->Unit(benchmark::kMillisecond);
BENCHMARK(StylesFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

BENCHMARK_MAIN();
