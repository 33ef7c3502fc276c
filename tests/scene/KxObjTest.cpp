/*
 * Tests the base scene object: its menu label, its bounds with and without a reflection, and how a
 * composition code folds its bounds into a running rect. It also covers the selection count,
 * transform, cache, equality, copy, colour list and the byte layout and refusals of its record.
 * Dress moves every common field off its default, so a field dropped by IsEqual, CopyTo or Write
 * makes a test fail.
 */
#include "scene/KxObj.h"

#include "BlockRecord.h"
#include "SceneFixture.h"
#include "support/ReportRecorder.h"

#include <cstring>

namespace {

// The label is the kind word, a space and the name, or "unnamed" when the name is empty, capped at
// 20 characters. "Bitmap " plus 13 letters is exactly 20 and is kept. "Shape " plus 15 letters is
// 21, so it becomes 17 characters plus "...". An unknown type gives an empty kind word.
TEST(KxObjLabel, KindWordNameAndCut) {
    struct Case {
        int32_t type;
        const char* name;
        const char* want;
    } cases[] = {
        {KXT_SHAPE, "", "Shape unnamed"},
        {KXT_GROUP, "Logo", "Group Logo"},
        {KXT_BITMAP, "abcdefghijklmnopqrstuvw", "Bitmap abcdefghij..."}, // 23 characters
        {KXT_BITMAP, "abcdefghijklm", "Bitmap abcdefghijklm"},           // exactly 20: kept
        {KXT_SHAPE, "abcdefghijklmno", "Shape abcdefghijk..."},          // 21: cut
        {7, "x", " x"},
    };
    for (const Case& c : cases) {
        KxObj o;
        o.type = c.type;
        o.name = c.name;
        EXPECT_EQ(o.GetMenuLabel(), c.want) << c.name;
    }
}

// GetBounds writes into r and returns it. An unselected object gives an empty rect whatever its
// bounds.
TEST(KxObjRect, BoundsOfAnUnselectedObjectAreEmpty) {
    KxObj o;
    o.bounds = {10, 10, 50, 50};
    CRect r{1, 2, 3, 4};
    EXPECT_TRUE(o.GetBounds(r).IsRectEmpty());
    EXPECT_TRUE(r.IsRectEmpty());
    o.selected = 1;
    EXPECT_EQ(o.GetBounds(r), CRect(10, 10, 50, 50));
}

// GetRect adds the reflection only when asked (argument 1) and when it is enabled. GetBounds of a
// selected object includes the reflection.
TEST(KxObjRect, GetRectAddsTheReflectionOnlyWhenAskedAndOn) {
    KxObj o;
    o.bounds = {10, 0, 50, 100};
    o.reflect.enable = 1;
    o.reflect.Prepare(o.bounds); // 50 rows right under the object
    o.reflect.enable = 0;
    EXPECT_EQ(o.GetRect(1), o.bounds);
    o.reflect.enable = 1;
    EXPECT_EQ(o.GetRect(0), o.bounds);
    EXPECT_EQ(o.GetRect(1), CRect(10, 0, 50, 150));
    o.selected = 1;
    CRect r;
    EXPECT_EQ(o.GetBounds(r), CRect(10, 0, 50, 150));
}

// Empty bounds with a reflection give an empty rect and raise no report.
TEST(KxObjRect, EmptyObjectWithAReflectionHasNoRectAndNoReport) {
    ReportRecorder rec;
    KxObj o;
    o.reflect.enable = 1;
    o.reflect.Prepare(o.bounds);
    EXPECT_TRUE(o.GetRect(1).IsRectEmpty());
    EXPECT_TRUE(rec.reports().empty());
}

// Codes 0, 4 and 9 join the running rect: 0..100 joined with 50..150 by 50..120 gives 0,0,150,120.
// Code 2 intersects, giving 50..100, and a disjoint mask leaves an empty rect.
TEST(KxObjRect, AccumRectFollowsTheCompositionCode) {
    const CRect running(0, 0, 100, 100);
    struct Case {
        uint32_t blend;
        CRect own;
        CRect want;
    } cases[] = {
        {0, {50, 50, 150, 120}, {0, 0, 150, 120}},
        {4, {50, 50, 150, 120}, {0, 0, 150, 120}},
        {9, {50, 50, 150, 120}, {0, 0, 150, 120}},
        {1, {50, 50, 150, 120}, running}, // knockout adds nothing
        {3, {50, 50, 150, 120}, running}, // intersection adds nothing
        {2, {50, 50, 150, 120}, {50, 50, 100, 100}},
        {2, {200, 200, 300, 300}, {}}, // a clipping mask elsewhere leaves nothing
    };
    for (const Case& c : cases) {
        KxObj o;
        o.blend = c.blend;
        o.bounds = c.own;
        CRect r = running;
        o.AccumRect(r);
        EXPECT_EQ(r, c.want) << "blend " << c.blend;
    }
}

// An object counts as 1 only if it is selected and the asked type is -1 or equal to its own type.
TEST(KxObjSelection, CountSelBySelectionAndType) {
    struct Case {
        uint32_t selected;
        int32_t type;
        int32_t asked;
        int want;
    } cases[] = {
        {1, KXT_TEXT, -1, 1},         {1, KXT_BITMAP, -1, 1}, {1, KXT_TEXT, KXT_SHAPE, 0},
        {1, KXT_SHAPE, KXT_SHAPE, 1}, {0, KXT_SHAPE, -1, 0},  {0, KXT_SHAPE, KXT_SHAPE, 0},
    };
    for (const Case& c : cases) {
        KxObj o;
        o.selected = c.selected;
        o.type = c.type;
        EXPECT_EQ(o.CountSel(c.asked), c.want) << c.selected << " " << c.type << " " << c.asked;
    }
}

TEST(KxObjSelection, SelectIfSelectsOnlyTheObjectItself) {
    KxObj a, b;
    a.selected = 1;
    // SelectIf sets the flag to whether the argument is this very object, so passing b deselects
    // a.
    a.SelectIf(&b);
    EXPECT_EQ(a.IsSel(), 0u);
    a.SelectIf(&a);
    EXPECT_EQ(a.IsSel(), 1u);
}

TEST(KxObjTransform, OnlySelectedObjectsTakeTheTransform) {
    KxObj o;
    o.mat = MatTranslateXY(5, 0);
    const Mat4 shift = MatTranslateXY(0, 7);
    o.Transform(MatScale(3), shift);
    EXPECT_EQ(o.mat, MatTranslateXY(5, 0));
    o.selected = 1;
    o.Transform(MatScale(3), shift); // the first matrix is not used
    // The stored matrix is multiplied by the second matrix: translate(5,0) times translate(0,7)
    // gives (5,7).
    EXPECT_EQ(o.mat, MatTranslateXY(5, 7));
}

// An unselected object keeps its cache; only a selected one has it cleared.
TEST(KxObjCache, ClearCacheIfSelTouchesOnlySelectedObjects) {
    KxObj o;
    o.cached = 1;
    o.ClearCacheIfSel();
    EXPECT_EQ(o.IsCached(), 1);
    o.selected = 1;
    o.ClearCacheIfSel();
    EXPECT_EQ(o.IsCached(), 0);
}

// An object with every common field away from its default.
void Dress(KxObj& o) {
    o.name = "Star";
    o.blend = 3;
    o.mat = MatScale(2) * MatTranslateXY(10, -4);
    o.reflect.enable = 1;
    o.reflect.opacity = 0.5f;
    o.glitter.enable = 1;
    o.glitter.rotate = 30;
}

// Each field breaks equality when changed alone. The name is compared with case, and a 1e-6 change
// in one matrix element is caught.
TEST(KxObjCompare, EveryCommonFieldCounts) {
    KxObj base;
    Dress(base);
    struct Case {
        const char* what;
        void (*change)(KxObj&);
    } cases[] = {
        {"type", [](KxObj& o) { o.type = KXT_SHAPE; }},
        {"blend", [](KxObj& o) { o.blend = 1; }},
        {"matrix", [](KxObj& o) { o.mat.m[14] = 1e-6f; }},
        {"name case", [](KxObj& o) { o.name = "star"; }},
        {"reflection", [](KxObj& o) { o.reflect.size = 0.7f; }},
        {"gloss", [](KxObj& o) { o.glitter.grad = 0.1f; }},
    };
    for (const Case& c : cases) {
        KxObj other;
        Dress(other);
        EXPECT_EQ(base.IsEqual(&other), 1) << c.what;
        c.change(other);
        EXPECT_EQ(base.IsEqual(&other), 0) << c.what;
    }
}

TEST(KxObjCompare, CacheBoundsAndSelectionAreNotCompared) {
    KxObj a, b;
    a.selected = 1; // a saved project holds no selection
    a.cached = 1;
    a.bounds = {0, 0, 5, 5};
    a.grect = {1, 1, 2, 2};
    EXPECT_EQ(a.IsEqual(&b), 1);
}

// Bounds are copied too, but the target's cache is cleared.
TEST(KxObjCopy, CopyTakesTheCommonFieldsAndInvalidatesTheCache) {
    KxObj src, dst;
    Dress(src);
    src.selected = 1;
    src.bounds = {1, 2, 3, 4};
    src.cached = 1;
    dst.cached = 1;
    src.CopyTo(&dst);
    EXPECT_EQ(dst.IsEqual(&src), 1);
    EXPECT_EQ(dst.bounds, src.bounds);
    EXPECT_EQ(dst.cached, 0u);
}

TEST(KxObjCopy, CopyStylesTakesReflectionAndGlossOnlyWhenSelected) {
    KxObj src, dst;
    Dress(src);
    dst.cached = 1;
    // An unselected target ignores the call and keeps its cache. A selected one takes the
    // reflection and gloss, keeps its own blend, and has its cache cleared.
    dst.CopyStyles(&src);
    EXPECT_EQ(dst.reflect.enable, 0u);
    EXPECT_EQ(dst.cached, 1u);
    dst.selected = 1;
    dst.CopyStyles(&src);
    EXPECT_EQ(dst.reflect.IsEqual(src.reflect), 1);
    EXPECT_EQ(dst.glitter.IsEqual(src.glitter), 1);
    EXPECT_EQ(dst.blend, 0u) << "the composition code is no style";
    EXPECT_EQ(dst.cached, 0u);
}

TEST(KxObjColors, TheGlossTripleUnlessOnlySelectedAreAsked) {
    KxObj o;
    ColorList list;
    // Asking for selected-only on an unselected object adds nothing. Otherwise the gloss colour is
    // the single entry.
    o.CollectColors(list, 1);
    EXPECT_TRUE(list.empty());
    o.CollectColors(list, 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], &o.glitter.color);
}

