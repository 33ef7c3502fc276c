// The document at 1600 x 900: 10 shapes with all nine styles and 2 imported
// bitmaps. Cold: every cache cleared; cached: the blink recompose (only the
// frames' phase changed); drag: the selection moved every frame. The same
// through the canvas window (offscreen): a full repaint, the timer's blink
// repaint and one mouse move of a drag, each ending in pixels on the window.
// Then a 100-object project with the two bitmaps: save, open, and an undo
// snapshot.

#include "app/MainView.h"
#include "controls/Ruler.h"
#include "controls/ViewScroll.h"
#include "graphics/CuShape.h"
#include "graphics/FtLib.h"
#include "graphics/Mat4.h"
#include "graphics/SImage.h"
#include "platform/core/CArchive.h"
#include "scene/KxBitmap.h"
#include "scene/KxScene.h"
#include "scene/FtLib.h"
#include "scene/StBase.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include <cstdio>
#include <string>

namespace {

constexpr int kWidth = 1600, kHeight = 900;

// A 512 x 384 photo-like gradient under key (drawn at 0.7: 358 x 269 pixels), through a bitmap section.
void CacheBitmap(const std::string& key, uint32_t tint) {
    if (StBase::bitman.Find(key)) return;
    SImage img;
    img.Create(512, 384);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            img.buf[y * img.w + x] = 0xFF000000u | (uint32_t(x / 2) << 16) | (uint32_t(y * 255 / 384) << 8) | tint;
    std::vector<uint8_t> bytes;
    CArchive out(bytes);
    out << int32_t(1) << int32_t(1) << int32_t(1) << key;
    img.Write(out);
    out.Close();
    CArchive in(bytes.data(), bytes.size());
    StBase::bitman.Read(in);
}

// n shapes with every style on, the bitmaps first; bitmaps repeat their two keys.
void BuildDocument(KxScene& doc, int shapes, int bitmaps) {
    CacheBitmap("photo-a", 0x40);
    CacheBitmap("photo-b", 0xC0);
    for (int i = 0; i < bitmaps; ++i) {
        auto* b = static_cast<KxBitmap*>(KxGroup::CreateObj(&doc, KXT_BITMAP, 1));
        b->bmid = i % 2 ? "photo-b" : "photo-a";
        b->mat = MatScale(0.7f) * MatTranslateXY(300.0f + 900.0f * float(i % 2), 250);
    }
    CuShape rr;
    rr.BuildRoundRect(100, 30);
    for (int i = 0; i < shapes; ++i) {
        auto* s = static_cast<KxShape*>(KxGroup::CreateObj(&doc, KXT_SHAPE, 1));
        s->SetOutline(rr);
        const float x = 170.0f + 310.0f * float(i % 5), y = 250.0f + 400.0f * float(i / 5 % 2);
        s->mat = MatScale(180) * MatRotateZ(0.05f * float(i)) * MatTranslateXY(x, y);
        s->gradient.fill = 1;
        s->glitter.enable = s->reflect.enable = 1;
        s->emboss.enable = s->outshad.enable = s->inshad.enable = 1;
        s->outglow.enable = s->inglow.enable = s->stroke.enable = 1;
    }
}

class DocumentRender : public benchmark::Fixture {
  public:
    void SetUp(const benchmark::State&) override {
        FtLib::InitLibrary();
        doc = new KxScene;
        BuildDocument(*doc, 10, 2);
        doc->objs.back()->SetSelected(1);
        doc->selected = 1;
        target.Create(kWidth, kHeight, 0xFFFFFFFF);
    }
    void TearDown(const benchmark::State&) override {
        delete doc;
        target.Clear();
    }

  protected:
    void Paint() {
        target.Fill(0xFFFFFFFF);
        doc->Update();
        doc->Render(target, {0, 0}, 1);
        benchmark::DoNotOptimize(target.buf);
    }

