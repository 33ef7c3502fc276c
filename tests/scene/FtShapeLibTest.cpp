/*
 * Checks how FtLib reads the shape library: how records turn into FreeType outlines in the two
 * categories, how damaged archives are refused, how 40 x 40 thumbnails are drawn, how items are
 * named and looked up, and how the shapes project is merged into category 0. Each test works on
 * the static FtLib::prlibd state, so the fixture sets the library up before each test and frees it
 * afterwards. Archives are built in memory by ShapeLibArchive or written to a temporary program
 * folder with WriteEnvelope. They are then read either directly through ReadShapeLib or through
 * ReadOllib, which also reads the project file.
 */
#include "scene/FtLib.h"

#include "LibFiles.h"
#include "support/MessageBoxRecorder.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <cstring>

#include FT_OUTLINE_H

namespace {

class ShapeLibTest : public testing::Test {
protected:
    // InitLibrary must return 0 here, or the test stops before it touches prlibd. FreeFt in
    // TearDown makes sure no outlines carry over into the next test.
    void SetUp() override { ASSERT_EQ(FtLib::InitLibrary(), 0); }
    void TearDown() override { FtLib::FreeFt(); }

    // Wraps raw archive bytes in a CArchive and parses them with ReadShapeLib. Any
    // CArchiveException passes straight to the caller, which the damaged-archive cases depend on.
    static void Read(const std::vector<uint8_t>& contents) {
        CArchive ar(contents.data(), contents.size());
        FtLib::ReadShapeLib(ar);
    }
};

// One outline point with its FreeType tag, compared member by member through the defaulted
// operator.
struct Pt {
    FT_Pos x, y;
    char tag;
    bool operator==(const Pt&) const = default;
};

// Copies the first n_points points of an outline together with their tags, so that whole outlines
// can be compared with a single EXPECT_EQ.
std::vector<Pt> PointsOf(const FT_Outline& ol) {
    std::vector<Pt> v;
    for (int i = 0; i < ol.n_points; ++i) v.push_back({ol.points[i].x, ol.points[i].y, ol.tags[i]});
    return v;
}

// The contour end indices of an outline, for example {2, 6, 10} for contours of 3, 4 and 4 points.
std::vector<short> EndsOf(const FT_Outline& ol) { return {ol.contours, ol.contours + ol.n_contours}; }

} // namespace

TEST_F(ShapeLibTest, RecordsSplitIntoTheWholeShapeThenSingleContours) {
    // Contour 1: a triangle from (100, 200) with a conic control point and a
    // y word with bit 15 set; contour 2 belongs to the second set only;
    // contour 3: a rectangle. Word 0 makes the whole record an outline too.
    ShapeRec rec;
    // The point without kOn in x comes back as a conic control point, and bit 15 of its y word is
    // dropped, so 200 | 0x8000 reads as y 200.
    rec.pts = {{100 | kOn, 200}, {300, 200 | 0x8000}, {200 | kOn, 400}};
    for (auto p : Rect(10, 10, 5, 5)) rec.pts.push_back(p);
    for (auto p : Rect(500, 600, 50, 20)) rec.pts.push_back(p);
    // Each word after word 0 holds the index of a contour's last point in its low bits (2, 6, 10).
    // The expected results show that the contour whose word also carries 0x8000 stays in the whole
    // shape but is not given a single outline in this category.
    rec.parts = {0x4000, 0x4000 | 2, 0x4000 | 0x8000 | 6, 0x4000 | 10};
    ShapeRec second{Rect(0, 0, 9, 9), {0x8000, 0x8000 | 3}}; // adds nothing
    // The 3 is the announced number of outlines for category 0: the whole shape plus the triangle
    // and the rectangle. It must match exactly, as the damaged-archive cases show.
    Read(ShapeLibArchive({{rec, second}, 3}, {{}, 0}));

    ASSERT_EQ(FtLib::prlibd.nols[0], 3);
    EXPECT_EQ(FtLib::prlibd.nols[1], 0);
    const FT_Outline& whole = *FtLib::prlibd.ollib[0][0];
    EXPECT_EQ(EndsOf(whole), (std::vector<short>{2, 6, 10}));
    const std::vector<Pt> pts = PointsOf(whole);
    ASSERT_EQ(pts.size(), 11u);
    EXPECT_EQ(pts[0], (Pt{100, 200, FT_CURVE_TAG_ON}));
    EXPECT_EQ(pts[1], (Pt{300, 200, FT_CURVE_TAG_CONIC}));
    EXPECT_EQ(pts[2], (Pt{200, 400, FT_CURVE_TAG_ON}));
    EXPECT_EQ(pts[7], (Pt{500, 600, FT_CURVE_TAG_ON}));

    // A single contour is moved so that its smallest x and y become 0, so the triangle's (100,
    // 200) turns into (0, 0). The whole shape keeps the coordinates from the file.
    const FT_Outline& tri = *FtLib::prlibd.ollib[0][1];
    EXPECT_EQ(EndsOf(tri), std::vector<short>{2});
    EXPECT_EQ(PointsOf(tri), (std::vector<Pt>{{0, 0, FT_CURVE_TAG_ON},
                                              {200, 0, FT_CURVE_TAG_CONIC},
                                              {100, 200, FT_CURVE_TAG_ON}}));
    const FT_Outline& rect = *FtLib::prlibd.ollib[0][2];
    EXPECT_EQ(EndsOf(rect), std::vector<short>{3});
    EXPECT_EQ(PointsOf(rect), (std::vector<Pt>{{0, 0, FT_CURVE_TAG_ON},
                                               {50, 0, FT_CURVE_TAG_ON},
                                               {50, 20, FT_CURVE_TAG_ON},
                                               {0, 20, FT_CURVE_TAG_ON}}));
    // FreeType's own consistency check confirms that the contour ends and the point count of the
    // whole outline agree.
    EXPECT_EQ(FT_Outline_Check(const_cast<FT_Outline*>(&whole)), 0);
}

