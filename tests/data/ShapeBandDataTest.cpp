// Every shipped shape and icon, filled and stroked as a shape object draws
// it, held against an independent rasterization of the same geometry: the
// two may differ only along the edges.

#include "StartUpData.h"

#include "graphics/KxAlpha.h"
#include "graphics/Mat4.h"
#include "platform/core/CRect.h"
#include "scene/KxShape.h"
#include "support/OutlineReference.h"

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

struct Case {
    const char* name;
    Mat4 mat;
    float size;   // stroke size as the form shows it
    float radius; // its radius in pixels: size / 640 of the unit box's larger side
};

std::vector<Case> Cases() {
    const Mat4 turned = MatScaleXY(-576, 576) * MatRotateZ(0.5f) * MatTranslateXY(0.37f, 0.81f);
    return {
        {"100 %", MatScale(100), 5, 100 * 5 / 640.0f},
        {"100 %, wide", MatScale(100), 30, 100 * 30 / 640.0f},
        {"576 %", MatScale(576), 5, 576 * 5 / 640.0f},
        {"576 %, mirrored and turned", turned, 10, 576 * 10 / 640.0f},
        {"1000 %", MatScale(1000), 5, 1000 * 5 / 640.0f},
    };
}

// The outline rendered through the program's own path over box.
void Cover(KxAlpha& mask, KxOutline& ol, const CRect& box) {
    ASSERT_NE(mask.Init(box.Width(), box.Height()), nullptr);
    if (!ol.IsEmpty()) {
        EXPECT_EQ(ol.Render(mask, box.TopLeft()), 0);
    }
}

TEST_F(ShapeBandData, FillAndStrokeOfEveryLibraryOutlineDifferFromTheReferenceOnlyAlongEdges) {
    std::vector<std::string> faults;
    RefRaster ref;
    KxAlpha fill, band;
    for (const Case& c : Cases())
        for (int cat = 0; cat < 2; ++cat)
            for (int i = 0; i < FtLib::prlibd.nols[cat]; ++i) {
                KxShape shape;
                shape.selected = 1;
                shape.SetLibShape(cat, i);
                shape.mat = c.mat;
                shape.stroke.enable = 1;
                shape.stroke.size = c.size;
                shape.Update(MatIdentity(), MatIdentity(), MatIdentity());
                const CRect box = shape.bounds;
                Cover(fill, shape.ol, box);
                Cover(band, shape.stroke.ol, box);

                const KxOutline& lib = *FtLib::prlibd.ollib[cat][size_t(i)];
                ref.Sample(FlattenOutline(lib, UnitBoxMap(lib, c.mat), 0.1), box.left, box.top, box.Width(),
                           box.Height(), c.radius + 2 * kRefEdge);
                const RefMisses fillMisses = FillMisses(fill.data, ref);
                const RefMisses bandMisses = BandMisses(band.data, ref, c.radius);
                const std::string item = shape.name + " at " + c.name;
                if (fillMisses.count) faults.push_back(item + " fill: " + testing::PrintToString(fillMisses));
                if (bandMisses.count)
                    faults.push_back(item + " stroke: " + testing::PrintToString(bandMisses));
            }
    EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

} // namespace
