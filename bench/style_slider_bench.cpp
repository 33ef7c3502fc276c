// A drag on a slider of the layer-style dialog in the running program, one
// step per iteration: the mouse move on the slider, the page's write into the
// document and the repaint of the 1600 x 900 canvas that the main window does
// when it hears of the change. The documents: the reference scene with all
// nine styles and its two texts, centred on the canvas, one square selected;
// a stroked line of text 250 pixels high; the stroked globe icon at 1000 %.
// Steps go back and forth over the slider so that every step changes the
// value, as many in every run (there and back on the usual layout), so that
// runs draw the same widths.

#include "BenchProgram.h"
#include "ReferenceScene.h"
#include "app/dialogs/StyleDlg.h"
#include "app/forms/FcControls.h"
#include "controls/ControlMessages.h"
#include "scene/FtLib.h"
#include "scene/KxScene.h"
#include "scene/KxText.h"

#include <benchmark/benchmark.h>

#include <QMouseEvent>

#include <functional>
#include <string>

namespace {

constexpr int kWidth = 1600, kHeight = 900;
constexpr int kSteps = 250;

void Mouse(QWidget* w, QEvent::Type type, QPoint at) {
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Grows the main window until its canvas is kWidth x kHeight.
void SizeCanvas(MainWnd& mw) {
    CRect v, r;
    mw.view.GetClientRect(&v);
    mw.GetWindowRect(&r);
    mw.MoveWindow(r.left, r.top, r.Width() + kWidth - v.Width(), r.Height() + kHeight - v.Height(), TRUE);
}

// Fills the empty document with its objects, one of them selected, at its
// zoom in percent.
using Document = std::function<int(KxScene&)>;

int ReferenceDocument(KxScene& doc) {
    // The canvas puts the scene's origin in its middle.
    BuildReferenceScene(doc, {.size = 160, .texts = true, .dx = -kWidth / 2.0f, .dy = -kHeight / 2.0f});
    doc.objs[6]->SetSelected(1);
    doc.selected = 1;
    return 100;
}

int TextLineDocument(KxScene& doc) {
    auto* t = static_cast<KxText*>(KxGroup::CreateObj(&doc, KXT_TEXT, 1));
    t->text = "Logo Design";
    t->mat = MatScale(250);
    t->stroke.enable = 1;
    t->SetSelected(1);
    doc.selected = 1;
    return 100;
}

int GlobeDocument(KxScene& doc) {
    auto* s = static_cast<KxShape*>(KxGroup::CreateObj(&doc, KXT_SHAPE, 1));
    s->SetSelected(1);
    for (int cat = 0; cat < 2; ++cat)
        for (int i = 0; i < FtLib::prlibd.nols[cat] && s->name != "ICO1-18"; ++i)
            s->SetLibShape(cat, i);
    s->mat = MatScale(100); // as the objects library adds it
    s->stroke.enable = 1;
    doc.selected = 1;
    return s->name == "ICO1-18" ? 1000 : 0;
}

// Drags the slider of the row with this key on this page, one step per
// iteration.
void Drag(benchmark::State& state, int page, const char* row, const Document& document = ReferenceDocument) {
    BenchApplication("style_slider_bench");
    RunProgram(nullptr, [&](ZoreApp& app) {
        MainWnd& mw = app.mwnd;
        SizeCanvas(mw);
        CRect v;
        mw.view.GetClientRect(&v);
        if (v.Width() != kWidth || v.Height() != kHeight) return state.SkipWithError("canvas size");
        KxScene& doc = *StBase::gscene;
        const int zoom = document(doc);
        if (zoom <= 0) return state.SkipWithError("no such object");
        mw.SendMessage(WM_SCENE_CHANGED, 1);
        mw.ScaleClick(zoom);
        mw.SendMessage(WM_STYLE_DIALOG, static_cast<WPARAM>(page));
        PumpMessages();
        auto* dlg = dynamic_cast<StyleDlg*>(Wnd::GetActiveWindow());
        auto* slider = dlg && dlg->cur ? dynamic_cast<FcSlider*>(dlg->cur->FindCtrl(row)) : nullptr;
        if (!slider) return state.SkipWithError("no slider");
        // Every change the page reports reaches the canvas as a repaint.
        int repaints = 0;
        SetPostRecorder([&](const MSG& m) { repaints += m.message == WM_SCENE_CHANGED && m.hwnd == &mw; });
        QWidget* w = slider->slider.widget();
        const int y = w->height() - 3, left = 5, right = w->width() - 6;
        Mouse(w, QEvent::MouseButtonPress, QPoint(left, y));
        int x = left, dir = 1;
        for (auto _ : state) {
            x += dir;
            if (x >= right || x <= left) dir = -dir;
            Mouse(w, QEvent::MouseMove, QPoint(x, y));
            PumpMessages();
        }
        Mouse(w, QEvent::MouseButtonRelease, QPoint(x, y));
        PumpMessages();
        SetPostRecorder(nullptr);
        PropValue stored = -1;
        doc.GetProp(slider->key, stored);
        if (stored != slider->GetValue()) state.SkipWithError("the value did not reach the document");
        state.counters["repaints"] = repaints;
        dlg->SendMessage(WM_COMMAND, StyleDlg::IDC_STYLE_CLOSE);
        PumpMessages();
    });
}

void ShadowSize(benchmark::State& state) { Drag(state, fOutShad, "size"); }
void StrokeWidth(benchmark::State& state) { Drag(state, fStroke, "size"); }
void StrokeWidthTextLine(benchmark::State& state) { Drag(state, fStroke, "size", TextLineDocument); }
void StrokeWidthGlobe1000(benchmark::State& state) { Drag(state, fStroke, "size", GlobeDocument); }

BENCHMARK(ShadowSize)->Iterations(kSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(StrokeWidth)->Iterations(kSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(StrokeWidthTextLine)->Iterations(kSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(StrokeWidthGlobe1000)->Iterations(kSteps)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
