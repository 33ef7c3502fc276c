// Render of a 20-shape scene at 1600 x 900: every shape with a gradient fill,
// gloss and reflection, and the same scene with all nine styles on. Cold:
// every cache cleared before the render; cached: the shapes only compose their
// cached images again.

#include "graphics/CuShape.h"
#include "graphics/FtLib.h"
#include "graphics/Mat4.h"
#include "graphics/SImage.h"
#include "scene/KxGroup.h"
#include "scene/KxShape.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 1600, kHeight = 900;

// 5 x 4 rounded squares of 200 pixels, each with a linear gradient fill
// (black to white at an angle), gloss and a reflection; with allStyles also
// emboss, drop and inner shadow, outer and inner glow and a stroke, at their
// default sizes.
void BuildScene(KxGroup& scene, bool allStyles) {
    CuShape rr;
    rr.BuildRoundRect(100, 30);
    for (int i = 0; i < 20; ++i) {
        auto* s = static_cast<KxShape*>(KxGroup::CreateObj(&scene, KXT_SHAPE, 1));
        s->SetOutline(rr);
        const float x = 170.0f + 310.0f * static_cast<float>(i % 5);
        const float y = 130.0f + 220.0f * static_cast<float>(i / 5);
        s->mat = MatScale(200) * MatRotateZ(0.05f * static_cast<float>(i)) * MatTranslateXY(x, y);
        s->gradient.fill = 1;
        s->gradient.angle = 0.3f * static_cast<float>(i);
        s->glitter.enable = 1;
        s->reflect.enable = 1;
        s->reflect.size = 0.3f;
        if (!allStyles) continue;
        s->emboss.enable = 1;
        s->outshad.enable = 1;
        s->inshad.enable = 1;
        s->outglow.enable = 1;
        s->inglow.enable = 1;
        s->stroke.enable = 1;
    }
}

class SceneRender : public benchmark::Fixture {
  public:
    void SetUp(const benchmark::State&) override {
        FtLib::InitLibrary();
        scene = new KxGroup;
        BuildScene(*scene, AllStyles());
        target.Create(kWidth, kHeight, 0xFFFFFFFF);
    }
    void TearDown(const benchmark::State&) override {
        delete scene;
        target.Clear();
    }

  protected:
    virtual bool AllStyles() const { return false; }
    void RenderOnce() {
        const Mat4 view = MatIdentity();
        target.Fill(0xFFFFFFFF);
        scene->Update(view, view, view);
        scene->Render(target, {0, 0});
    }

    KxGroup* scene = nullptr;
    SImage target;
};

BENCHMARK_F(SceneRender, Cold)(benchmark::State& state) {
    for (auto _ : state) {
        scene->ClearCache();
        RenderOnce();
        benchmark::DoNotOptimize(target.buf);
    }
}

BENCHMARK_F(SceneRender, Cached)(benchmark::State& state) {
    RenderOnce();
    for (auto _ : state) {
        RenderOnce();
        benchmark::DoNotOptimize(target.buf);
    }
}

class SceneRenderAllStyles : public SceneRender {
  protected:
    bool AllStyles() const override { return true; }
};

BENCHMARK_F(SceneRenderAllStyles, Cold)(benchmark::State& state) {
    for (auto _ : state) {
        scene->ClearCache();
        RenderOnce();
        benchmark::DoNotOptimize(target.buf);
    }
}

BENCHMARK_F(SceneRenderAllStyles, Cached)(benchmark::State& state) {
    RenderOnce();
    for (auto _ : state) {
        RenderOnce();
        benchmark::DoNotOptimize(target.buf);
    }
}

} // namespace

BENCHMARK_MAIN();
