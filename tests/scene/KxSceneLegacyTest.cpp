// Project files of record versions 0 to 9, built here field by field.
#include "scene/KxScene.h"

#include "BlockRecord.h"
#include "SceneFixture.h"
#include "graphics/DataEnvelope.h"
#include "graphics/Float3Archive.h"
#include "scene/FiFrame.h"
#include "scene/KxText.h"
#include "support/MessageBoxRecorder.h"
#include "support/ProgramFolderFiles.h"
#include "support/ReportRecorder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

// Records name only the fields that differ from their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// A legacy line record's fields as the test writes them.
struct Line {
    // u is the line record version. PutLine writes heights as floats only for 3, and version 4 is
    // refused by the reader.
    uint32_t u = 3;
    std::string text = "Logo";
    float stretch = 1;
    float height = 48, width = 48; // whole numbers below line version 3
    int32_t spacing = 0;
    float turn = 0;
    uint32_t mirror = 0, rotated = 0;
    HlsColor fill = {10, 20, 30};
    uint32_t strokeOn = 0, shadowOn = 0;
    int32_t shadowSize = 0;
    float strokeOpacity = 0.5f, strokeSize = 0.5f;
    HlsColor strokeColor = {40, 50, 60};
    int32_t shadowAngle = 45, shadowDistance = 5;
    float shadowOpacity = 0.5f;
    HlsColor shadowColor = {70, 80, 90};
    uint32_t gradientOn = 0;
    int32_t gradientAngle = 90;
    HlsColor gradientStart = {1, 2, 3}, gradientEnd = {4, 5, 6};
    float gradientStartOpacity = 1, gradientEndOpacity = 1;
    std::string font = "Arial";
    // Bytes of a packed outline appended after the line. A non-empty vector also sets the kind
    // field to 0x1000 in place of −1.
    std::vector<uint8_t> outline; // an outline record: kind 0x1000
};

struct Obj {
    // w is the object version. Only 1 writes the position as floats; any other value writes it as
    // whole numbers, and 2 is refused by the reader.
    uint32_t w = 1;
    Line line;
    int32_t type = KXT_TEXT;
    float x = 12, y = -7; // whole numbers in object version 0
};

// Written only from head version 2 on.
struct Canvas {
    HlsColor bk = {100, 110, 120};
    uint32_t fixed = 1;
    int32_t width = 320, height = 200;
};

void PutLine(CArchive& ar, const Line& l) {
    // Fixed field order: line version, the outline kind (−1 when there is no outline), text and
    // stretch.
    ar << l.u << (l.outline.empty() ? int32_t(-1) : int32_t(0x1000)) << l.text << l.stretch;
    if (l.u == 3)
        ar << l.height << l.width;
    else
        ar << int32_t(l.height) << int32_t(l.width);
    // The 99.0f and the 77 fill fields whose values none of these tests check.
    ar << l.spacing << l.turn << 99.0f << l.mirror << uint32_t(77) << l.rotated;
    WriteFloat3(ar, l.fill);
    ar << l.strokeOn << l.shadowOn << l.shadowSize << l.strokeOpacity << l.strokeSize;
    WriteFloat3(ar, l.strokeColor);
    ar << l.shadowAngle << l.shadowDistance << l.shadowOpacity;
    WriteFloat3(ar, l.shadowColor);
    ar << l.gradientOn << l.gradientAngle;
    WriteFloat3(ar, l.gradientStart);
    WriteFloat3(ar, l.gradientEnd);
    ar << l.gradientStartOpacity << l.gradientEndOpacity;
    // Version 0 font: a byte count, then each character plus its index modulo 256; "ABC" is stored
    // as 65, 67, 69.
    if (l.u == 0) {
        // Byte i holds the character plus i.
        ar << uint32_t(l.font.size());
        for (size_t i = 0; i < l.font.size(); ++i)
            ar << uint8_t(uint8_t(l.font[i]) + i);
    } else {
        ar << l.font;
    }
    // From line version 2 on, one more word comes before the outline bytes.
    if (l.u >= 2) ar << uint32_t(0xABCD);
    // The outline bytes follow raw, with no length; an empty outline writes nothing.
    ar.Write(l.outline.data(), l.outline.size());
}

