// Twenty shapes with a gradient fill, gloss and reflection drawn by their
// style blocks onto a 1600 x 900 target: cold (masks, layers and reflections
// rebuilt) and warm (every cache valid: only the reflections and cached
// images are composed).
#include "graphics/CuShape.h"
#include "graphics/FtLib.h"
#include "graphics/KxAlpha.h"
#include "graphics/SImage.h"
#include "scene/FiGlitter.h"
#include "scene/FiGradient.h"
#include "scene/FiReflect.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kW = 1600, kH = 900, kShapes = 20;

// What a shape keeps between renders, reduced to the blocks' part.
struct Item {
    CuShape outline;
    Mat4 O;
    CRect rshape;
    KxAlpha ai;
    SImage gimg;
    CRect grect;
    FiGradient fill;
    FiGlitter gloss;
    FiReflect reflect;
};

std::vector<std::unique_ptr<Item>> MakeScene() {
    std::vector<std::unique_ptr<Item>> items;
    for (int i = 0; i < kShapes; ++i) {
        auto it = std::make_unique<Item>();
        const float x = 90.0f + float(i % 5) * 330, y = 110.0f + float(i / 5) * 200, side = 150;
        it->O = MatScale(side) * MatTranslateXY(x, y);
        it->fill.fill = 1 + i % 2;
        it->gloss.enable = 1;
        it->reflect.enable = 1;
        items.push_back(std::move(it));
    }
    return items;
}

// Update: outline to image space, block extents.
void Prepare(Item& it) {
    it.outline.BuildRoundRect(0.5f, 0.1f);
    it.outline.Transform(it.O);
    it.outline.GetPixelBounds(0, it.rshape);
    it.fill.Prepare(it.O, 0.5f, 0.5f);
    it.gloss.Prepare(it.O, 0.5f, 0.5f);
    it.reflect.Prepare(it.rshape);
}

// Render with a cold cache: mask, fill, gloss, reflection.
void Build(Item& it, const CRect& view) {
    CRect v = view;
    it.reflect.MapView(v);
    CRect v2 = v;
    v.IntersectRect(v, it.rshape);
    it.grect = v;
    CRect rclip;
    it.fill.Clip(rclip, it.rshape, v2);
    it.ai.Init(rclip.Width(), rclip.Height());
    it.outline.Render(it.ai, rclip.TopLeft());
    it.gimg.Create(it.grect.Width(), it.grect.Height());
    const CPoint off = -it.grect.TopLeft();
    it.fill.Render(it.gimg, it.ai, rclip, off, 1.0f);
    it.gloss.Render(it.gimg, off, 1.0f);
    it.reflect.Render(it.gimg, off, 1.0f);
}

void Compose(const Item& it, SImage& target) {
    it.reflect.Overlay(target, CPoint(0, 0), 0);
    target.Overlay(it.gimg, it.grect.TopLeft(), 0);
}

// Pixels the shapes and reflections changed, reported beside the timings.
double Changed(const SImage& target) {
    int64_t n = 0;
    for (int64_t i = 0; i < int64_t(target.w) * target.h; ++i)
        n += target.buf[i] != 0xFFFFFFFF;
    return double(n);
}

void BM_StyleBlocksCold(benchmark::State& state) {
    FtLib::InitLibrary();
    auto items = MakeScene();
    SImage target;
    target.Create(kW, kH);
    const CRect view(0, 0, kW, kH);
    for (auto _ : state) {
        target.Fill(0xFFFFFFFF);
        for (auto& it : items) {
            Prepare(*it);
            Build(*it, view);
            Compose(*it, target);
        }
        benchmark::DoNotOptimize(target.buf);
    }
    state.counters["changed"] = Changed(target);
}
BENCHMARK(BM_StyleBlocksCold)->Unit(benchmark::kMillisecond);

void BM_StyleBlocksCached(benchmark::State& state) {
    FtLib::InitLibrary();
    auto items = MakeScene();
    SImage target;
    target.Create(kW, kH);
    const CRect view(0, 0, kW, kH);
    for (auto& it : items) {
        Prepare(*it);
        Build(*it, view);
    }
    for (auto _ : state) {
        target.Fill(0xFFFFFFFF);
        for (auto& it : items)
            Compose(*it, target);
        benchmark::DoNotOptimize(target.buf);
    }
    state.counters["changed"] = Changed(target);
}
BENCHMARK(BM_StyleBlocksCached)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
