// Draws the shipped content to look at: every template on its canvas, every
// style on a sample, on a word over white and on a word over a dark ground,
// the thumbnails of the shapes and icons library and a line of every library
// font. It runs on the program folder the build wrote and writes PPM
// pictures (t*.ppm, s*.ppm, i*.ppm, f*.ppm) into an existing folder, to be
// joined with any image tool. Not part of the build's data.
//   contactsheet <program folder> <styles.txt> <out folder>

#include "StyleSource.h"

#include "graphics/CuShape.h"
#include "graphics/Mat4.h"
#include "scene/FtLib.h"
#include "scene/KxText.h"
#include "scene/StBase.h"
#include "scene/TemplateFile.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kDark = 0x1C2230;

// A premultiplied pixel laid on an opaque ground, as 0xRRGGBB.
uint32_t OnGround(uint32_t p, uint32_t ground) {
    const uint32_t keep = 255 - (p >> 24);
    uint32_t c = 0;
    for (int shift : {16, 8, 0})
        c |= std::min(255u, (p >> shift & 255) + ((ground >> shift & 255) * keep + 127) / 255) << shift;
    return c;
}

bool WritePpm(const std::string& path, const SImage& img, uint32_t ground) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", img.w, img.h);
    for (int32_t y = 0; y < img.h; ++y)
        for (int32_t x = 0; x < img.w; ++x) {
            const uint32_t c = OnGround(*img.PixelPtr(x, y), ground);
            const unsigned char rgb[3] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
            std::fwrite(rgb, 1, 3, f);
        }
    return std::fclose(f) == 0;
}

std::string Numbered(const std::string& folder, char kind, int n) {
    char name[32];
    std::snprintf(name, sizeof name, "/%c%02d.ppm", kind, n);
    return folder + name;
}

uint32_t Rgb(const HlsColor& c) {
    const RgbColor rgb = HlsToRgb(c);
    return uint32_t(rgb.r * 255 + 0.5f) << 16 | uint32_t(rgb.g * 255 + 0.5f) << 8 | uint32_t(rgb.b * 255 + 0.5f);
}

void Draw(KxShape& s, SImage& img) {
    const Mat4 id = MatIdentity();
    s.Update(id, id, id);
    s.Render(img, CPoint(0, 0));
}

bool Templates(const std::string& dir, const std::string& out) {
    TemplateFile file;
    if (file.Load(dir + "/tmpf/free.dat") != 1) return false;
    const Mat4 id = MatIdentity();
    int n = 0;
    for (const auto& s : file.entries) {
        s->Update(id, id, id);
        const CRect canvas = s->GetCanvasRect(1);
        SImage img;
        if (!img.Create(canvas.Width(), canvas.Height())) return false;
        s->Render(img, CPoint(-canvas.left, -canvas.top));
        if (!WritePpm(Numbered(out, 't', n++), img, Rgb(s->bkcolor))) return false;
    }
    return true;
}

// Per style: the sample shape over white, "Logo" over white, "Logo" over
// the dark ground.
bool Styles(const std::string& source, const std::string& out) {
    CuShape outline;
    outline.BuildRoundRect(1000, 600);
    int n = 0;
    bool ok = true;
    for (const StyleDef& def : ReadStyleFile(source)) {
        SImage sheet;
        ok = ok && sheet.Create(720, 180);
        KxShape sample;
        sample.SetOutline(outline);
        ApplyStyle(sample, def);
        sample.mat = MatScale(130) * MatTranslateXY(90, 90);
        if (ok) Draw(sample, sheet);
        for (uint32_t ground : {kWhite, kDark}) {
            KxText word;
            word.text = "Logo";
            word.font = "League Spartan Bold";
            word.SetCaretEnd();
            ApplyStyle(word, def);
            word.mat = MatScale(100) * MatTranslateXY(125, 90);
            SImage part;
            ok = ok && part.Create(250, 180);
            if (!ok) break;
            Draw(word, part);
            const int32_t left = ground == kWhite ? 190 : 455;
            for (int32_t y = 0; y < part.h; ++y)
                for (int32_t x = 0; x < part.w; ++x)
                    *sheet.PixelPtr(left + x, y) = 0xFF000000 | OnGround(*part.PixelPtr(x, y), ground);
        }
        ok = ok && WritePpm(Numbered(out, 's', n++), sheet, kWhite);
    }
    outline.Reset();
    return ok;
}

// Each category's thumbnails in rows of 20, framed in grey.
bool Thumbnails(const std::string& out) {
    constexpr int kCols = 20, kSize = FtLib::kThumbSize, kCell = kSize + 4;
    for (int cat = 0; cat < FtLib::prlibd.ncats; ++cat) {
        const int count = FtLib::prlibd.nols[cat];
        SImage img;
        if (!img.Create(kCols * kCell, std::max(1, (count + kCols - 1) / kCols) * kCell, 0xFFFFFFFF)) return false;
        for (int i = 0; i < count; ++i) {
            const uint8_t* thumb = FtLib::prlibd.thumbs[cat].data() + size_t(i) * kSize * kSize;
            const int x0 = i % kCols * kCell + 2, y0 = i / kCols * kCell + 2;
            for (int y = -1; y <= kSize; ++y)
                for (int x = -1; x <= kSize; ++x) {
                    const bool frame = x < 0 || y < 0 || x == kSize || y == kSize;
                    const uint32_t g = frame ? 200 : 255 - thumb[y * kSize + x];
                    *img.PixelPtr(x0 + x, y0 + y) = 0xFF000000 | g << 16 | g << 8 | g;
                }
        }
        if (!WritePpm(Numbered(out, 'i', cat), img, kWhite)) return false;
    }
    return true;
}

bool Fonts(const std::string& out) {
    for (int i = 0; i < FtLib::GetNumFonts(); ++i) {
        SImage img;
        if (!img.Create(1100, 64)) return false;
        KxText line;
        line.font = FtLib::GetFontName(i);
        line.text = line.font + "  Quiz Logo \xC9\xDF\x80 & 2026"; // E acute, sharp s, euro
        line.SetCaretEnd();
        line.mat = MatScale(40) * MatTranslateXY(550, 32);
        Draw(line, img);
        if (!WritePpm(Numbered(out, 'f', i), img, kWhite)) return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: contactsheet <program folder> <styles.txt> <out folder>\n");
        return 2;
    }
    const std::string dir = argv[1], out = argv[3];
    StBase::exe_path = dir;
    FtLib::InitFt(dir);
    const bool ok = Templates(dir, out) && Styles(argv[2], out) && Thumbnails(out) && Fonts(out);
    FtLib::FreeFt();
    if (!ok) std::fprintf(stderr, "contactsheet: could not draw or write into %s\n", out.c_str());
    return ok ? 0 : 1;
}
