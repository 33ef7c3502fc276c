// Objects at the ends of what a user can give them: sizes down to what
// repeated Scale commits leave (1 % of 1 % ... down to nothing), zero-area
// shapes, empty texts and texts of spaces, every effect slider at its ends,
// and the zoom at both ends. Each lays out and draws without a report.

#include "DejaVuSansTest.h"
#include "scene/FtLib.h"
#include "scene/KxText.h"
#include "support/ReportRecorder.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// A form slider: its key and its two ends.
struct Slider {
    const char* key;
    int lo, hi;
};

constexpr Slider kSliders[] = {
    {"styles.outshad.opacity", 0, 100}, {"styles.outshad.size", 0, 100},   {"styles.outshad.spread", 0, 100},
    {"styles.outshad.distance", 0, 100}, {"styles.outshad.angle", 0, 360}, {"styles.outglow.opacity", 0, 100},
    {"styles.outglow.size", 0, 100},    {"styles.outglow.spread", 0, 100}, {"styles.inshad.opacity", 0, 100},
    {"styles.inshad.size", 0, 100},     {"styles.inshad.choke", 0, 100},   {"styles.inshad.distance", 0, 100},
    {"styles.inshad.angle", 0, 360},    {"styles.inglow.opacity", 0, 100}, {"styles.inglow.size", 0, 100},
    {"styles.inglow.choke", 0, 100},    {"styles.emboss.depth", 0, 150},   {"styles.emboss.size", 1, 10},
    {"styles.emboss.soften", 1, 10},    {"styles.emboss.angle", 0, 360},   {"styles.reflect.opacity", 0, 100},
    {"styles.reflect.pos", -100, 100},  {"styles.reflect.size", 0, 100},   {"styles.general.opacity", 0, 100},
    {"styles.general.embolden", -100, 100}, {"styles.glitter.opacity", 0, 100},
    {"styles.glitter.rotate", -180, 180}, {"styles.glitter.grad", 0, 100}, {"styles.glitter.grada", 0, 360},
    {"styles.gradient.opacity", 0, 100}, {"styles.gradient.angle", 0, 360}, {"styles.gradient.scale", 50, 150},
    {"styles.gradient.horg", -100, 100}, {"styles.gradient.vorg", -100, 100},
    {"styles.stroke.opacity", 0, 100},  {"styles.stroke.size", 1, 100},   {"styles.stroke.gangle", 0, 360},
    {"styles.stroke.gscale", 50, 150},
};

constexpr const char* kEnables[] = {"styles.outshad.enable", "styles.outglow.enable", "styles.inshad.enable",
                                    "styles.inglow.enable",  "styles.emboss.enable",  "styles.reflect.enable",
                                    "styles.glitter.enable", "styles.stroke.enable"};

// The effect settings tried: none, every effect on with its sliders at one
// end, and the stroke alone in each of its styles.
struct Dress {
    const char* name;
    bool all;
    int end; // 0 low ends, 1 high ends
    int strokeStyle;
};

constexpr Dress kDresses[] = {
    {"no effect", false, 0, -1},
    {"every effect at its low ends", true, 0, 0},
    {"every effect at its high ends", true, 1, 0},
    {"centred stroke at its high end", false, 1, 0},
    {"outside stroke at its high end", false, 1, 1},
    {"inside stroke at its high end", false, 1, 2},
    {"inside stroke at its low end", false, 0, 2},
};

void Put(KxShape& s, const Dress& d) {
    s.selected = 1;
    if (d.all)
        for (const char* key : kEnables) s.SetProp(key, 1);
    if (d.strokeStyle >= 0) {
        s.SetProp("styles.stroke.enable", 1);
        s.SetProp("styles.stroke.style", d.strokeStyle);
    }
    for (const Slider& sl : kSliders)
        if (d.all || std::string(sl.key).rfind("styles.stroke.", 0) == 0 || d.strokeStyle < 0)
            s.SetProp(sl.key, d.end ? sl.hi : sl.lo);
    if (d.all) {
        s.SetProp("text.bold", d.end ? 100 : -100);
        s.SetProp("text.italic", d.end ? 100 : -100);
        s.SetProp("text.spacing", d.end ? 100 : -20);
        s.SetProp("text.warp0", d.end ? 6 : 1);
        s.SetProp("text.warp1", d.end ? 100 : 0);
        s.SetProp("text.warp2", d.end ? 100 : -100);
    }
    s.selected = 0;
}

// The objects: a square, a line of text, a text of spaces and an empty one.
std::unique_ptr<KxShape> Make(int kind) {
    if (kind == 0) {
        auto s = std::make_unique<KxShape>();
        MakeSquareShape(*s, 0, 0, 40);
        return s;
    }
    auto t = std::make_unique<KxText>();
    t->font = "DejaVu Sans Book";
    t->text = kind == 1 ? "Logo" : kind == 2 ? "   " : "";
    t->mat = MatScale(40);
    return t;
}

constexpr const char* kKinds[] = {"square", "text", "text of spaces", "empty text"};

class UserExtremesTest : public DejaVuSansTest {};

TEST_F(UserExtremesTest, ObjectsAtTheEndsOfTheirSettingsDrawWithoutAReport) {
    // Height scales as Scale commits leave them (1 %, 1 % of that, ... the
    // float's smallest steps, nothing), and both sides at once.
    struct Size {
        float sx, sy;
    } sizes[] = {{1, 1},        {1, 1e-2f},  {1, 1e-4f}, {1, 1e-6f}, {1, 1e-12f}, {1, 1e-40f},
                 {1, 0},        {0, 1},      {1e-4f, 1e-4f}, {1e-8f, 1e-8f}, {0, 0}};
    const float zooms[] = {0.01f, 1, 100};
    ReportRecorder reports;
    SImage img;
    img.Create(80, 80);
    for (int kind = 0; kind < 4; ++kind)
        for (const Dress& d : kDresses)
            for (const Size& sz : sizes)
                for (float zoom : zooms) {
                    std::unique_ptr<KxShape> obj = Make(kind);
                    Put(*obj, d);
                    obj->mat = MatScaleXY(sz.sx, sz.sy) * obj->mat;
                    const Mat4 z = MatScale(zoom);
                    obj->Update(z, z, z);
                    img.Fill(0);
                    obj->Render(img, {40, 40});
                    ASSERT_EQ(reports.expressions(), std::vector<std::string>{})
                        << kKinds[kind] << ", " << d.name << ", scaled " << sz.sx << " x " << sz.sy
                        << ", zoom " << zoom;
                }
}

} // namespace