void PutObj(CArchive& ar, const Obj& o) {
    ar << o.w;
    PutLine(ar, o.line);
    // This string is not taken as the name: text objects read back with an empty name, and a shape
    // takes its name from the line text.
    ar << std::string("unused");
    // Position and two scale words: floats for object version 1, otherwise truncated to int32.
    if (o.w == 1)
        ar << o.x << o.y << 1.0f << 1.0f;
    else
        ar << int32_t(o.x) << int32_t(o.y) << int32_t(1) << int32_t(1);
    ar << o.type;
}

// Head: the two words, the background colour, the object count and a fixed word, then the canvas
// from version 2 and three more fields from version 4. The count sits at bytes 20 to 23, which the
// damaged-count case below relies on.
std::vector<uint8_t> LegacyRecord(uint32_t v, const std::vector<Obj>& objs, const Canvas& c = {}) {
    return ArchiveBytes([&](CArchive& ar) {
        ar << uint32_t(14815) << v;
        WriteFloat3(ar, c.bk);
        ar << uint32_t(objs.size()) << uint32_t(0x5555);
        if (v >= 2) ar << c.fixed << c.width << c.height;
        if (v >= 4) ar << uint32_t(1) << uint32_t(2) << 3.5f;
        for (const Obj& o : objs)
            PutObj(ar, o);
    });
}

// The outline record of a square of side 640 at (64, 128).
std::vector<uint8_t> SquareRecord() {
    // Packs the square into a GlyphStore and returns its written bytes for use as a line's outline
    // record.
    KxOutline ol;
    MakeOutline(ol, {Square(64, 128, 640)});
    GlyphStore g;
    g.Pack(ol);
    return ArchiveBytes([&](CArchive& ar) { g.Write(ar); });
}

// The line text "star" becomes the shape's name after the read, and the square outline becomes its
// contours.
Obj ShapeObj(Line line = {}) {
    Obj o;
    o.type = KXT_SHAPE;
    o.line = std::move(line);
    o.line.text = "star";
    o.line.outline = SquareRecord();
    return o;
}

class KxSceneLegacyTest : public SceneTest {
  protected:
    // Reads the record into doc; left receives the bytes not read.
    int Read(const std::vector<uint8_t>& bytes, uint64_t* left = nullptr) {
        return ReadBlock(doc, bytes, left);
    }

    KxSceneHolder doc;
};

// Only x and y are compared.
void ExpectPoint(const Mat4& m, Vec3 in, Vec3 out, const char* what) {
    const Vec3 p = MatTransformPoint(m, in);
    EXPECT_NEAR(p.x, out.x, 1e-4) << what;
    EXPECT_NEAR(p.y, out.y, 1e-4) << what;
}

// Covers head versions 0 to 9 with the same two objects.
TEST_F(KxSceneLegacyTest, EveryHeadVersionReadsItsCanvasFields) {
    for (uint32_t v = 0; v <= 9; ++v) {
        doc.Clear();
        // These start out unlike the file's canvas, so the checks show which fields a read
        // overwrites and which it leaves alone.
        doc.fixed = 0, doc.width = 800, doc.height = 600;
        doc.units = 2, doc.dpi = 300, doc.transparent = 1;
        // Starts at 1 so a read that never sets it cannot pass the check for 0.
        uint64_t left = 1;
        ASSERT_EQ(Read(LegacyRecord(v, {Obj{}, ShapeObj()}), &left), 1) << v;
        EXPECT_EQ(left, 0u) << v;
        EXPECT_EQ(doc.bkcolor, (HlsColor{100, 110, 120})) << v;
        // The canvas size from version 2 on; the rest is never in the head.
        EXPECT_EQ(doc.fixed, v >= 2 ? 1u : 0u) << v;
        EXPECT_EQ(doc.width, v >= 2 ? 320 : 800) << v;
        EXPECT_EQ(doc.height, v >= 2 ? 200 : 600) << v;
        EXPECT_EQ(doc.units, 2u) << v;
        EXPECT_EQ(doc.dpi, 300u) << v;
        EXPECT_EQ(doc.transparent, 1u) << v;
        ASSERT_EQ(doc.objs.size(), 2u) << v;
        EXPECT_EQ(static_cast<KxText*>(doc.objs[0])->text, "Logo") << v;
        EXPECT_EQ(doc.objs[1]->name, "star") << v;
    }
}

