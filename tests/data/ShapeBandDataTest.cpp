// Every shipped shape and icon, filled, stroked and widened by the outer
// glow's spread as a shape object draws it, held against an independent
// rasterization of the same geometry: the two may differ only along the
// edges.

#include "StartUpData.h"

#include "graphics/KxAlpha.h"
#include "graphics/Mat4.h"
#include "platform/core/CRect.h"
#include "scene/KxShape.h"
#include "scene/KxText.h"
#include "support/OutlineReference.h"
#include "support/ReportRecorder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class ShapeBandData : public StartUpData {};

// A library outline mapped as the shape maps it: its control box centred on
// the origin, the larger side 1, y turned downward, then the object matrix.
struct UnitBoxMap {
    double cx, cy, s;
    Mat4 mat;

    UnitBoxMap(const FT_Outline& lib, const Mat4& m) : mat(m) {
        FT_BBox cb;
        FT_Outline_Get_CBox(&lib, &cb);
        cx = (cb.xMin + cb.xMax) / 128.0;
        cy = (cb.yMin + cb.yMax) / 128.0;
        s = 64.0 / std::max(cb.xMax - cb.xMin, cb.yMax - cb.yMin);
    }
    RefPoint operator()(const FT_Vector& p) const {
        const double u = (p.x / 64.0 - cx) * s, v = -(p.y / 64.0 - cy) * s;
        return {u * mat.m[0] + v * mat.m[4] + mat.m[12], u * mat.m[1] + v * mat.m[5] + mat.m[13]};
    }
};

// The object at scale pixels, mirrored and turned.
Mat4 Turned(float scale) {
    return MatScaleXY(-scale, scale) * MatRotateZ(0.5f) * MatTranslateXY(0.37f, 0.81f);
}

// What a shape draws in one case, and on which library items: those whose
// index i has i % every == phase (the wide ones on a share of the items
// only, so that the whole table stays quick).
struct Case {
    const char* name;
    Mat4 mat;
    float scale;         // the unit box's larger side in pixels
    float stroke = 0;    // stroke size as the form shows it, 0 for none
    float embolden = 0;  // Shape Spread / 100
    float spread = -1;   // outer glow spread, -1 for none
    int every = 1, phase = 0;

    // The stroke's radius in pixels: size / 640 of the unit box's larger
    // side, at most 100.
    double StrokeRadius() const { return std::min(scale * stroke / 640.0, 100.0); }
    // The glow's widening in pixels: spread / 5 of the larger side, 26.6.
    double SpreadRadius() const { return scale * spread / 5 / 64.0; }
};

// The outline rendered through the program's own path over box.
void Cover(KxAlpha& mask, KxOutline& ol, const CRect& box) {
    ASSERT_NE(mask.Init(box.Width(), box.Height()), nullptr);
    if (!ol.IsEmpty()) {
        EXPECT_EQ(ol.Render(mask, box.TopLeft()), 0);
    }
}

// An image-space outline as the reference takes it.
std::vector<RefContour> Flatten(const KxOutline& ol) {
    return FlattenOutline(
        ol, [&](const FT_Vector& p) { return RefPoint{(p.x + ol.dx) / 64.0, (p.y + ol.dy) / 64.0}; }, 0.1);
}

// Draws the case's layers of shape and adds each that strays from the
// reference, and every failure reported, to faults. A shape with Shape
// Spread is held against its own widened outline, a text against its laid-out
// one; other shapes against the library outline mapped independently.
void Check(KxShape& shape, const FT_Outline* lib, const Case& c, std::vector<std::string>& faults) {
    ReportRecorder reports;
    shape.selected = 1;
    shape.mat = c.mat;
    shape.embolden = c.embolden;
    shape.stroke.enable = c.stroke > 0;
    shape.stroke.size = c.stroke;
    shape.outglow.enable = c.spread >= 0;
    shape.outglow.spread = c.spread;
    shape.Update(MatIdentity(), MatIdentity(), MatIdentity());
    const CRect box = shape.bounds;
    static RefRaster ref;
    static KxAlpha fill, band, glow;
    Cover(fill, shape.ol, box);
    const double reach = std::max(c.StrokeRadius(), c.spread >= 0 ? c.SpreadRadius() : 0.0) + 2 * kRefEdge;
    ref.Sample(lib ? FlattenOutline(*lib, UnitBoxMap(*lib, c.mat), 0.1) : Flatten(shape.ol), box.left, box.top,
               box.Width(), box.Height(), reach);
    const std::string item = shape.name + " at " + c.name;
    if (const RefMisses m = FillMisses(fill.data, ref); m.count)
        faults.push_back(item + " fill: " + testing::PrintToString(m));
    if (c.stroke > 0) {
        Cover(band, shape.stroke.ol, box);
        if (const RefMisses m = BandMisses(band.data, ref, c.StrokeRadius()); m.count)
            faults.push_back(item + " stroke: " + testing::PrintToString(m));
    }
    if (c.spread >= 0) {
        ASSERT_NE(glow.Init(box.Width(), box.Height()), nullptr);
        shape.outglow.Cover(glow, box.TopLeft());
        if (const RefMisses m = SpreadMisses(glow.data, ref, c.SpreadRadius()); m.count)
            faults.push_back(item + " glow spread: " + testing::PrintToString(m));
    }
    for (const std::string& e : reports.expressions())
        faults.push_back(item + " reported " + e);
}

