// Strokes and glows far larger than the engine takes in one pass, on the
// shipped fonts and icons, drawn as the objects draw them: whole, with no
// failure report.

#include "StartUpData.h"

#include "graphics/Mat4.h"
#include "graphics/SImage.h"
#include "platform/core/CPoint.h"
#include "platform/core/CRect.h"
#include "scene/KxText.h"

#include <string>

namespace {

class LargeEffectData : public StartUpData {};

// The object updated and drawn into an image of its bounds.
void Draw(KxShape& obj, SImage& img) {
    const Mat4 id = MatIdentity();
    ASSERT_EQ(obj.Update(id, id, id), 0);
    const CRect box = obj.bounds;
    img.Create(box.Width(), box.Height());
    ASSERT_EQ(img.w, box.Width());
    ASSERT_EQ(obj.Render(img, -box.TopLeft()), 0);
}

uint32_t Pixel(const SImage& img, int x, int y) {
    return *img.PixelPtr(x, y);
}

// Pixels of colour (alpha 255) in the columns from x0 up to x1.
int CountColour(const SImage& img, uint32_t colour, int x0, int x1) {
    int n = 0;
    for (int y = 0; y < img.h; ++y)
        for (int x = x0; x < x1; ++x)
            n += Pixel(img, x, y) == colour;
    return n;
}

TEST_F(LargeEffectData, AWideStrokeOnALongLineOfTextIsDrawnToItsEnd) {
    // 200 pixels high; the band has several times the points an engine
    // outline holds.
    struct Case {
        int repeats;
        float size;
    };
    for (const Case& c : {Case{20, 100}, Case{24, 30}}) {
        SCOPED_TRACE(testing::Message() << c.repeats << " x, stroke " << c.size);
        ReportRecorder reports;
        KxText text;
        text.selected = 1;
        for (int k = 0; k < c.repeats; ++k)
            text.text += "Logo Design ";
        text.mat = MatScale(200);
        text.gradient.color = {160, 240, 120}; // blue: the black stroke shows beside it
        text.stroke.enable = 1;
        text.stroke.size = c.size;
        SImage img;
        ASSERT_NO_FATAL_FAILURE(Draw(text, img));
        EXPECT_TRUE(reports.reports().empty()) << testing::PrintToString(reports.reports());
        // The band outside the letters, at both ends of the line.
        const uint32_t black = 0xFF000000;
        EXPECT_GT(CountColour(img, black, 0, img.w / 10), 1000);
        EXPECT_GT(CountColour(img, black, img.w - img.w / 10, img.w), 1000);
    }
}

TEST_F(LargeEffectData, AWideOuterGlowOfTheShipAtHighZoomIsDrawnAllRound) {
    KxShape probe;
    int cat = -1, index = -1;
    for (int k = 0; k < 2 && index < 0; ++k)
        for (int i = 0; i < FtLib::prlibd.nols[k] && index < 0; ++i) {
            probe.selected = 1;
            probe.SetLibShape(k, i);
            if (probe.name == "ICO1-80") cat = k, index = i;
        }
    ASSERT_GE(index, 0) << "no ship among the icons";

    struct Case {
        float zoom, spread;
    };
    for (const Case& c : {Case{576, 100}, Case{1000, 50}, Case{1000, 100}}) {
        SCOPED_TRACE(testing::Message() << c.zoom << " %, spread " << c.spread);
        ReportRecorder reports;
        KxShape ship;
        ship.selected = 1;
        ship.SetLibShape(cat, index);
        ship.mat = MatScale(c.zoom);
        ship.outglow.enable = 1;
        ship.outglow.spread = c.spread;
        SImage img;
        ASSERT_NO_FATAL_FAILURE(Draw(ship, img));
        EXPECT_TRUE(reports.reports().empty()) << testing::PrintToString(reports.reports());
        // The spread widens the ship by zoom x spread / 320 pixels: a third
        // of that beyond its box there is glow on every side.
        const CRect shape = ship.rshape - ship.bounds.TopLeft();
        const int reach = static_cast<int>(c.zoom * c.spread / 1000);
        const auto glowing = [&](CPoint from, CPoint step) {
            int n = 0;
            for (CPoint p = from; p.x < img.w && p.y < img.h; p += step)
                n += Pixel(img, p.x, p.y) >> 24 != 0;
            return n;
        };
        EXPECT_GT(glowing({shape.left - reach, 0}, {0, 1}), 0) << "left";
        EXPECT_GT(glowing({shape.right + reach, 0}, {0, 1}), 0) << "right";
        EXPECT_GT(glowing({0, shape.top - reach}, {1, 0}), 0) << "top";
        EXPECT_GT(glowing({0, shape.bottom + reach}, {1, 0}), 0) << "bottom";
    }
}

} // namespace
