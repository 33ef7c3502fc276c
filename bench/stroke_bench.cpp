// The stroke band of a line of text (DejaVu Sans, 100 pixels to the em), of
// the coffee cup icon (Font Awesome, 576 pixels wide) and of the globe icon
// (1000 pixels wide: the library's icon at 1000 %), built and rendered into a
// mask as the stroke block does, at the default width and a wide one; the
// globe, and a line of text as the slider benchmark strokes it, also at the
// widths a drag of the stroke's size reaches. The counter "points" is the
// band's size.

#include "graphics/FtLib.h"
#include "graphics/KxAlpha.h"
#include "graphics/KxOutline.h"
#include "graphics/Mat4.h"
#include "platform/core/CPoint.h"
#include "platform/core/CRect.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The unscaled outlines of text's glyphs side by side, as the font holds them.
bool GlyphLine(const char* file, const std::string& text, KxOutline& out) {
    FT_Face face = nullptr;
    if (FT_New_Face(FtLib::library, file, 0, &face)) return false;
    FT_Pos pen = 0;
    for (unsigned char ch : text) {
        // 0xFF stands for the cup, 0xFE for the globe
        const FT_UInt index = ch == 0xFF ? 0xF0F4 : ch == 0xFE ? 0xF0AC : ch;
        if (FT_Load_Char(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING)) continue;
        FT_Outline& g = face->glyph->outline;
        FT_Outline_Translate(&g, pen, 0);
        if (g.n_points > 0) out.Append(g);
        pen += face->glyph->advance.x;
    }
    FT_Done_Face(face);
    return !out.IsEmpty();
}

// size: the stroke's form value; scale: unscaled font units to pixels;
// unitBox: the object's size in pixels.
void StrokeOf(benchmark::State& state, const char* file, const std::string& text, float scale, float size,
              float unitBox) {
    FtLib::InitLibrary();
    KxOutline src;
    if (!GlyphLine(file, text, src)) return state.SkipWithError("no font");
    src.Transform(MatScaleXY(64 * scale, -64 * scale)); // to 26.6 units
    KxOutline band;
    KxAlpha mask;
    for (auto _ : state) {
        band.Stroke(src, unitBox * size / 10);
        CRect box;
        band.GetPixelBounds(0, box);
        mask.Init(box.Width(), box.Height());
        band.Render(mask, box.TopLeft());
        benchmark::DoNotOptimize(mask.data);
    }
    size_t points = 0;
    for (const KxOutline* part = &band; part; part = part->more.get())
        points += size_t(part->n_points);
    state.counters["points"] = double(points);
}

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kAwesome = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";

void BM_Text(benchmark::State& state) {
    // 2048 units to the em; the text's unit box is about as wide as the line.
    StrokeOf(state, kDejaVu, "Vumo Zore Vovazuve", 100.0f / 2048, static_cast<float>(state.range(0)), 1100);
}
BENCHMARK(BM_Text)->Arg(5)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_Cup(benchmark::State& state) {
    // The cup is 1664 units wide.
    StrokeOf(state, kAwesome, "\xFF", 576.0f / 1664, static_cast<float>(state.range(0)), 576);
}
BENCHMARK(BM_Cup)->Arg(5)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_Globe1000(benchmark::State& state) {
    // The globe is 1536 units wide.
    StrokeOf(state, kAwesome, "\xFE", 1000.0f / 1536, static_cast<float>(state.range(0)), 1000);
}
BENCHMARK(BM_Globe1000)->Arg(5)->Arg(30)->Arg(60)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_Line(benchmark::State& state) {
    // "Logo Design", 250 pixels to the em.
    StrokeOf(state, kDejaVu, "Logo Design", 250.0f / 2048, static_cast<float>(state.range(0)), 250);
}
BENCHMARK(BM_Line)->Arg(10)->Arg(30)->Arg(60)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
