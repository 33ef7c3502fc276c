// SImage::Overlay for each composition code next to pixman's matching
// operator on the same 2048 x 2048 images, and the box filter at three radii.
#include "graphics/SImage.h"
#include "platform/core/ImagePrims.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <pixman.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 2048;

// Premultiplied pixels in 32 x 32 tiles that are transparent, opaque or of
// varying alpha, as shapes with soft edges give.
void Pattern(SImage& im, uint32_t seed) {
    im.Create(kSide, kSide, 0, 0);
    std::mt19937 rng(seed);
    std::vector<int> kind((kSide / 32) * (kSide / 32));
    for (int& k : kind) k = static_cast<int>(rng() % 3);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const int k = kind[(y / 32) * (kSide / 32) + x / 32];
            const uint32_t a = k == 0 ? 0 : k == 1 ? 255 : (x * 7 + y * 3 + seed) & 0xFF;
            const uint32_t r = (x + seed) % (a + 1), g = (y * 5) % (a + 1), b = (x ^ y) % (a + 1);
            im.buf[static_cast<size_t>(y) * kSide + x] = a << 24 | r << 16 | g << 8 | b;
        }
}

struct Images {
    SImage top, base, work;
    Images() {
        Pattern(top, 1);
        Pattern(base, 2);
        base.Copy(work);
    }
    void Reset() { std::memcpy(work.buf, base.buf, static_cast<size_t>(kSide) * kSide * 4); }
};

Images& Shared() {
    static Images images;
    return images;
}

pixman_op_t PixmanOp(int code) {
    switch (code) {
    case 0: return PIXMAN_OP_OVER;         // img over this
    case 1: return PIXMAN_OP_OUT_REVERSE;  // this * (1 - alpha img)
    case 2: return PIXMAN_OP_IN_REVERSE;   // this * alpha img
    case 3: return PIXMAN_OP_ATOP;         // img atop this
    case 4: return PIXMAN_OP_ADD;          // saturated sum
    default: return PIXMAN_OP_OVER_REVERSE; // img behind this
    }
}

void Ours(benchmark::State& state) {
    Images& im = Shared();
    const int code = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        im.Reset();
        state.ResumeTiming();
        im.work.Overlay(im.top, {0, 0}, code);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void Pixman(benchmark::State& state) {
    Images& im = Shared();
    const int code = static_cast<int>(state.range(0));
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, im.top.buf, kSide * 4);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, im.work.buf, kSide * 4);
    for (auto _ : state) {
        state.PauseTiming();
        im.Reset();
        state.ResumeTiming();
        pixman_image_composite32(PixmanOp(code), src, nullptr, dst, 0, 0, 0, 0, 0, 0, kSide, kSide);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void Box(benchmark::State& state) {
    const int r = static_cast<int>(state.range(0));
    std::vector<uint8_t> mask(static_cast<size_t>(kSide) * kSide), out(mask.size());
    std::mt19937 rng(3);
    for (auto& b : mask) b = static_cast<uint8_t>(rng());
    const IppiSize roi = {kSide - 2 * r, kSide - 2 * r}, size = {2 * r + 1, 2 * r + 1};
    const size_t at = static_cast<size_t>(r) * kSide + r;
    for (auto _ : state) {
        ippiFilterBox_8u_C1R(mask.data() + at, kSide, out.data() + at, kSide, roi, size, {r, r});
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * roi.width * roi.height);
}

void BoxInPlace(benchmark::State& state) {
    const int r = static_cast<int>(state.range(0));
    std::vector<uint8_t> mask(static_cast<size_t>(kSide) * kSide);
    std::mt19937 rng(3);
    for (auto& b : mask) b = static_cast<uint8_t>(rng());
    const IppiSize roi = {kSide - 2 * r, kSide - 2 * r}, size = {2 * r + 1, 2 * r + 1};
    for (auto _ : state) {
        ippiFilterBox_8u_C1IR(mask.data() + static_cast<size_t>(r) * kSide + r, kSide, roi, size, {r, r});
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * roi.width * roi.height);
}

// Ours and pixman's run next to each other for each code, so that the load of
// the machine at the time weighs on both alike.
const bool kRegistered = [] {
    for (int code = 0; code <= 5; ++code) {
        benchmark::RegisterBenchmark("Overlay/ours", Ours)->Arg(code)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Overlay/pixman", Pixman)->Arg(code)->Unit(benchmark::kMillisecond);
    }
    return true;
}();
BENCHMARK(Box)->Name("FilterBox/radius")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BoxInPlace)->Name("FilterBoxInPlace/radius")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration so the ratios can be printed at the end.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> runs;
    void ReportRuns(const std::vector<Run>& rs) override {
        for (const Run& r : rs) {
            if (r.run_type == Run::RT_Iteration) runs[r.run_name.str()].push_back(r.GetAdjustedCPUTime());
        }
        ConsoleReporter::ReportRuns(rs);
    }
    // The fastest repetition in CPU time: other work on the machine only ever adds time.
    bool Best(const std::string& name, double& out) {
        auto it = runs.find(name);
        if (it == runs.end()) return false;
        out = *std::min_element(it->second.begin(), it->second.end());
        return true;
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Collector rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    std::printf("\nfastest repetitions\ncode  ours/pixman\n");
    double a, b;
    for (int code = 0; code <= 5; ++code)
        if (rep.Best("Overlay/ours/" + std::to_string(code) + "", a) &&
            rep.Best("Overlay/pixman/" + std::to_string(code) + "", b))
            std::printf("%4d  %.2f\n", code, a / b);
    for (const char* name : {"FilterBox/radius", "FilterBoxInPlace/radius"})
        if (rep.Best(std::string(name) + "/1", a) && rep.Best(std::string(name) + "/100", b))
            std::printf("%s r100/r1  %.2f\n", name, b / a);
    benchmark::Shutdown();
    return 0;
}
