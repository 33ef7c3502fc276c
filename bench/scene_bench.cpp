// Render of a 20-shape scene at 1600 x 900: every shape with a gradient fill,
// gloss and reflection, and the same scene with all nine styles on. Cold:
// every cache cleared before the render; cached: the shapes only compose their
// cached images again.

#include "ReferenceScene.h"
#include "graphics/FtLib.h"
#include "graphics/Mat4.h"
#include "graphics/SImage.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 1600, kHeight = 900;

class SceneRender : public benchmark::Fixture {
  public:
    void SetUp(const benchmark::State&) override {
        FtLib::InitLibrary();
        scene = new KxGroup;
        BuildReferenceScene(*scene, {.size = 200, .allStyles = AllStyles()});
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