TEST(KxObjRecord, RoundTripKeepsEveryStoredField) {
    KxObj src;
    Dress(src);
    src.selected = 1; // not stored: everything reads back unselected
    const auto bytes = ArchiveBytes([&](CArchive& ar) { EXPECT_EQ(src.Write(ar), 1); });
    KxObj back;
    uint64_t left = 1;
    ASSERT_EQ(ReadBlock(back, bytes, &left), 1);
    EXPECT_EQ(left, 0u);
    src.selected = 0;
    EXPECT_EQ(back.IsEqual(&src), 1);
}

// The layout: version 1 as 4 bytes, a length byte and the name, blend as 4 bytes, then 16 floats
// of the matrix starting at byte 11, identity by default. 11 + 64 gives the 75-byte minimum.
TEST(KxObjRecord, RecordStartsWithVersionNameBlendAndMatrix) {
    KxObj o;
    o.name = "ab";
    o.blend = 2;
    const auto bytes = ArchiveBytes([&](CArchive& ar) { o.Write(ar); });
    ASSERT_GE(bytes.size(), 75u);
    const std::vector<uint8_t> head(bytes.begin(), bytes.begin() + 11);
    EXPECT_EQ(head, (std::vector<uint8_t>{1, 0, 0, 0, 2, 'a', 'b', 2, 0, 0, 0}));
    float m0;
    std::memcpy(&m0, bytes.data() + 11, 4);
    EXPECT_EQ(m0, 1.0f);
}