TEST_F(ShapeLibTest, ACategoryWithoutRecordsIsEmpty) {
    // Category 1's only record has word 0 equal to 0, so it yields just its single contour and no
    // whole-shape outline.
    Read(ShapeLibArchive({{}, 0}, {{{Rect(0, 0, 64, 64), {0, 0x4000 | 3}}}, 1}));
    EXPECT_EQ(FtLib::prlibd.nols[0], 0);
    EXPECT_TRUE(FtLib::prlibd.ollib[0].empty());
    EXPECT_EQ(FtLib::prlibd.nols[1], 1);
}

TEST_F(ShapeLibTest, DamagedArchivesAreRefusedWhole) {
    // A valid library is loaded first. Each damaged read below must leave this outline in place,
    // at the same address.
    Read(ShapeLibArchive({{{Rect(0, 0, 64, 64), {0x4000, 3}}}, 1}, {{}, 0}));
    const KxOutline* before = FtLib::prlibd.ollib[0][0].get();

    const ShapeRec good{Rect(0, 0, 64, 64), {0x4000, 3}};
    // Builds a record with the good points but different parts words, for the cases about contour
    // ends.
    const auto withParts = [&](std::vector<uint16_t> parts) { return ShapeRec{good.pts, std::move(parts)}; };
    std::vector<uint8_t> cut = ShapeLibArchive({{good, good}, 2}, {{}, 0});
    // Cutting 3 bytes off the end ends the second record part way through.
    cut.resize(cut.size() - 3);
    std::vector<uint8_t> manyRecords = ShapeLibArchive({{good}, 1}, {{}, 0});
    manyRecords[8] = 0xFF; // records of category 0: 255 in too few bytes
    struct Case {
        const char* what;
        std::vector<uint8_t> contents;
    } cases[] = {
        {"more outlines than announced", ShapeLibArchive({{good, good}, 1}, {{}, 0})},
        {"fewer outlines than announced", ShapeLibArchive({{good}, 2}, {{}, 0})},
        {"outlines without records", ShapeLibArchive({{}, 3}, {{}, 0})},
        {"no points", ShapeLibArchive({{{{}, {0, 0}}}, 0}, {{}, 0})},
        {"no contours", ShapeLibArchive({{{good.pts, {0x4000}}}, 1}, {{}, 0})},
        {"contour ends falling", ShapeLibArchive({{withParts({0x4000, 2, 1, 3})}, 1}, {{}, 0})},
        {"contour end repeated", ShapeLibArchive({{withParts({0x4000, 1, 1, 3})}, 1}, {{}, 0})},
        {"contour end past the points", ShapeLibArchive({{withParts({0x4000, 4})}, 1}, {{}, 0})},
        {"points after the last contour", ShapeLibArchive({{withParts({0x4000, 2})}, 1}, {{}, 0})},
        {"cut short", cut},
        {"record count beyond the bytes", manyRecords},
        {"header only", {0, 0, 0, 0}},
    };
    // Every damaged case must throw, and nols[0] and the stored outline must still match the
    // earlier good read. A partly parsed archive therefore never replaces the library.
    for (const Case& c : cases) {
        EXPECT_THROW(Read(c.contents), CArchiveException) << c.what;
        ASSERT_EQ(FtLib::prlibd.nols[0], 1) << c.what;
        EXPECT_EQ(FtLib::prlibd.ollib[0][0].get(), before) << c.what;
    }
}