// All eight pairs of object version 0 to 1 and line version 0 to 3. Whole-number values are used
// so the int32 encodings lose nothing.
TEST_F(KxSceneLegacyTest, EveryObjectAndLineVersionReadsTheSameObjects) {
    for (uint32_t w = 0; w <= 1; ++w) {
        for (uint32_t u = 0; u <= 3; ++u) {
            Obj text;
            text.w = w;
            text.line.u = u;
            text.line.spacing = 12;
            text.line.height = 24;
            text.line.stretch = 1.5f;
            Obj shape = ShapeObj();
            shape.w = w;
            shape.line.u = u;
            shape.line.width = 30;
            shape.line.height = 20;
            shape.x = 100, shape.y = 50;
            doc.Clear();
            uint64_t left = 1;
            ASSERT_EQ(Read(LegacyRecord(5, {text, shape}), &left), 1) << w << u;
            EXPECT_EQ(left, 0u) << w << u;
            ASSERT_EQ(doc.objs.size(), 2u);
            ASSERT_EQ(doc.objs[0]->type, KXT_TEXT);
            const auto* t = static_cast<KxText*>(doc.objs[0]);
            EXPECT_EQ(t->text, "Logo") << w << u;
            EXPECT_EQ(t->font, "Arial") << w << u;
            // Spacing is 12 over a height of 24, giving 0.5.
            EXPECT_EQ(t->spacing, 0.5f) << w << u;
            // The text's x scale is stretch × height, 1.5 × 24 = 36; its y scale is the height,
            // 24. The line width plays no part.
            EXPECT_EQ(t->mat, MatScaleXY(36, 24) * MatTranslateXY(12, -7)) << w << u;
            EXPECT_EQ(t->name, "");
            ASSERT_EQ(doc.objs[1]->type, KXT_SHAPE);
            const auto* s = static_cast<KxShape*>(doc.objs[1]);
            EXPECT_EQ(s->name, "star");
            // A shape is scaled by its own width and height, 30 × 20, then moved to its position.
            EXPECT_EQ(s->mat, MatScaleXY(30, 20) * MatTranslateXY(100, 50)) << w << u;
            KxOutline ol;
            ASSERT_EQ(s->LoadShape(&ol), 0);
            EXPECT_EQ(ContoursOf(ol), Contours{Square(64, 128, 640)}) << w << u;
        }
    }
}

// Fractions survive only through the defaults of object version 1 and line version 3, where size
// and position are written as floats.
TEST_F(KxSceneLegacyTest, FractionalSizesNeedLineVersion3) {
    Obj o = ShapeObj();
    o.line.width = 30.5f;
    o.line.height = 20.25f;
    o.x = 1.5f;
    ASSERT_EQ(Read(LegacyRecord(9, {o})), 1);
    EXPECT_EQ(doc.objs[0]->mat, MatScaleXY(30.5f, 20.25f) * MatTranslateXY(1.5f, -7));
}

