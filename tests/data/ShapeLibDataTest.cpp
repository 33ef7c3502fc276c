/*
 * Checks the shapes library that the program's own start-up loads into the static FtLib tables,
 * once per suite through the StartUpData fixture. The tests read the two categories directly:
 * their names and sizes, and whether the shapes of the project file match the first library items
 * point for point. They also check that every outline is valid, that it has glyph orientation and
 * that it has a visible thumbnail. A last test renders one item and compares its covered area with
 * a computed value.
 */
#include "StartUpData.h"

#include "graphics/KxAlpha.h"
#include "graphics/Mat4.h"
#include "platform/core/CPoint.h"
#include "platform/core/CRect.h"
#include "scene/KxScene.h"
#include "scene/KxShape.h"

#include <algorithm>
#include <string>

namespace {

class ShapeLibData : public StartUpData {};

// Counts the bytes of a coverage buffer at 128 or more, that is, pixels at least half covered;
// used both for thumbnails and for rendered masks.
int Covered(const uint8_t* px, size_t n) {
    return static_cast<int>(std::count_if(px, px + n, [](uint8_t c) { return c >= 128; }));
}

} // namespace

TEST_F(ShapeLibData, HoldsFortyShapesAndOneHundredFiftyIcons) {
    // The fixture's suite setup recorded the reports and message boxes raised during start-up, so
    // both lists being empty means the libraries loaded without complaint.
    EXPECT_TRUE(startReports_.empty());
    EXPECT_TRUE(startBoxes_.empty());
    ASSERT_EQ(FtLib::prlibd.ncats, 2);
    EXPECT_EQ(FtLib::catnames[0], "Free Shapes");
    EXPECT_EQ(FtLib::catnames[1], "Free Icons");
    EXPECT_GE(FtLib::prlibd.nols[0], 40);
    EXPECT_GE(FtLib::prlibd.nols[1], 150);
    std::string name;
    EXPECT_NE(FtLib::GetShape(0, 3, name), nullptr);
    EXPECT_EQ(name, "SHP1-3");
}

TEST_F(ShapeLibData, TheShapesOfTheProjectFileComeFirst) {
    KxScene doc;
    ASSERT_EQ(doc.Read(VZ_PROGRAM_DIR "/data/outm.dat"), 1);
    ASSERT_FALSE(doc.objs.empty());
    // Project shape i is compared with library item i of category 0, so the file may hold no more
    // objects than that category.
    ASSERT_LE(doc.objs.size(), static_cast<size_t>(FtLib::prlibd.nols[0]));
    for (size_t i = 0; i < doc.objs.size(); ++i) {
        ASSERT_EQ(doc.objs[i]->type, KXT_SHAPE);
        KxOutline ol;
        ASSERT_EQ(static_cast<const KxShape*>(doc.objs[i])->LoadShape(&ol), 0);
        const KxOutline& lib = *FtLib::prlibd.ollib[0][i];
        ASSERT_EQ(ol.n_points, lib.n_points) << i;
        EXPECT_TRUE(
            std::equal(ol.points, ol.points + ol.n_points, lib.points,
                       [](const FT_Vector& a, const FT_Vector& b) { return a.x == b.x && a.y == b.y; }))
            << i;
    }
}

TEST_F(ShapeLibData, EveryOutlineIsSoundFillsLikeAGlyphAndHasAThumbnail) {
    // The thumbnails of a category sit back to back in one buffer, kThumbSize squared bytes each,
    // so item i starts at i times cell.
    constexpr size_t cell = FtLib::kThumbSize * FtLib::kThumbSize;
    for (int cat = 0; cat < 2; ++cat)
        for (int i = 0; i < FtLib::prlibd.nols[cat]; ++i) {
            KxOutline& ol = *FtLib::prlibd.ollib[cat][static_cast<size_t>(i)];
            SCOPED_TRACE("category " + std::to_string(cat) + " item " + std::to_string(i));
            EXPECT_EQ(FT_Outline_Check(&ol), 0);
            // Filled contours run clockwise and holes the other way, as in
            // font glyphs, so the non-zero rule leaves the holes open.
            EXPECT_EQ(FT_Outline_Get_Orientation(&ol), FT_ORIENTATION_TRUETYPE);
            const uint8_t* thumb = FtLib::prlibd.thumbs[cat].data() + static_cast<size_t>(i) * cell;
            EXPECT_GT(Covered(thumb, cell), 40);
        }
}

TEST_F(ShapeLibData, TheNewShapeItemRendersAsAFilledRoundedSquare) {
    std::string name;
    const KxOutline* lib = FtLib::GetShape(0, 3, name);
    ASSERT_NE(lib, nullptr);
    KxOutline ol;
    ASSERT_EQ(ol.Append(*lib), 0);
    ol.Transform(MatScale(0.5f)); // 100 pixels wide
    CRect box;
    // The mask is sized to the outline's pixel box, and the render is offset by the box's top-left
    // so the shape lands inside it.
    ol.GetPixelBounds(0, box);
    KxAlpha mask;
    ASSERT_NE(mask.Init(box.Width(), box.Height()), nullptr);
    ASSERT_EQ(ol.Render(mask, {box.left, box.top}), 0);
    // The expected area is 10000 - 0.858 x 196, about 9832; the tolerance of 150 allows for partly
    // covered edge pixels.
    const int area = Covered(mask.data, static_cast<size_t>(mask.w) * mask.h);
    // A square of 100 with corners of radius 14 covers 100^2 - (4 - pi) 14^2.
    EXPECT_NEAR(area, 9832, 150);
    // Checks the centre byte of the mask, so a rounded square drawn as an outline only, with its
    // inside left empty, fails here.
    EXPECT_EQ(mask.data[(mask.h / 2) * mask.w + mask.w / 2], 255); // filled middle
}