// Each thumbnail cell is 40 x 40 one-byte coverage values. The outline is scaled so that its
// larger side spans 39 pixels and is centred, so both ends of that side land half way into a
// pixel.
TEST_F(ShapeLibTest, ThumbnailsFitTheLargerSideTo39PixelsCentred) {
    TempProgramFolder folder;
    WriteShapesProject(folder.path(), {});
    // 2000 x 1000 units: scaled by 1.248 to 39 x 19.5 pixels, moved by
    // (0.5, 10) pixels; a tall one the other way round.
    ShapeCat shapes{{{Rect(0, 0, 2000, 1000), {0, 0x4000 | 3}}, {Rect(0, 0, 1000, 2000), {0, 0x4000 | 3}}}, 2};
    ASSERT_TRUE(WriteEnvelope(folder.path() + "/data/outf.dat", DataFileKind::ShapePoints,
                              ShapeLibArchive(shapes, {{}, 0})));
    EXPECT_EQ(FtLib::ReadOllib(folder.path()), 0);
    // Both outlines of category 0 get a cell, 1600 bytes each. Category 1 has no outlines, so it
    // gets no thumbnails.
    ASSERT_EQ(FtLib::prlibd.thumbs[0].size(), 2u * 1600);
    EXPECT_EQ(FtLib::prlibd.thumbw, 40);
    EXPECT_EQ(FtLib::prlibd.thumbh, 40);
    EXPECT_TRUE(FtLib::prlibd.thumbs[1].empty());
    for (int which = 0; which < 2; ++which) {
        const uint8_t* cell = FtLib::prlibd.thumbs[0].data() + which * 1600;
        // The wide one's rows, or the tall one's columns.
        const auto at = [&](int along, int across) { return which == 0 ? cell[across * 40 + along] : cell[along * 40 + across]; };
        for (int across = 0; across < 40; ++across) {
            // Rows 11 to 29 (y 10 to 29 from the bottom) are covered, row 10 half.
            const bool full = across >= 11 && across <= 29;
            if (across == 10 && which == 0) {
                EXPECT_NEAR(at(20, across), 128, 2);
            } else if (which == 0) {
                EXPECT_EQ(at(20, across), full ? 255 : 0) << across;
            }
        }
        // Along the larger side, pixels 1 to 38 are fully covered, and pixels 0 and 39 are half
        // covered because the 39-pixel span starts at 0.5. The tolerance of 2 allows for
        // anti-aliasing rounding.
        for (int along = 1; along < 39; ++along) EXPECT_EQ(at(along, 20), 255) << which << " " << along;
        EXPECT_NEAR(at(0, 20), 128, 2) << which;
        EXPECT_NEAR(at(39, 20), 128, 2) << which;
    }
    // The tall one: columns 10 to 29 across, column 10 half at x 10.5.
    const uint8_t* tall = FtLib::prlibd.thumbs[0].data() + 1600;
    EXPECT_EQ(tall[20 * 40 + 9], 0);
    EXPECT_NEAR(tall[20 * 40 + 29], 128, 2);
    EXPECT_EQ(tall[20 * 40 + 30], 0);
}

TEST_F(ShapeLibTest, ItemsAreNamedByTagAndIndex) {
    TempProgramFolder folder;
    WriteShapesProject(folder.path(), {});
    // The project written above has no shapes, so category 0 holds only these 18 records, each 64
    // wide and 64 + i tall.
    ShapeCat shapes{{}, 18};
    for (int i = 0; i < 18; ++i) shapes.recs.push_back({Rect(0, 0, 64, uint16_t(64 + i)), {0x4000, 3}});
    ASSERT_TRUE(WriteEnvelope(folder.path() + "/data/outf.dat", DataFileKind::ShapePoints,
                              ShapeLibArchive(shapes, {{{Rect(0, 0, 64, 64), {0x4000, 3}}}, 1})));
    FtLib::ReadOllib(folder.path());
    EXPECT_EQ(FtLib::catnames[0], "Free Shapes");
    EXPECT_EQ(FtLib::catnames[1], "Free Icons");
    std::string name;
    // GetShape fills name with the category tag and the index, and returns the stored outline
    // itself. Point 2 is the rectangle corner whose y shows which record, so 17 gives 64 + 17.
    const KxOutline* ol = FtLib::GetShape(0, 17, name);
    EXPECT_EQ(name, "SHP1-17");
    ASSERT_EQ(ol, FtLib::prlibd.ollib[0][17].get());
    EXPECT_EQ(ol->points[2].y, 64 + 17);
    FtLib::GetShape(1, 0, name);
    EXPECT_EQ(name, "ICO1-0");

    ReportRecorder reports;
    struct Case {
        int cat, ng;
        const char* expression;
    } cases[] = {
        {0, 18, "ng>=0&&ng<nols[cat]"},
        {1, -1, "ng>=0&&ng<nols[cat]"},
        {2, 0, "cat>=0&&cat<prlibd.ncats"},
        {-1, 0, "cat>=0&&cat<prlibd.ncats"},
    };
    // Out-of-range indices, including one past the end (ng 18) and negative values, return nullptr
    // and leave name unchanged. Each one reports the failed range check as its expression.
    for (const Case& c : cases) {
        name = "kept";
        EXPECT_EQ(FtLib::GetShape(c.cat, c.ng, name), nullptr);
        EXPECT_EQ(name, "kept");
        EXPECT_EQ(reports.expressions().back(), c.expression);
    }
}