    KxScene* doc = nullptr;
    SImage target;
};

BENCHMARK_F(DocumentRender, Cold)(benchmark::State& state) {
    for (auto _ : state) {
        doc->ClearCache();
        Paint();
    }
}

BENCHMARK_F(DocumentRender, CachedBlink)(benchmark::State& state) {
    Paint();
    for (auto _ : state) {
        doc->phase = (doc->phase + 1) % 10;
        Paint();
    }
}

BENCHMARK_F(DocumentRender, Drag)(benchmark::State& state) {
    Paint();
    int step = 0;
    for (auto _ : state) {
        doc->MoveSel(CPoint(++step % 50, 0));
        Paint();
    }
}

// The canvas with its scroll bars and rulers in a window, over the document
// (centred) as StBase::gscene, its last shape selected.
class Canvas : public benchmark::Fixture {
  public:
    void SetUp(const benchmark::State&) override {
        static int argc = 1;
        static char name[] = "document_bench";
        static char* argv[] = {name, nullptr};
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication* app = new QApplication(argc, argv);
        (void)app;
        FtLib::InitLibrary();
        FtLib::AddFont(nullptr, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", false, -1);
        StBase::gscene = new KxScene;
        BuildDocument(*StBase::gscene, 10, 2);
        // The canvas puts the scene's origin in its middle.
        for (KxObj* o : StBase::gscene->objs) o->mat = o->mat * MatTranslateXY(-kWidth / 2.0f, -kHeight / 2.0f);
        StBase::gscene->objs.back()->SetSelected(1);
        StBase::gscene->selected = 1;
        host.CreateEx(0, "", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth + 20, kHeight + 20), nullptr, 0);
        hscr.Create(&host, CRect(20, kHeight + 20, kWidth, kHeight + 40), 1285, 0);
        vscr.Create(&host, CRect(kWidth + 20, 20, kWidth + 40, kHeight), 1286, 1);
        hrul.Create(&host, CRect(20, 0, kWidth + 20, 20), 1289, 0);
        vrul.Create(&host, CRect(0, 0, 20, kHeight + 20), 1290, 1);
        view.hscr = &hscr;
        view.vscr = &vscr;
        view.hrul = &hrul;
        view.vrul = &vrul;
        view.Create(&host, CRect(20, 20, kWidth + 20, kHeight + 20), 1009);
        hscr.SetOwner(&view);
        vscr.SetOwner(&view);
        view.Reset(1);
    }
    void TearDown(const benchmark::State&) override {
        host.DestroyWindow();
        delete StBase::gscene;
        StBase::gscene = nullptr;
        FtLib::FreeFt();
    }

  protected:
    void Mouse(QEvent::Type type, CPoint pt, Qt::MouseButtons held) {
        const QPointF local(pt.x, pt.y), global(view.widget()->mapToGlobal(QPoint(pt.x, pt.y)));
        QMouseEvent e(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
        QApplication::sendEvent(view.widget(), &e);
    }

    Wnd host;
    ViewScroll hscr, vscr;
    Ruler hrul, vrul;
    MainView view;
};

BENCHMARK_F(Canvas, FullRepaint)(benchmark::State& state) {
    for (auto _ : state) {
        StBase::gscene->ClearCache();
        view.RedrawWindow();
    }
}

BENCHMARK_F(Canvas, BlinkRepaint)(benchmark::State& state) {
    for (auto _ : state) view.SendMessage(WM_TIMER, MainView::kTimer);
}

BENCHMARK_F(Canvas, DragFrame)(benchmark::State& state) {
    // Pressed on the selected shape, then one move per frame.
    const CPoint start = StBase::gscene->objs.back()->GetRect(1).CenterPoint() + view.zpos;
    Mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        step = step % 50 + 1;
        Mouse(QEvent::MouseMove, start + CPoint(step, step / 2), Qt::LeftButton);
    }
    Mouse(QEvent::MouseButtonRelease, start, Qt::NoButton);
}

class Project : public benchmark::Fixture {
  public:
    void SetUp(const benchmark::State&) override {
        FtLib::InitLibrary();
        doc = new KxScene;
        BuildDocument(*doc, 98, 2);
        path = std::string(P_tmpdir) + "/vz-document-bench.vumo";
    }
    void TearDown(const benchmark::State&) override {
        delete doc;
        std::remove(path.c_str());
    }

  protected:
    KxScene* doc = nullptr;
    std::string path;
};

BENCHMARK_F(Project, Save)(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(doc->Write(path));
}

BENCHMARK_F(Project, Open)(benchmark::State& state) {
    doc->Write(path);
    KxScene back;
    for (auto _ : state)
        benchmark::DoNotOptimize(back.Read(path));
}

BENCHMARK_F(Project, PushUndo)(benchmark::State& state) {
    int step = 0;
    for (auto _ : state) {
        doc->objs.back()->mat.m[12] = float(++step); // a change, so each call stores
        benchmark::DoNotOptimize(doc->PushUndo());
        if (doc->undoes.size() > 50) doc->ClearUndo();
    }
}

} // namespace

BENCHMARK_MAIN();