TEST_F(KxSceneLegacyTest, ShapesAreMirroredFirstThenTurnedThenPlaced) {
    // A 30 x 20 shape at (100, 50); a quarter turn takes +x to -y.
    struct Case {
        const char* what;
        uint32_t mirror, rotated;
        Vec3 right, down; // where (1, 0) and (0, 1) go
    } cases[] = {
        {"mirrored left to right, turned", 1, 1, {100, 80, 0}, {120, 50, 0}},
        {"turned", 0, 1, {100, 20, 0}, {120, 50, 0}},
        {"turn without the rotated flag", 1, 0, {70, 50, 0}, {100, 70, 0}},
        {"mirrored top to bottom", 2, 0, {130, 50, 0}, {100, 30, 0}},
    };
    for (const Case& c : cases) {
        Obj o = ShapeObj();
        o.line.width = 30, o.line.height = 20, o.line.turn = 0.25f;
        o.line.mirror = c.mirror, o.line.rotated = c.rotated;
        o.x = 100, o.y = 50;
        doc.Clear();
        ASSERT_EQ(Read(LegacyRecord(9, {o})), 1) << c.what;
        ExpectPoint(doc.objs[0]->mat, {1, 0, 0}, c.right, c.what);
        ExpectPoint(doc.objs[0]->mat, {0, 1, 0}, c.down, c.what);
    }
}

TEST_F(KxSceneLegacyTest, TextSpacingIsAFractionOfTheHeight) {
    struct Case {
        float height;
        int32_t spacing;
        float expected;
    } cases[] = {{48, 12, 0.25f}, {48, -24, -0.5f}, {0, 12, 0}};
    for (const Case& c : cases) {
        Obj o;
        o.line.height = c.height;
        o.line.spacing = c.spacing;
        o.x = 3, o.y = 4;
        doc.Clear();
        ASSERT_EQ(Read(LegacyRecord(9, {o})), 1) << c.height;
        const auto* t = static_cast<KxText*>(doc.objs[0]);
        EXPECT_EQ(t->spacing, c.expected) << c.height;
        // With the default stretch of 1, a text is scaled by its height on both axes.
        EXPECT_EQ(t->mat, MatScaleXY(c.height, c.height) * MatTranslateXY(3, 4)) << c.height;
    }
}

TEST_F(KxSceneLegacyTest, FontNames) {
    struct Case {
        uint32_t u;
        std::string stored, font;
    } cases[] = {
        {0, "ABC", "ABC"},           // stored as 65, 67, 69
        {0, "", ""},                 // count 0
        {0, "\xFF\xFF", "\xFF\xFF"}, // plus the index wraps past 255
        {1, "(win) Arial", "Arial"},
        {2, "(WIN)Arial", "rial"}, // six characters always go
        {3, "(win)", ""},
        {3, "(wiN)x", ""},
        {3, "(win", "(win"},
        {3, "Arial (win)", "Arial (win)"},
    };
    for (const Case& c : cases) {
        Obj o;
        o.line.u = c.u;
        o.line.font = c.stored;
        doc.Clear();
        ASSERT_EQ(Read(LegacyRecord(9, {o})), 1) << c.stored;
        EXPECT_EQ(static_cast<KxText*>(doc.objs[0])->font, c.font) << c.stored;
    }

    // The bytes 65, 66, 67 read as three characters of code 65.
    auto bytes = LegacyRecord(9, {Obj{.line = {.u = 0, .font = "ABC"}}});
    // The encoded count of 3 and the bytes 65, 67, 69 for "ABC" are found in the record and
    // changed to 65, 66, 67. Taking the index off each gives 65 − 0, 66 − 1 and 67 − 2, all "A".
    const std::vector<uint8_t> encoded = {3, 0, 0, 0, 65, 67, 69};
    auto at = std::search(bytes.begin(), bytes.end(), encoded.begin(), encoded.end());
    ASSERT_NE(at, bytes.end());
    at[5] = 66, at[6] = 67;
    doc.Clear();
    ASSERT_EQ(Read(bytes), 1);
    EXPECT_EQ(static_cast<KxText*>(doc.objs[0])->font, "AAA");
}