// Every library item the cases pick, each as a fresh shape.
void CheckLibrary(const std::vector<Case>& cases) {
    std::vector<std::string> faults;
    for (const Case& c : cases)
        for (int cat = 0; cat < 2; ++cat)
            for (int i = 0; i < FtLib::prlibd.nols[cat]; ++i) {
                if (i % c.every != c.phase) continue;
                KxShape shape;
                shape.selected = 1;
                shape.SetLibShape(cat, i);
                Check(shape, c.embolden != 0 ? nullptr : FtLib::prlibd.ollib[cat][size_t(i)].get(), c, faults);
            }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults: " << testing::PrintToString(faults);
}

TEST_F(ShapeBandData, FillAndStrokeOfEveryLibraryOutlineDifferFromTheReferenceOnlyAlongEdges) {
    CheckLibrary({
        {"100 %", MatScale(100), 100, 5},
        {"100 %, wide", MatScale(100), 100, 30},
        {"576 %", MatScale(576), 576, 5},
        {"576 %, mirrored and turned", Turned(576), 576, 10},
        {"1000 %", MatScale(1000), 1000, 5},
    });
}

TEST_F(ShapeBandData, StrokeOfEveryLibraryOutlineWithShapeSpreadCoversItsWholeBand) {
    CheckLibrary({
        {"100 %, Shape Spread 50 %, stroke 40", MatScale(100), 100, 40, 0.5f},
        {"100 %, Shape Spread 50 %, stroke 60", MatScale(100), 100, 60, 0.5f},
        {"576 %, Shape Spread 50 %, stroke 40", MatScale(576), 576, 40, 0.5f, -1, 3, 1},
        {"576 %, mirrored and turned, Shape Spread 50 %, stroke 60", Turned(576), 576, 60, 0.5f, -1, 3, 2},
        {"1000 %, Shape Spread 50 %, stroke 40", MatScale(1000), 1000, 40, 0.5f, -1, 3, 0},
        {"1000 %, mirrored and turned, Shape Spread 50 %, stroke 60", Turned(1000), 1000, 60, 0.5f, -1, 3, 1},
    });
}

TEST_F(ShapeBandData, OuterGlowSpreadOfEveryLibraryOutlineIsItsFillWidened) {
    CheckLibrary({
        {"100 %, spread 10", MatScale(100), 100, 0, 0, 10},
        {"100 %, spread 50", MatScale(100), 100, 0, 0, 50},
        {"100 %, spread 100", MatScale(100), 100, 0, 0, 100},
        {"100 %, mirrored and turned, spread 50", Turned(100), 100, 0, 0, 50},
        {"576 %, spread 10", MatScale(576), 576, 0, 0, 10, 3, 0},
        {"576 %, spread 50", MatScale(576), 576, 0, 0, 50, 3, 1},
        {"576 %, spread 100", MatScale(576), 576, 0, 0, 100, 3, 2},
        {"576 %, mirrored and turned, spread 100", Turned(576), 576, 0, 0, 100, 3, 0},
        {"1000 %, spread 10", MatScale(1000), 1000, 0, 0, 10, 6, 0},
        {"1000 %, spread 50", MatScale(1000), 1000, 0, 0, 50, 6, 1},
        {"1000 %, spread 100", MatScale(1000), 1000, 0, 0, 100, 6, 5},
        {"1000 %, mirrored and turned, spread 50", Turned(1000), 1000, 0, 0, 50, 3, 2},
    });
}

// Bands much wider than the pieces' overlap: where the engine has to render
// them in parts, no seam may show inside them.
TEST_F(ShapeBandData, VeryWideStrokesOfTextAndTheGlobeShowNoSeams) {
    std::vector<std::string> faults;
    const Case globe{"2000 %, mirrored and turned, stroke 100", Turned(2000), 2000, 100};
    int globes = 0;
    for (int i = 0; i < FtLib::prlibd.nols[1]; ++i) {
        KxShape shape;
        shape.selected = 1;
        shape.SetLibShape(1, i);
        if (shape.name != "ICO1-18") continue;
        ++globes;
        Check(shape, FtLib::prlibd.ollib[1][size_t(i)].get(), globe, faults);
    }
    EXPECT_EQ(globes, 1);
    const Case text{"576 px high, stroke 100", MatScale(576), 576, 100};
    for (int n = 0; n < FtLib::GetNumFonts(); ++n) {
        KxText t;
        t.text = "Logo";
        t.font = FtLib::GetFontName(n);
        t.name = t.font;
        Check(t, nullptr, text, faults);
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults: " << testing::PrintToString(faults);
}

} // namespace