TEST_F(ShapeLibTest, TheShapesProjectComesFirstInCategory0) {
    // Two shapes and a text in the project; one outline in each category of
    // the points file.
    TempProgramFolder folder;
    // The project holds squares of side 640 and 1280, and the third argument adds a text.
    WriteShapesProject(folder.path(), {640, 1280}, true);
    const ShapeCat shapes{{{Rect(0, 0, 64, 32), {0x4000, 3}}}, 1};
    const ShapeCat icons{{{Rect(0, 0, 32, 64), {0x4000, 3}}}, 1};
    ASSERT_TRUE(WriteEnvelope(folder.path() + "/data/outf.dat", DataFileKind::ShapePoints,
                              ShapeLibArchive(shapes, icons)));
    MessageBoxRecorder boxes;
    ReportRecorder reports;
    EXPECT_EQ(FtLib::ReadOllib(folder.path()), 0);
    // Category 0 holds 4 entries: the project's three objects come first, then the points file's
    // single outline.
    ASSERT_EQ(FtLib::prlibd.nols[0], 4);
    const auto square = [](FT_Pos s) {
        return std::vector<Pt>{{0, 0, FT_CURVE_TAG_ON},
                               {0, s, FT_CURVE_TAG_ON},
                               {s, s, FT_CURVE_TAG_ON},
                               {s, 0, FT_CURVE_TAG_ON}};
    };
    EXPECT_EQ(PointsOf(*FtLib::prlibd.ollib[0][0]), square(640));
    EXPECT_EQ(PointsOf(*FtLib::prlibd.ollib[0][1]), square(1280));
    // The text has no outline: its entry stays empty and the next one follows.
    EXPECT_TRUE(FtLib::prlibd.ollib[0][2]->IsEmpty());
    // Only the text is reported, because it is not an object of type 1. It still takes an index,
    // so later entries keep their positions.
    EXPECT_EQ(reports.expressions(), std::vector<std::string>{"(*it)->type==1"});
    EXPECT_EQ(PointsOf(*FtLib::prlibd.ollib[0][3])[2], (Pt{64, 32, FT_CURVE_TAG_ON}));
    ASSERT_EQ(FtLib::prlibd.nols[1], 1);
    EXPECT_EQ(PointsOf(*FtLib::prlibd.ollib[1][0])[2], (Pt{32, 64, FT_CURVE_TAG_ON}));
    // The empty entry of the text still gets its own 1600-byte thumbnail cell.
    EXPECT_EQ(FtLib::prlibd.thumbs[0].size(), 4u * 1600);
    EXPECT_EQ(FtLib::prlibd.thumbs[0][20 * 40 + 20], 255); // the first square fills its cell
    EXPECT_TRUE(boxes.texts().empty());

    // A category 0 without records takes no shapes from the project either.
    FtLib::FreeFt();
    FtLib::InitLibrary();
    ASSERT_TRUE(WriteEnvelope(folder.path() + "/data/outf.dat", DataFileKind::ShapePoints,
                              ShapeLibArchive({{}, 0}, icons)));
    FtLib::ReadOllib(folder.path());
    EXPECT_EQ(FtLib::prlibd.nols[0], 0);
    EXPECT_EQ(FtLib::prlibd.nols[1], 1);
}