TEST_F(KxSceneLegacyTest, FillStrokeAndShadowAreConverted) {
    Line l;
    l.gradientOn = 1, l.gradientAngle = 45;
    // Degrees become radians, opacity 2 is brought down to 1, stroke size 0.75 becomes 15 (× 20),
    // shadow size 7 becomes 3.5 (÷ 2), and the distance −9 is kept with its sign.
    l.gradientStartOpacity = 0.25f, l.gradientEndOpacity = 2; // brought into 0..1
    l.strokeOn = 1, l.strokeSize = 0.75f, l.strokeOpacity = 0.8f;
    l.shadowOn = 1, l.shadowSize = 7, l.shadowOpacity = 0.6f, l.shadowAngle = 180, l.shadowDistance = -9;
    for (int32_t type : {KXT_TEXT, KXT_SHAPE}) {
        // The same line is read once as a text and once as a shape, and both must convert the same
        // way.
        Obj o = type == KXT_SHAPE ? ShapeObj(l) : Obj{.line = l};
        doc.Clear();
        ASSERT_EQ(Read(LegacyRecord(9, {o})), 1);
        const auto* s = static_cast<KxShape*>(doc.objs[0]);
        EXPECT_EQ(s->gradient.fill, 1u);
        EXPECT_EQ(s->gradient.color, l.fill);
        EXPECT_EQ(s->gradient.angle, 45 * kBlockPi / 180);
        ASSERT_EQ(s->gradient.gd.colors.size(), 2u);
        ASSERT_EQ(s->gradient.gd.opacs.size(), 2u);
        EXPECT_EQ(s->gradient.gd.colors[0].pos, 0);
        EXPECT_EQ(s->gradient.gd.colors[0].colour, l.gradientStart);
        EXPECT_EQ(s->gradient.gd.colors[1].pos, 1);
        EXPECT_EQ(s->gradient.gd.colors[1].colour, l.gradientEnd);
        EXPECT_EQ(s->gradient.gd.opacs[0].opacity, 0.25f);
        EXPECT_EQ(s->gradient.gd.opacs[1].opacity, 1);
        EXPECT_EQ(s->stroke.enable, 1u);
        EXPECT_EQ(s->stroke.size, 15);
        EXPECT_EQ(s->stroke.opacity, 0.8f);
        EXPECT_EQ(s->stroke.color, l.strokeColor);
        EXPECT_EQ(s->stroke.style, 1u); // kept
        EXPECT_EQ(s->outshad.enable, 1u);
        EXPECT_EQ(s->outshad.size, 3.5f);
        EXPECT_EQ(s->outshad.opacity, 0.6f);
        EXPECT_EQ(s->outshad.angle, 180 * kBlockPi / 180);
        EXPECT_EQ(s->outshad.distance, -9);
        EXPECT_EQ(s->outshad.color, l.shadowColor);
        EXPECT_EQ(s->inshad.enable, 0u);
        EXPECT_EQ(s->emboss.enable, 0u);
    }

    // Switched off: a solid fill of the fill colour; stroke and shadow keep
    // their defaults.
    doc.Clear();
    ASSERT_EQ(Read(LegacyRecord(9, {ShapeObj()})), 1);
    const auto* s = static_cast<KxShape*>(doc.objs[0]);
    const KxShape fresh;
    EXPECT_EQ(s->gradient.fill, 0u);
    EXPECT_EQ(s->gradient.color, (HlsColor{10, 20, 30}));
    EXPECT_TRUE(s->stroke.IsEqual(fresh.stroke));
    EXPECT_TRUE(s->outshad.IsEqual(fresh.outshad));
    EXPECT_EQ(GradDef::Differs(s->gradient.gd, fresh.gradient.gd), 0);
}