TEST(KxObjRecord, RefusedRecords) {
    KxObj good;
    Dress(good);
    const auto bytes = ArchiveBytes([&](CArchive& ar) { good.Write(ar); });
    // 13 bytes before the matrix for the name "Star". The matrix takes 64 bytes and the reflection
    // block 20, and the gloss block follows.
    const size_t matAt = 4 + 1 + 4 + 4; // version, name "Star", blend
    const size_t reflectAt = matAt + 64;
    const size_t glitterAt = reflectAt + 20;
    struct Case {
        const char* what;
        size_t at;
        uint32_t word;
    } cases[] = {
        {"object version 2", 0, 2},
        {"matrix element NaN", matAt + 8, 0x7FC00000},
        {"matrix element infinite", matAt + 60, 0x7F800000},
        {"reflection version 2", reflectAt, 2},
        {"gloss version 3", glitterAt, 3},
    };
    for (const Case& c : cases) {
        auto bad = bytes;
        std::memcpy(bad.data() + c.at, &c.word, 4);
        KxObj back;
        uint64_t left = 0;
        EXPECT_EQ(ReadBlock(back, bad, &left), 0) << c.what;
        // A bad version stops the read at once: only its 4 bytes are used.
        if (c.at == 0) {
            EXPECT_EQ(left, bytes.size() - 4) << "nothing read after the version";
        }
    }
}

// A record cut at 30 bytes ends inside the matrix, and the read throws rather than returning 0.
TEST(KxObjRecord, CutRecordThrowsEndOfFile) {
    KxObj o;
    const auto bytes = ArchiveBytes([&](CArchive& ar) { o.Write(ar); });
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 30);
    KxObj back;
    EXPECT_THROW(ReadBlock(back, cut), CArchiveException);
}

TEST(KxObjBase, UpdateAndRenderOfTheBaseFail) {
    KxObj o;
    SImage img;
    const Mat4 id = MatIdentity();
    // The base Update and Render return 1. GetProp answers no key and leaves v unchanged.
    EXPECT_EQ(o.Update(id, id, id), 1);
    EXPECT_EQ(o.Render(img, {}), 1);
    PropValue v = 42;
    EXPECT_EQ(o.GetProp("styles.general.blend", v), 0);
    EXPECT_EQ(v, 42);
}

} // namespace
