/*
 * Checks the shape's effect blocks through their property keys, their rendered pixels, and their
 * copies and records: drop shadow, inner shadow, outer glow, inner glow, emboss and stroke. Every
 * test draws a selected 40-pixel square through the Square helper. The helper clears its 100 x 100
 * target before each UpdateAndRender, so a check sees only the latest render. Pixels are read as
 * 32-bit words with alpha in the top byte; kRed is the plain fill and 0 is an untouched
 * transparent pixel.
 */
#include "scene/KxShape.h"

#include "BlockRecord.h"
#include "SceneFixture.h"
#include "support/ReportRecorder.h"

#include <functional>
#include <string>

namespace {

using KxShapeEffectsTest = SceneTest;

// Takes the top byte of a pixel word, which these tests read as alpha.
uint32_t Alpha(uint32_t p) {
    return p >> 24;
}

// A selected 40-pixel red square at (20, 20) in a 100 x 100 target.
struct Square {
    KxShape s;
    SImage img;
    // The square is selected because property keys act only on a selected shape, as the last
    // checks of the first test show.
    Square() {
        MakeSquareShape(s, 20, 20, 40);
        s.selected = 1;
        img.Create(100, 100);
    }
    // The target is filled with 0 first so pixels left by an earlier draw cannot pass a check;
    // zpos is passed on as the view offset that the scrolled draws below use.
    void Draw(CPoint zpos = {}) {
        img.Fill(0);
        UpdateAndRender(s, img, zpos);
    }
    uint32_t At(int x, int y) const { return PixelAt(img, x, y); }
};

// Each key is written in form units and must land in its block's field in stored units. The three
// sizes are divided by four (10 to 2.5, 20 to 5, 9 to 2.25), emboss depth 100 becomes 255, and
// angles in degrees become radians (180 to pi, 90 to pi/2). The inner shadow's choke is stored in
// its spread field. The mixed-case key shows that keys match without regard to case.
TEST_F(KxShapeEffectsTest, EffectKeysReachTheirBlocksInFormUnits) {
    struct Case {
        const char* key;
        PropValue written;
        std::function<float(const KxShape&)> stored;
        float want;
    } cases[] = {
        {"styles.outshad.size", 10, [](const KxShape& s) { return s.outshad.size; }, 2.5f},
        {"styles.inshad.choke", 30, [](const KxShape& s) { return s.inshad.spread; }, 30},
        {"styles.outglow.size", 20, [](const KxShape& s) { return s.outglow.size; }, 5},
        {"STYLES.InGlow.Size", 9, [](const KxShape& s) { return s.inglow.size; }, 2.25f},
        {"styles.emboss.depth", 100, [](const KxShape& s) { return s.emboss.depth; }, 255},
        {"styles.emboss.angle", 180, [](const KxShape& s) { return s.emboss.angle; }, 3.1415927f},
        {"styles.stroke.size", 37, [](const KxShape& s) { return s.stroke.size; }, 37},
        {"styles.stroke.gangle", 90, [](const KxShape& s) { return s.stroke.gangle; }, 1.5707964f},
    };
    // A fresh square for each case, so one key's write cannot leak into the next case.
    for (const Case& c : cases) {
        Square q;
        q.s.SetProp(c.key, c.written);
        EXPECT_EQ(c.stored(q.s), c.want) << c.key;
        PropValue v = -1;
        // GetProp still fills v with the written value, but it returns 0 while the block is not
        // enabled.
        EXPECT_EQ(q.s.GetProp(c.key, v), 0) << c.key << ": the block is off";
        EXPECT_EQ(v, c.written) << c.key;
    }
    Square q;
    // Once the stroke block is enabled, GetProp answers 1 and reads its default opacity as 100.
    q.s.SetProp("styles.stroke.enable", 1);
    PropValue v = 0;
    EXPECT_EQ(q.s.GetProp("styles.stroke.opacity", v), 1);
    EXPECT_EQ(v, 100);
    // Unselected, SetProp leaves the block's enable flag as it was.
    q.s.selected = 0;
    q.s.SetProp("styles.outshad.enable", 1);
    EXPECT_EQ(q.s.outshad.enable, 0u) << "only while selected";
}

// With size 0 and angle 0 the drop shadow is a hard copy of the square moved 8 pixels right. It
// spans x 28..67 behind the fill at 20..59, so pixel 65 shows it, 68 is clear and 15 on the left
// shows nothing.
TEST_F(KxShapeEffectsTest, DropShadowBehindTheShapeShiftedAndInColour) {
    Square q;
    q.s.outshad.enable = 1;
    q.s.outshad.color = {160, 240, 120}; // blue
    q.s.outshad.opacity = 1;
    q.s.outshad.size = 0;
    q.s.outshad.distance = 8;
    q.s.outshad.angle = 0;
    q.Draw();
    // Inside the shape the fill covers the shadow.
    EXPECT_EQ(q.At(40, 40), kRed);
    EXPECT_EQ(Alpha(q.At(65, 40)), 255u);
    // The low byte carries the shadow's colour; the two middle bytes stay zero.
    EXPECT_GE(q.At(65, 40) & 255, 254u);
    EXPECT_EQ(q.At(65, 40) & 0xFFFF00, 0u);
    EXPECT_EQ(q.At(68, 40), 0u);
    EXPECT_EQ(q.At(15, 40), 0u);
    // The object's box is 19..61 on both axes. The shadow pushes the right side to 71 and grows
    // top and bottom by 2 to 17 and 63, while the left stays at 19.
    EXPECT_EQ(q.s.bounds, CRect(19, 17, 71, 63)) << "the shifted box grown by 2 n";

    // Scrolled so that only the shadow shows: it is still drawn.
    q.Draw({-45, 0});
    // With the view moved 45 left, scene pixel 65 lands at 20, past the fill's right edge at 14,
    // and must still be drawn opaque.
    EXPECT_EQ(Alpha(q.At(65 - 45, 40)), 255u);
}

// The square's left edge is at x 20: pixel 21 is just inside and 18 just outside. Each effect must
// change only its own side, leave the far corner 3,3 transparent and keep interior pixel 30 fully
// opaque.
TEST_F(KxShapeEffectsTest, GlowsAndInnerEffectsStayOnTheirSide) {
    struct Case {
        const char* what;
        std::function<void(KxShape&)> dress;
        bool inside, outside; // pixels changed near the left edge
    } cases[] = {
        {"outer glow", [](KxShape& s) { s.outglow.enable = 1, s.outglow.size = 2, s.outglow.opacity = 1; },
         false, true},
        {"inner glow", [](KxShape& s) { s.inglow.enable = 1, s.inglow.size = 3, s.inglow.opacity = 1; }, true,
         false},
        {"inner shadow", [](KxShape& s) { s.inshad.enable = 1, s.inshad.opacity = 1, s.inshad.angle = 0; }, true,
         false},
        {"emboss", [](KxShape& s) { s.emboss.enable = 1, s.emboss.contour = 0, s.emboss.angle = 0; }, true,
         false},
        {"outside stroke", [](KxShape& s) { s.stroke.enable = 1, s.stroke.size = 80; }, false, true},
        {"inside stroke", [](KxShape& s) { s.stroke.enable = 1, s.stroke.size = 80, s.stroke.style = 2; }, true,
         false},
    };
    for (const Case& c : cases) {
        Square q;
        c.dress(q.s);
        q.Draw();
        // Inside counts as changed when the pixel no longer equals the plain fill.
        EXPECT_EQ(q.At(21, 40) != kRed, c.inside) << c.what;
        EXPECT_EQ(q.At(18, 40) != 0u, c.outside) << c.what;
        EXPECT_EQ(q.At(3, 3), 0u) << c.what;
        EXPECT_EQ(Alpha(q.At(30, 40)), 255u) << c.what;
    }
}

TEST_F(KxShapeEffectsTest, StrokeWidthFollowsTheObjectSize) {
    // Size 80 on a 40-pixel object: radius 40 x 8 = 320 26.6 units, 5 pixels;
    // the centred band covers 15..24 across the left edge.
    Square q;
    q.s.stroke.enable = 1;
    // Style 0 is the centred band traced in the comment above; the glow test uses style 2 for the
    // inside stroke.
    q.s.stroke.style = 0;
    q.s.stroke.size = 80;
    q.Draw();
    // The band is opaque black at every pixel from 15 to 24.
    for (int x = 15; x < 25; ++x)
        EXPECT_EQ(q.At(x, 40), 0xFF000000u) << x;
    EXPECT_EQ(q.At(14, 40), 0u);
    EXPECT_EQ(q.At(25, 40), kRed);
    // The box 14..66 reaches one pixel past the band's outer edge at 15.
    EXPECT_EQ(q.s.bounds, CRect(14, 14, 66, 66));

    // Twice the object, twice the band.
    KxShape big;
    // An 80-pixel square with the same size setting doubles the band to 20 pixels, x 10..29 across
    // the left edge at 20, with 9 clear and 30 the plain fill.
    MakeSquareShape(big, 20, 20, 80);
    big.stroke.enable = 1;
    big.stroke.style = 0;
    big.stroke.size = 80;
    SImage img;
    img.Create(120, 120);
    UpdateAndRender(big, img);
    EXPECT_EQ(PixelAt(img, 10, 60), 0xFF000000u);
    EXPECT_EQ(PixelAt(img, 29, 60), 0xFF000000u);
    EXPECT_EQ(PixelAt(img, 9, 60), 0u);
    EXPECT_EQ(PixelAt(img, 30, 60), kRed);
}

// The glow is first drawn whole, then in a view far away, then in a view showing only the right
// side, then back at the start. The geometry is kept between draws, so the last draw must rebuild
// the left side rather than reuse the partial image.
TEST_F(KxShapeEffectsTest, OuterGlowComesBackAfterScrolling) {
    Square q;
    q.s.outglow.enable = 1;
    q.s.outglow.size = 2;
    q.s.outglow.opacity = 1;
    q.Draw();
    const uint32_t left = q.At(18, 40), right = q.At(61, 40);
    EXPECT_GT(Alpha(left), 0u);
    // The square spans 20..59, so 18 and 61 lie two pixels outside each edge, and the glow there
    // must match.
    EXPECT_EQ(left, right);
    // Away (the cache keeps its geometry: no new update), to a view that
    // shows only the right part, and back again: the left part is whole.
    q.Draw({-200, 0});
    q.Draw({-55, 0});
    // After the scroll by -55, the right glow pixel at 61 appears at 6.
    EXPECT_EQ(q.At(61 - 55, 40), right);
    q.Draw();
    EXPECT_EQ(q.At(18, 40), left);
    EXPECT_EQ(q.At(61, 40), right);
    EXPECT_EQ(q.At(40, 40), kRed);
}

// Every block is turned on with its defaults, except that the drop shadow is placed 20 pixels
// right so it shows past the glow.
TEST_F(KxShapeEffectsTest, AllBlocksAtOnceKeepTheLayerOrder) {
    Square q;
    q.s.outshad.enable = q.s.inshad.enable = q.s.outglow.enable = q.s.inglow.enable = 1;
    q.s.emboss.enable = q.s.stroke.enable = 1;
    q.s.outshad.distance = 20; // far enough to show beside the glow
    q.s.outshad.angle = 0;
    q.s.outshad.opacity = 1;
    q.s.outshad.size = 0;
    q.Draw();
    // The drop shadow comes last, behind the glow.
    EXPECT_EQ(Alpha(q.At(75, 40)), 255u);
    EXPECT_EQ(Alpha(q.At(40, 40)), 255u);
    // The interior is drawn, not cut away by any of the blocks.
    EXPECT_NE(q.At(40, 40), 0u);
    EXPECT_EQ(q.At(1, 1), 0u);

    // Copying styles and records carry every block.
    KxShape copy;
    MakeSquareShape(copy, 20, 20, 40);
    copy.selected = 1;
    // The copy already has the same outline, so after CopyStyles IsEqual can match only if every
    // block was carried.
    copy.CopyStyles(&q.s);
    EXPECT_EQ(copy.IsEqual(&q.s), 1);
    // Writes the record to bytes and reads it into a blank shape.
    const auto bytes = ArchiveBytes([&](CArchive& ar) { q.s.Write(ar); });
    KxShape back;
    EXPECT_EQ(ReadBlock(back, bytes), 1);
    back.selected = 1; // a run-time mark, not in the record
    EXPECT_EQ(back.IsEqual(&q.s), 1);
    // A change to one inner-glow field alone makes IsEqual report a difference, so the comparison
    // covers that block too.
    back.inglow.style = 1;
    EXPECT_EQ(back.IsEqual(&q.s), 0);
}

} // namespace
