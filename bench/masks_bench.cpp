// Painting through coverage masks on 2048 x 2048: gradient fills (linear and
// radial), the colour painter's over, behind and atop modes, emboss shading
// and the box blur at three radii (radius 100 should cost at most 1.5 times
// radius 1).
#include "graphics/GradDef.h"
#include "graphics/GradientFill.h"
#include "graphics/KxAlpha.h"
#include "graphics/SImage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace {

// Side of the mask and of every image; Reset copies exactly kSide * kSide * 4 bytes, so work must
// be this size.
constexpr int kSide = 2048;

// Soft-edged discs on an empty field, as rendered outlines give.
void MaskPattern(KxAlpha& m) {
    m.Init(kSide, kSide);
    // A fixed seed gives the same discs on every run, so timings compare across runs.
    std::mt19937 rng(7);
    for (int k = 0; k < 60; ++k) {
        const float cx = float(rng() % kSide), cy = float(rng() % kSide), r = float(40 + rng() % 300);
        for (int y = std::max(0, int(cy - r - 2)); y < std::min(kSide, int(cy + r + 2)); ++y)
            for (int x = std::max(0, int(cx - r - 2)); x < std::min(kSide, int(cx + r + 2)); ++x) {
                // Edge ramp: d is how far inside the rim the pixel lies, e.g. 0.5 inside gives
                // int(0.5 * 255) = 127, 1 or more gives 255.
                const float d = r - std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
                const int v = d >= 1 ? 255 : d <= 0 ? 0 : int(d * 255);
                uint8_t& b = m.data[size_t(y) * kSide + x];
                // Overlapping discs keep the larger coverage, not the sum, so no value passes 255.
                b = uint8_t(std::max<int>(b, v));
            }
    }
}

// Transparent, opaque and translucent tiles of premultiplied pixels.
void ImagePattern(SImage& im) {
    im.Create(kSide, kSide, 0, 0);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const int kind = ((x / 64) + (y / 64) * 3) % 3;
            const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : 64 + ((x + y) & 127);
            // Each colour channel stays at or below alpha (a = 64 gives 48, 32, 16), so the pixels
            // are valid premultiplied ones.
            im.buf[size_t(y) * kSide + x] = a << 24 | (a * 3 / 4) << 16 | (a / 2) << 8 | (a / 4);
        }
}

// Shared inputs: mask and base are only read; work is the scratch image each benchmark paints
// into.
struct Fixture {
    KxAlpha mask;
    SImage base, work;
    GradDef gd;
    int32_t heights[256];
    Fixture() {
        MaskPattern(mask);
        ImagePattern(base);
        base.Copy(work);
        gd.smooth = 1;
        AddGradientStop(gd, 0.0f, 1.0f, HlsColor{0, 240, 120});
        AddGradientStop(gd, 0.4f, 0.6f, HlsColor{80, 200, 100});
        AddGradientStop(gd, 1.0f, 0.9f, HlsColor{160, 240, 200});
        for (int i = 0; i < 256; ++i) heights[i] = i * 2;
    }
    // Restores work from base so every iteration paints onto the same pixels.
    void Reset() { std::memcpy(work.buf, base.buf, size_t(kSide) * kSide * 4); }
};

Fixture& Shared() {
    // A function-local static builds the patterns once, on the first benchmark's call before its
    // timed loop, and the rest reuse them.
    static Fixture f;
    return f;
}

void BM_GradientFill(benchmark::State& state) {
    Fixture& f = Shared();
    const int radial = int(state.range(0));
    for (auto _ : state) {
        // The 16 MiB copy back is kept out of the measured time.
        state.PauseTiming();
        f.Reset();
        state.ResumeTiming();
        GradientFill(f.work, f.mask, CPoint(0, 0), f.gd, Vec3{100, 200, 0}, Vec3{1900, 1700, 0}, 0.9f, 1, radial);
        benchmark::DoNotOptimize(f.work.buf);
    }
    state.SetLabel(radial ? "radial" : "linear");
}
BENCHMARK(BM_GradientFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PaintColor(benchmark::State& state) {
    Fixture& f = Shared();
    const int mode = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        f.Reset();
        state.ResumeTiming();
        f.mask.PaintColor(CPoint(0, 0), f.work, 0xC0336699, nullptr, mode);
        benchmark::DoNotOptimize(f.work.buf);
    }
    // Modes 1 to 3 are the ones registered below.
    state.SetLabel(mode == 1 ? "over" : mode == 2 ? "behind" : "atop");
}
BENCHMARK(BM_PaintColor)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Emboss(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        f.Reset();
        state.ResumeTiming();
        f.mask.Emboss(f.work, CPoint(0, 0), f.heights, 5.0f, 0.8f);
        benchmark::DoNotOptimize(f.work.buf);
    }
}
BENCHMARK(BM_Emboss)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Blur(benchmark::State& state) {
    Fixture& f = Shared();
    KxAlpha dst;
    for (auto _ : state) {
        // Writes into dst and leaves the mask as it was, so no Reset is needed between iterations.
        f.mask.Blur(dst, float(state.range(0)));
        benchmark::DoNotOptimize(dst.data);
    }
}
BENCHMARK(BM_Blur)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
