// Cold render of one filled rounded square, turned a little, into an 800 x
// 600 view: at its normal size (400 pixels) and scaled until it is 100 and
// 1000 times the view, the middle of one edge through the view's centre. A
// far object should cost about what the view holds, not what its length
// holds. The counter "covered" is the part of the view the object covers.

#include "graphics/CuShape.h"
#include "graphics/FtLib.h"
#include "graphics/Mat4.h"
#include "graphics/SImage.h"
#include "scene/KxShape.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr float kTurn = 0.05f;

void RenderObject(benchmark::State& state, float size, float x, float y) {
    FtLib::InitLibrary();
    CuShape rr;
    rr.BuildRoundRect(100, 30);
    KxShape shape;
    shape.SetOutline(rr);
    shape.mat = MatScale(size) * MatRotateZ(kTurn) * MatTranslateXY(x, y);
    SImage target;
    target.Create(kWidth, kHeight, 0xFFFFFFFF);
    const Mat4 view = MatIdentity();
    for (auto _ : state) {
        shape.ClearCache();
        shape.Update(view, view, view);
        shape.Render(target, {0, 0});
        benchmark::DoNotOptimize(target.buf);
    }
    const auto end = target.buf + size_t{kWidth} * kHeight;
    state.counters["covered"] =
        double(std::count_if(target.buf, end, [](uint32_t p) { return p != 0xFFFFFFFF; })) /
        (double(kWidth) * kHeight);
}

void BM_NormalSize(benchmark::State& state) {
    RenderObject(state, 400, kWidth / 2.0f, kHeight / 2.0f);
}
BENCHMARK(BM_NormalSize)->Unit(benchmark::kMicrosecond);

// range(0) times the view's width; the middle of its right edge, half its
// size from its centre, lies on the view's centre. At 100 times the outline
// still lies within the engine's range and is rendered whole; at 1000 times it
// is cut down around the view first.
void BM_TimesTheView(benchmark::State& state) {
    const float size = static_cast<float>(state.range(0)) * kWidth;
    RenderObject(state, size, kWidth / 2.0f - 0.5f * size * std::cos(kTurn),
                 kHeight / 2.0f + 0.5f * size * std::sin(kTurn));
}
BENCHMARK(BM_TimesTheView)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