TEST_F(KxSceneLegacyTest, BitmapsAreSkippedAndGroupsStayEmpty) {
    Obj bitmap;
    bitmap.type = KXT_BITMAP;
    Obj group;
    group.type = KXT_GROUP;
    // Of four objects three remain: the bitmap is dropped, and the group is created without
    // children.
    ASSERT_EQ(Read(LegacyRecord(9, {Obj{}, bitmap, group, ShapeObj()})), 1);
    ASSERT_EQ(doc.objs.size(), 3u);
    EXPECT_EQ(doc.objs[0]->type, KXT_TEXT);
    EXPECT_EQ(doc.objs[1]->type, KXT_GROUP);
    EXPECT_TRUE(static_cast<KxGroup*>(doc.objs[1])->objs.empty());
    EXPECT_EQ(doc.objs[2]->type, KXT_SHAPE);
}

TEST_F(KxSceneLegacyTest, ACanvasSizeOutOfRangeKeepsTheCanvas) {
    // Heights 0, −5 and 65001 make the read keep fixed, width and height as they were, while the
    // objects are still read.
    for (int32_t bad : {0, -5, 65001}) {
        doc.Clear();
        doc.fixed = 0, doc.width = 800, doc.height = 600;
        ASSERT_EQ(Read(LegacyRecord(3, {Obj{}}, {.fixed = 1, .width = 320, .height = bad})), 1) << bad;
        EXPECT_EQ(doc.fixed, 0u);
        EXPECT_EQ(doc.width, 800);
        EXPECT_EQ(doc.height, 600);
        EXPECT_EQ(doc.objs.size(), 1u);
    }
}

TEST_F(KxSceneLegacyTest, BadRecordsFailKeepingTheObjectsBefore) {
    ReportRecorder reports;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto withLine = [](auto edit) {
        Obj o = ShapeObj();
        edit(o.line);
        return o;
    };
    // The fifth byte of the outline record is zeroed; the test's own comment says this leaves one
    // contour with no points.
    std::vector<uint8_t> badOutline = SquareRecord();
    badOutline[4] = 0; // no points but one contour
    std::vector<uint8_t> manyObjects = LegacyRecord(9, {Obj{}});
    // The count 1 at bytes 20 to 23 becomes 1 + 2^24 = 16,777,217 while the record holds one
    // object; objectsLeft for this case is 0.
    manyObjects[23] = 0x01; // the count's high byte
    std::vector<uint8_t> longFont = LegacyRecord(9, {Obj{}, Obj{.line = {.u = 0, .font = "ABC"}}});
    const std::vector<uint8_t> count3 = {3, 0, 0, 0, 65, 67, 69};
    auto at = std::search(longFont.begin(), longFont.end(), count3.begin(), count3.end());
    ASSERT_NE(at, longFont.end());
    // Setting the second count byte to 0x10 turns the count 3 into 3 + 16 × 256 = 4099.
    at[1] = 0x10; // 4099 bytes of font in a much shorter file
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t objectsLeft;
    } cases[] = {
        {"line version 4", LegacyRecord(9, {Obj{}, withLine([](Line& l) { l.u = 4; })}), 1},
        {"object version 2", LegacyRecord(9, {Obj{}, Obj{.w = 2}}), 1},
        {"unknown type 3", LegacyRecord(9, {Obj{}, Obj{.type = 3}}), 1},
        {"unknown type -2", LegacyRecord(9, {Obj{}, Obj{.type = KXT_ROOT}}), 1},
        {"font count beyond the bytes", longFont, 1},
        {"object count beyond the bytes", manyObjects, 0},
        {"refused outline", LegacyRecord(9, {Obj{}, withLine([&](Line& l) { l.outline = badOutline; })}), 1},
        {"height not a number", LegacyRecord(9, {withLine([&](Line& l) { l.height = nan; })}), 0},
        {"width infinite", LegacyRecord(9, {withLine([&](Line& l) { l.width = inf; })}), 0},
        {"stretch x height too large",
         LegacyRecord(9, {withLine([](Line& l) { l.stretch = l.height = 1e30f; })}), 0},
        {"spacing / height too large",
         LegacyRecord(9, {withLine([](Line& l) { l.height = 1e-44f, l.spacing = 1 << 30; })}), 0},
        {"stroke size x 20 too large", LegacyRecord(9, {withLine([](Line& l) { l.strokeSize = 3e37f; })}), 0},
        {"turn too large", LegacyRecord(9, {withLine([](Line& l) { l.turn = 3e38f; })}), 0},
        {"colour not a number", LegacyRecord(9, {withLine([&](Line& l) { l.shadowColor.s = nan; })}), 0},
        {"x not a number", LegacyRecord(9, {Obj{.x = nan}}), 0},
        {"background not a number", LegacyRecord(9, {}, {.bk = {0, nan, 0}}), 0},
    };
    for (const Case& c : cases) {
        doc.Clear();
        // −1 means no result and −2 means an exception was thrown; only a returned 0 passes, so a
        // bad record must be refused and never thrown out of Read.
        int result = -1;
        try {
            result = Read(c.bytes);
        } catch (const CArchiveException&) {
            result = -2;
        }
        EXPECT_EQ(result, 0) << c.what;
        EXPECT_EQ(doc.objs.size(), c.objectsLeft) << c.what;
    }
    EXPECT_TRUE(reports.reports().empty());
}