TEST_F(ShapeLibTest, AShapesProjectThatCannotBeReadIsToldAndLeftOut) {
    TempProgramFolder folder;
    const std::string data = folder.path() + "/data/";
    ASSERT_TRUE(WriteEnvelope(data + "outf.dat", DataFileKind::ShapePoints,
                              ShapeLibArchive({{{Rect(0, 0, 64, 32), {0x4000, 3}}}, 1}, {{}, 0})));
    // A project whose second shape is cut short: the first one is not kept.
    WriteShapesProject(folder.path(), {640, 1280});
    // Takes the project's payload out of its envelope so that it can be shortened by 30 bytes and
    // wrapped again.
    std::vector<uint8_t> file = FileBytes(data + "outm.dat"), contents;
    ASSERT_TRUE(UnpackEnvelope(DataFileKind::Project, file, contents));
    contents.resize(contents.size() - 30);
    struct Case {
        const char* what;
        bool present;
    } cases[] = {{"cut short", true}, {"missing", false}};
    // A project that is cut short and a missing project are both handled the same way. A message
    // box names the path and the reason, nothing is reported, ReadOllib still returns 0, and
    // category 0 holds only the points file outline.
    for (const Case& c : cases) {
        if (c.present)
            ASSERT_TRUE(WriteEnvelope(data + "outm.dat", DataFileKind::Project, contents));
        else
            std::filesystem::remove(data + "outm.dat");
        MessageBoxRecorder boxes;
        ReportRecorder reports;
        // The library is set up again at the start of each round because FreeFt ends the previous
        // round.
        FtLib::InitLibrary();
        EXPECT_EQ(FtLib::ReadOllib(folder.path()), 0) << c.what;
        const std::string reason = c.present ? "The file's records are damaged" : std::strerror(ENOENT);
        EXPECT_EQ(boxes.texts(),
                  std::vector<std::string>{"File could not be opened: " + data + "outm.dat\n" + reason})
            << c.what;
        EXPECT_TRUE(reports.reports().empty()) << c.what;
        ASSERT_EQ(FtLib::prlibd.nols[0], 1) << c.what;
        EXPECT_EQ(PointsOf(*FtLib::prlibd.ollib[0][0])[2], (Pt{64, 32, FT_CURVE_TAG_ON})) << c.what;
        FtLib::FreeFt();
    }
}

TEST(EssentialDataFiles, ADamagedFileEndsTheProgram) {
    // In the threadsafe style gtest re-runs the test program for each death test, so the child
    // does not inherit this process's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempProgramFolder folder;
    const std::string data = folder.path() + "/data/";
    std::ofstream(data + "stdfs.dat") << "short";
    // A font library whose last byte is cut off, written as cut.dat.
    const std::vector<uint8_t> cutLib = FontLibArchive({{"x", std::vector<uint8_t>(40, 1)}});
    ASSERT_TRUE(WriteEnvelope(data + "cut.dat", DataFileKind::FontLib,
                              std::vector<uint8_t>(cutLib.begin(), cutLib.end() - 1)));
    // The category is announced as 2 outlines but gives only 1. ReadOllib must end the program
    // rather than throw as ReadShapeLib does.
    ASSERT_TRUE(WriteEnvelope(data + "outf.dat", DataFileKind::ShapePoints,
                              ShapeLibArchive({{{Rect(0, 0, 64, 64), {0x4000, 3}}}, 2}, {{}, 0})));
    const std::string message = "is not valid or corrupted, please reinstall software from the official website";
    SetMessageBoxHandler(nullptr); // the message goes to stderr
    FtLib::InitLibrary();
    WriteShapesProject(folder.path(), {640});
    ReportRecorder reports; // "/none" lacks the shapes project too: reported, start-up goes on
    // The expected message names stdfs.dat for the short file, for the cut file and for a missing
    // file alike. Parentheses are escaped because the pattern is a regular expression.
    EXPECT_EXIT(FtLib::ReadLib(data + "stdfs.dat"), testing::ExitedWithCode(1), "Data file \\(stdfs.dat\\) " + message);
    EXPECT_EXIT(FtLib::ReadLib(data + "cut.dat"), testing::ExitedWithCode(1), "Data file \\(stdfs.dat\\) " + message);
    EXPECT_EXIT(FtLib::ReadLib(data + "none.dat"), testing::ExitedWithCode(1), "\\(stdfs.dat\\)");
    // The project was written above, so the exit here comes from the damaged outf.dat.
    EXPECT_EXIT(FtLib::ReadOllib(folder.path()), testing::ExitedWithCode(1), "Data file \\(outf.dat\\) " + message);
    EXPECT_EXIT(FtLib::ReadOllib(folder.path() + "/none"), testing::ExitedWithCode(1), "\\(outf.dat\\)");
    FtLib::FreeFt();
}