class KxSceneLegacyFileTest : public SceneTest {
  protected:
    // Wraps a raw record in a Project envelope and writes it into the temporary folder.
    std::string Write(const char* name, const std::vector<uint8_t>& record) {
        const std::string path = folder.path() + "/" + name;
        EXPECT_TRUE(WriteEnvelope(path, DataFileKind::Project, record));
        return path;
    }

    TempProgramFolder folder;
    MessageBoxRecorder boxes;
};

// A .tv8 written by the current writer reads back equal. A .vumo holding a version 7 record is
// read as a legacy record, so the record's version, not the file name, decides how it is read.
TEST_F(KxSceneLegacyFileTest, TheVersionInsideDecidesNotTheExtension) {
    KxScene doc;
    doc.width = 123;
    KxGroup::CreateObj(&doc, KXT_TEXT, 1);
    const std::string tv8 = folder.path() + "/current.tv8";
    ASSERT_EQ(doc.Write(tv8), 1);
    KxScene back;
    ASSERT_EQ(back.Read(tv8), 1);
    EXPECT_TRUE(back.IsEqual(&doc));

    const std::string vumo = Write("old.vumo", LegacyRecord(7, {Obj{}, ShapeObj()}));
    ASSERT_EQ(back.Read(vumo), 1);
    ASSERT_EQ(back.objs.size(), 2u);
    EXPECT_EQ(back.width, 320);
    EXPECT_EQ(static_cast<KxText*>(back.objs[0])->text, "Logo");
    EXPECT_EQ(back.objs[1]->name, "star");
    EXPECT_TRUE(boxes.texts().empty());

    // Saved again it is an ordinary current document.
    const std::string saved = folder.path() + "/saved.vumo";
    // Writing the converted document gives a current file, which rereads equal to it.
    ASSERT_EQ(back.Write(saved), 1);
    KxScene again;
    ASSERT_EQ(again.Read(saved), 1);
    EXPECT_TRUE(again.IsEqual(&back));
}

TEST_F(KxSceneLegacyFileTest, ALineVersion4FailsTheWholeFile) {
    Obj bad;
    bad.line.u = 4;
    // The bad line sits in the second of three objects. The read fails with the damaged-records
    // message, and only the first object is left.
    const std::string path = Write("bad.vumo", LegacyRecord(7, {Obj{}, bad, Obj{}}));
    KxScene doc;
    EXPECT_EQ(doc.Read(path), 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"File could not be opened: " + path +
                                                      "\nThe file's records are damaged"});
    EXPECT_EQ(doc.objs.size(), 1u);
}

} // namespace
