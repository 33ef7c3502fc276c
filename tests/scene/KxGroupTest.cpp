/*
 * Tests a group object that owns child objects. CreateObj builds a child from a type code and can
 * append it to a group. Selection and style keys pass between the group and its selected children.
 * Rendering combines the children by their composition codes, and records round-trip through an
 * archive. Most tests build a small tree with AddSquare or Trio, select part of it, then check
 * each child's fields. The last tests build group byte streams by hand with GroupRecord, TypeCode
 * and NestedGroups, and check which ones ReadBlock refuses without raising a report.
 */
#include "scene/KxGroup.h"

#include "BlockRecord.h"
#include "SceneFixture.h"
#include "scene/KxBitmap.h"
#include "scene/KxShape.h"
#include "scene/KxText.h"
#include "support/ReportRecorder.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

using KxGroupTest = SceneTest;

// Creates a shape and appends it to g (last argument 1), then makes it a square with its corner at
// x, y. Call order is the order in objs.
KxShape* AddSquare(KxGroup& g, float x, float y, float size) {
    auto* s = static_cast<KxShape*>(KxGroup::CreateObj(&g, KXT_SHAPE, 1));
    MakeSquareShape(*s, x, y, size);
    return s;
}

// Each of the four codes yields the matching class with its type field set. Because each is
// appended, objs lists them in creation order.
TEST_F(KxGroupTest, CreateObjMakesTheKnownKindsAndAppendsOnTop) {
    KxGroup g;
    KxObj* shape = KxGroup::CreateObj(&g, KXT_SHAPE, 1);
    KxObj* group = KxGroup::CreateObj(&g, KXT_GROUP, 1);
    KxObj* text = KxGroup::CreateObj(&g, KXT_TEXT, 1);
    KxObj* bitmap = KxGroup::CreateObj(&g, KXT_BITMAP, 1);
    ASSERT_NE(dynamic_cast<KxShape*>(shape), nullptr);
    ASSERT_NE(dynamic_cast<KxGroup*>(group), nullptr);
    ASSERT_NE(dynamic_cast<KxText*>(text), nullptr);
    ASSERT_NE(dynamic_cast<KxBitmap*>(bitmap), nullptr);
    EXPECT_EQ(shape->type, KXT_SHAPE);
    EXPECT_EQ(group->type, KXT_GROUP);
    EXPECT_EQ(text->type, KXT_TEXT);
    EXPECT_EQ(bitmap->type, KXT_BITMAP);
    EXPECT_EQ(g.objs, (std::vector<KxObj*>{shape, group, text, bitmap}));

    // With 0 as the last argument the object is made but not appended, so the caller must delete
    // it. The unique_ptr does this, and objs stays at 4.
    std::unique_ptr<KxObj> loose(KxGroup::CreateObj(&g, KXT_SHAPE, 0));
    EXPECT_NE(loose, nullptr);
    EXPECT_EQ(g.objs.size(), 4u);
}

TEST_F(KxGroupTest, CreateObjReportsCodesWithoutAClass) {
    // KXT_ROOT, 3 and -7 have no class. Each must return null, append nothing and raise exactly
    // one report, "o!=NULL". A new recorder in each pass keeps reports from piling up across
    // codes.
    for (int32_t code : {int32_t(KXT_ROOT), 3, -7}) {
        ReportRecorder rec;
        KxGroup g;
        EXPECT_EQ(KxGroup::CreateObj(&g, code, 1), nullptr) << code;
        EXPECT_TRUE(g.objs.empty());
        EXPECT_EQ(rec.expressions(), std::vector<std::string>{"o!=NULL"}) << code;
    }
}

TEST_F(KxGroupTest, SelectionFollowsTheChildren) {
    KxGroup empty;
    // SetSelected(1) on a group with no children leaves it unselected, and it still counts as
    // cached.
    empty.SetSelected(1);
    EXPECT_EQ(empty.selected, 0u) << "an empty group cannot be selected";
    EXPECT_EQ(empty.IsCached(), 1);

    KxGroup root;
    KxShape* a = AddSquare(root, 0, 0, 10);
    auto* inner = static_cast<KxGroup*>(KxGroup::CreateObj(&root, KXT_GROUP, 1));
    auto* innerMost = static_cast<KxGroup*>(KxGroup::CreateObj(inner, KXT_GROUP, 1));
    KxShape* deep = AddSquare(*innerMost, 0, 0, 10);
    KxShape* b = AddSquare(*inner, 0, 0, 10);

    // Selecting a shape three levels down marks it and each group on the path up to root, but not
    // the siblings a and b. CountSel(-1) counts only selected non-group objects, so the answer is
    // 1.
    root.SelectIf(deep);
    EXPECT_EQ(deep->selected, 1u);
    EXPECT_EQ(innerMost->selected, 1u);
    EXPECT_EQ(inner->selected, 1u);
    EXPECT_EQ(root.selected, 1u);
    EXPECT_EQ(a->selected, 0u);
    EXPECT_EQ(b->selected, 0u);
    EXPECT_EQ(root.CountSel(-1), 1);

    root.SelectIf(inner); // the whole group and everything under it
    EXPECT_EQ(a->selected, 0u);
    EXPECT_EQ(b->selected, 1u);
    EXPECT_EQ(deep->selected, 1u);
    // After inner is selected, b and deep are the two selected shapes, and a stays unselected.
    EXPECT_EQ(root.CountSel(KXT_SHAPE), 2);
    EXPECT_EQ(root.CountSel(KXT_TEXT), 0);
    EXPECT_EQ(root.CountSel(-1), 2) << "groups themselves are not counted";

    // Clearing the root goes down through every level, inner included.
    root.SetSelected(0);
    EXPECT_EQ(root.CountSel(-1), 0);
    EXPECT_EQ(inner->selected, 0u);
}

TEST_F(KxGroupTest, FindSelTextAsksTheChildren) {
    KxGroup g;
    KxShape* s = AddSquare(g, 0, 0, 10);
    s->selected = 1;
    // A selected shape gives no text back; FindSelText returns null here.
    EXPECT_EQ(g.FindSelText(s), nullptr) << "only a text finds itself";
}

// A group of three shapes: a and b selected, c not.
struct Trio {
    KxGroup g;
    KxShape* a;
    KxShape* b;
    KxShape* c;
    Trio() {
        a = AddSquare(g, 0, 0, 10);
        b = AddSquare(g, 20, 0, 10);
        c = AddSquare(g, 40, 0, 10);
        a->selected = b->selected = 1;
        // The flags are set by hand instead of through SelectIf, so the group's own flag has to be
        // set here too.
        g.selected = 1;
    }
};

// Both keys are answered by the group itself. GetProp returns 1 only when a selected child has the
// block enabled, and the unselected c never counts.
TEST_F(KxGroupTest, ReflectionAndGlossKeysAnswerFromTheFirstEnabledSelectedChild) {
    for (const char* block : {"reflect", "glitter"}) {
        const std::string key = std::string("styles.") + block + ".enable";
        Trio t;
        auto blockOf = [&](KxShape* s) -> uint32_t& {
            return std::string(block) == "reflect" ? s->reflect.enable : s->glitter.enable;
        };
        PropValue v = -1;
        // Even with nothing enabled, v is overwritten (to 0) rather than left at -1.
        EXPECT_EQ(t.g.GetProp(key, v), 0) << "none enabled";
        EXPECT_EQ(v, 0) << "the last selected child wrote its value";

        blockOf(t.c) = 1; // not selected: does not count
        v = -1;
        EXPECT_EQ(t.g.GetProp(key, v), 0) << block;

        blockOf(t.b) = 1;
        v = -1;
        EXPECT_EQ(t.g.GetProp(key, v), 1) << block;
        EXPECT_EQ(v, 1);

        // SetProp writes only to the selected a and b and clears their caches. c keeps both its
        // value and its cache.
        t.a->cached = t.b->cached = t.c->cached = 1;
        t.g.SetProp(key, 0);
        EXPECT_EQ(blockOf(t.a), 0u);
        EXPECT_EQ(blockOf(t.b), 0u);
        EXPECT_EQ(blockOf(t.c), 1u) << "unselected children keep their value";
        EXPECT_EQ(t.a->cached, 0u);
        EXPECT_EQ(t.c->cached, 1u);
    }
}

// Setting 40 stores 0.1 in each selected child's reflection, and reading gives 40 back once a's
// reflection is enabled. The key's value and the stored field differ by a factor of 400.
TEST_F(KxGroupTest, ReflectionValuesTravelInFormUnits) {
    Trio t;
    t.g.SetProp("styles.reflect.pos", 40);
    EXPECT_EQ(t.a->reflect.pos, 0.1f);
    t.a->reflect.enable = 1;
    PropValue v = 0;
    EXPECT_EQ(t.g.GetProp("styles.reflect.pos", v), 1);
    EXPECT_EQ(v, 40);
}

// Blend and objname are read from the first selected child, a. b's blend 3 and name "bee" are
// ignored, and objname hands out a pointer to a's own string.
TEST_F(KxGroupTest, CompositionCodeAndNameOfTheSelectedChildren) {
    Trio t;
    t.b->blend = 3;
    t.b->name = "bee";
    PropValue v = -1;
    EXPECT_EQ(t.g.GetProp("styles.general.blend", v), 1);
    EXPECT_EQ(v, 0) << "the first selected child";
    ASSERT_EQ(t.g.GetProp("styles.general.objname", v), 1);
    EXPECT_EQ(PropToPtr<std::string>(v), &t.a->name);

    t.a->cached = t.c->cached = 1;
    // The blend is written to a and b only, and a's cache is cleared.
    t.g.SetProp("styles.general.blend", 2);
    EXPECT_EQ(t.a->blend, 2u);
    EXPECT_EQ(t.b->blend, 2u);
    EXPECT_EQ(t.c->blend, 0u);
    EXPECT_EQ(t.a->cached, 0u);

    const std::string name = "Sun";
    t.a->cached = 1;
    // The name goes in by pointer and is copied into each selected child. Caches stay set.
    t.g.SetProp("styles.general.objname", PropFromPtr(&name));
    EXPECT_EQ(t.a->name, "Sun");
    EXPECT_EQ(t.b->name, "Sun");
    EXPECT_EQ(t.c->name, "");
    EXPECT_EQ(t.a->cached, 1u) << "a name changes no pixel";

    // A group with no selected child returns 0 for both keys and leaves v at -1.
    KxGroup none;
    AddSquare(none, 0, 0, 1);
    v = -1;
    EXPECT_EQ(none.GetProp("styles.general.blend", v), 0);
    EXPECT_EQ(none.GetProp("styles.general.objname", v), 0);
    EXPECT_EQ(v, -1);
}

// Keys the group answers itself must match exactly. Any other key passes to the shapes, which
// ignore case. So "Styles.reflect.enable" reaches the shapes, and they answer 0.
TEST_F(KxGroupTest, GroupWordsAreExactWhileShapeWordsIgnoreCase) {
    Trio t;
    t.a->reflect.enable = 1;
    t.a->glitter.enable = 1;
    struct Case {
        const char* key;
        int answered;
    } cases[] = {
        {"styles.reflect.enable", 1},
        {"Styles.reflect.enable", 0}, // goes to the shapes, which leave reflections to the group
        {"styles.Reflect.enable", 0},
        {"styles.glitter.enable", 1},
        {"styles.GLITTER.enable", 0},
        {"styles.gradient.fill", 1},
        {"STYLES.Gradient.FILL", 1},
        {"styles.general.opacity", 1},
        {"Styles.General.Opacity", 1},
        {"text.font", 0},
        {"styles.unknown.opacity", 0},
    };
    for (const Case& c : cases) {
        PropValue v = 0;
        EXPECT_EQ(t.g.GetProp(c.key, v), c.answered) << c.key;
    }

    // The group's whole keys are exact; in another case the shapes take the
    // key as one of their general settings that does not exist.
    t.g.SetProp("Styles.General.Blend", 2);
    EXPECT_EQ(t.a->blend, 0u);
    PropValue v = -1;
    // The miscased blend key comes back as 1 from the shapes, yet v keeps -1.
    EXPECT_EQ(t.g.GetProp("Styles.General.Blend", v), 1);
    EXPECT_EQ(v, -1);

    // A gradient key reaches the selected shapes whatever its case; c is unselected and keeps 0.
    t.g.SetProp("styles.GRADIENT.Fill", 2);
    EXPECT_EQ(t.a->gradient.fill, 2u);
    EXPECT_EQ(t.b->gradient.fill, 2u);
    EXPECT_EQ(t.c->gradient.fill, 0u);
}

// With inner selected, the reflect key lands on inner's own block, not on its shape. The opacity
// key goes down to the shape, where 30 becomes 0.3.
TEST_F(KxGroupTest, NestedGroupAnswersWithItsOwnBlocks) {
    KxGroup root;
    auto* inner = static_cast<KxGroup*>(KxGroup::CreateObj(&root, KXT_GROUP, 1));
    KxShape* s = AddSquare(*inner, 0, 0, 10);
    root.SelectIf(inner);
    root.SetProp("styles.reflect.enable", 1);
    EXPECT_EQ(inner->reflect.enable, 1u);
    EXPECT_EQ(s->reflect.enable, 0u);
    // Other keys reach the shapes inside.
    root.SetProp("styles.general.opacity", 30);
    EXPECT_EQ(s->opacity, 0.3f);
}

// The squares cover 10..50 and 30..70 and overlap at 30..50, so (40,40) is in both. With blend 1
// the second square cuts a hole and adds no bounds. With blend 2 only the overlap is drawn, and
// the bounds shrink to it.
TEST_F(KxGroupTest, BoundsOfTheChildrenByTheirCompositionCodes) {
    KxGroup g;
    KxShape* first = AddSquare(g, 10, 10, 40);
    KxShape* knock = AddSquare(g, 30, 30, 40);
    knock->blend = 1;
    SImage img;
    img.Create(100, 100);
    UpdateAndRender(g, img);
    EXPECT_EQ(g.bounds, first->bounds) << "the knockout adds nothing";
    EXPECT_EQ(PixelAt(img, 20, 20), kRed);
    EXPECT_EQ(PixelAt(img, 40, 40), 0u) << "the knockout is a hole in the first shape";
    EXPECT_EQ(PixelAt(img, 60, 60), 0u);

    knock->blend = 2;
    // The cache is cleared so that knock is drawn again with its new code.
    knock->ClearCache();
    img.Fill(0);
    UpdateAndRender(g, img);
    CRect both;
    both.IntersectRect(first->bounds, knock->bounds);
    EXPECT_EQ(g.bounds, both) << "a clipping mask cuts the bounds";
    EXPECT_EQ(PixelAt(img, 20, 20), 0u);
    EXPECT_EQ(PixelAt(img, 40, 40), kRed);
}

// The square lies at 200..220, wholly outside the 50x50 image. In overlay mode the green fill is
// left. With group blend 2 the clip region is empty, so the whole target is cleared.
TEST_F(KxGroupTest, ClippingGroupOutOfViewClearsTheTarget) {
    KxGroup g;
    AddSquare(g, 200, 200, 20);
    SImage img;
    img.Create(50, 50, 0xFF00FF00);
    UpdateAndRender(g, img);
    EXPECT_EQ(PixelAt(img, 10, 10), 0xFF00FF00u) << "overlay mode leaves the target";
    g.blend = 2;
    UpdateAndRender(g, img);
    // Checks every 7th pixel in each direction across the image.
    for (int y = 0; y < 50; y += 7)
        for (int x = 0; x < 50; x += 7)
            EXPECT_EQ(PixelAt(img, x, y), 0u);
}

// With group blend 2, target pixels inside the square at 10..30 survive and everything outside is
// cleared.
TEST_F(KxGroupTest, ClippingGroupPartlyInViewKeepsOnlyItsPixels) {
    KxGroup g;
    AddSquare(g, 10, 10, 20);
    g.blend = 2;
    SImage img;
    img.Create(50, 50, 0xFF0000FF);
    UpdateAndRender(g, img);
    EXPECT_EQ(PixelAt(img, 15, 15), 0xFF0000FFu) << "the target shows through the mask";
    EXPECT_EQ(PixelAt(img, 40, 40), 0u);
    EXPECT_EQ(PixelAt(img, 2, 2), 0u);
}

TEST_F(KxGroupTest, RenderPlacesChildrenAtTheOffset) {
    KxGroup g;
    AddSquare(g, 10, 10, 20);
    SImage img;
    img.Create(40, 40);
    // The offset (-5,3) moves the square from 10..30 to x 5..25, y 13..33. So (5,13) and (24,32)
    // are red, while (4,13) and (25,13) fall just outside.
    UpdateAndRender(g, img, {-5, 3});
    EXPECT_EQ(PixelAt(img, 5, 13), kRed);
    EXPECT_EQ(PixelAt(img, 24, 32), kRed);
    EXPECT_EQ(PixelAt(img, 4, 13), 0u);
    EXPECT_EQ(PixelAt(img, 25, 13), 0u);
    // Rendering leaves the group cached; ClearCache resets that.
    EXPECT_EQ(g.IsCached(), 1);
    g.ClearCache();
    EXPECT_EQ(g.IsCached(), 0);
}

TEST_F(KxGroupTest, TransformMovesSelectedChildrenAndTheGroup) {
    KxGroup root;
    auto* inner = static_cast<KxGroup*>(KxGroup::CreateObj(&root, KXT_GROUP, 1));
    KxShape* in = AddSquare(*inner, 0, 0, 10);
    KxShape* out = AddSquare(root, 0, 0, 10);
    const Mat4 before = in->mat;
    root.SelectIf(inner);
    // The selected inner group's matrix becomes identity times the shift. Its shape's matrix is
    // multiplied by the shift on the right, and the unselected out keeps its old matrix.
    root.Transform(MatIdentity(), MatTranslateXY(5, 0));
    EXPECT_EQ(inner->mat, MatTranslateXY(5, 0));
    EXPECT_EQ(in->mat, before * MatTranslateXY(5, 0));
    EXPECT_EQ(out->mat, before);
}

// CopyTo makes new child objects (different pointers) with equal contents. Since IsEqual goes into
// the children, changing one copied child breaks equality.
TEST_F(KxGroupTest, CopyIsDeepAndEqual) {
    KxGroup src;
    KxShape* s = AddSquare(src, 0, 0, 10);
    s->gradient.fill = 1;
    auto* inner = static_cast<KxGroup*>(KxGroup::CreateObj(&src, KXT_GROUP, 1));
    AddSquare(*inner, 5, 5, 10);
    src.name = "all";
    KxGroup dst;
    src.CopyTo(&dst);
    ASSERT_EQ(dst.objs.size(), 2u);
    EXPECT_NE(dst.objs[0], src.objs[0]);
    EXPECT_EQ(dst.IsEqual(&src), 1);
    static_cast<KxShape*>(dst.objs[0])->gradient.fill = 2;
    EXPECT_EQ(dst.IsEqual(&src), 0);
}

// Children are compared position by position, so swapped order is unequal, and so is a different
// number of children.
TEST_F(KxGroupTest, ChildrenInAnotherOrderAreNotEqual) {
    KxGroup a, b;
    AddSquare(a, 0, 0, 10);
    AddSquare(a, 5, 0, 10);
    AddSquare(b, 5, 0, 10);
    AddSquare(b, 0, 0, 10);
    EXPECT_EQ(a.IsEqual(&b), 0);
    KxGroup c;
    AddSquare(c, 0, 0, 10);
    EXPECT_EQ(a.IsEqual(&c), 0) << "another number of children";
}

// The group's own gloss colour comes first, then each child in order. Each shape adds the same
// number of entries. With selected-only set, the list keeps the group plus a and b, but not c.
TEST_F(KxGroupTest, CollectColorsWalksTheGroupThenItsChildren) {
    Trio t;
    ColorList all, sel;
    t.g.CollectColors(all, 0);
    t.g.CollectColors(sel, 1);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0], &t.g.glitter.color);
    EXPECT_EQ(all[1], &t.a->glitter.color);
    const size_t perShape = (all.size() - 1) / 3;
    EXPECT_EQ(sel.size(), 1 + 2 * perShape) << "the group and a, b of a, b, c";
}

TEST_F(KxGroupTest, CopyStylesGoesToEverySelectedChild) {
    Trio t;
    KxShape model;
    model.reflect.enable = 1;
    model.gradient.fill = 2;
    model.opacity = 0.3f;
    // Styles reach only the selected children. Opacity is not copied, and the group's own
    // reflection stays off.
    t.g.CopyStyles(&model);
    EXPECT_EQ(t.a->reflect.enable, 1u);
    EXPECT_EQ(t.b->gradient.fill, 2u);
    EXPECT_EQ(t.b->opacity, 1.0f) << "opacity is no style";
    EXPECT_EQ(t.c->gradient.fill, 0u);
    EXPECT_EQ(t.g.reflect.enable, 0u) << "the group's own blocks are not touched";
}

// The source holds a nested group with blend 4 and an empty group inside it. The read must use up
// every byte (left 0) and equal the source.
TEST_F(KxGroupTest, RecordRoundTripWithNestedGroups) {
    KxGroup src;
    src.name = "root";
    AddSquare(src, 0, 0, 10)->gradient.fill = 1;
    auto* inner = static_cast<KxGroup*>(KxGroup::CreateObj(&src, KXT_GROUP, 1));
    inner->blend = 4;
    AddSquare(*inner, 3, 3, 10);
    KxGroup::CreateObj(inner, KXT_GROUP, 1); // an empty group
    const auto bytes = ArchiveBytes([&](CArchive& ar) { EXPECT_EQ(src.Write(ar), 1); });
    KxGroup back;
    uint64_t left = 1;
    ASSERT_EQ(ReadBlock(back, bytes, &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(back.IsEqual(&src), 1);
}

TEST_F(KxGroupTest, ReadAppendsToTheExistingChildren) {
    KxGroup src;
    AddSquare(src, 0, 0, 10);
    // Reading does not clear existing children; the one read is appended after the square already
    // there.
    const auto bytes = ArchiveBytes([&](CArchive& ar) { src.Write(ar); });
    KxGroup back;
    AddSquare(back, 9, 9, 9);
    ASSERT_EQ(ReadBlock(back, bytes), 1);
    EXPECT_EQ(back.objs.size(), 2u);
}

// The bytes of a group record around one child record.
std::vector<uint8_t> GroupRecord(uint32_t version, uint32_t count, const std::vector<uint8_t>& children) {
    // A default object's record is the group's common header. The group version and child count
    // come after it.
    KxObj head;
    auto bytes = ArchiveBytes([&](CArchive& ar) {
        head.Write(ar);
        ar << version << count;
    });
    // Child bytes are appended raw. Each child is a type code followed by that object's record.
    bytes.insert(bytes.end(), children.begin(), children.end());
    return bytes;
}

// The 32-bit code as the archive writes it; the reader takes it before each child record.
std::vector<uint8_t> TypeCode(int32_t code) {
    return ArchiveBytes([&](CArchive& ar) { ar << code; });
}

TEST_F(KxGroupTest, RefusedGroupRecordsFailQuietly) {
    KxShape shape;
    MakeSquareShape(shape, 0, 0, 10);
    auto shapeRecord = TypeCode(KXT_SHAPE);
    const auto shapeBytes = ArchiveBytes([&](CArchive& ar) { shape.Write(ar); });
    shapeRecord.insert(shapeRecord.end(), shapeBytes.begin(), shapeBytes.end());
    auto badShape = shapeRecord;
    // Byte 4 is the first byte after the 4-byte type code, the start of the shape's version word.
    badShape[4] = 2; // the shape's object record version
    KxText text;
    text.text = "Hi";
    auto textRecord = TypeCode(KXT_TEXT);
    const auto textBytes = ArchiveBytes([&](CArchive& ar) { text.Write(ar); });
    textRecord.insert(textRecord.end(), textBytes.begin(), textBytes.end());
    KxBitmap bitmap;
    auto badBitmap = TypeCode(KXT_BITMAP);
    const auto bitmapBytes = ArchiveBytes([&](CArchive& ar) { bitmap.Write(ar); });
    badBitmap.insert(badBitmap.end(), bitmapBytes.begin(), bitmapBytes.end());
    badBitmap[4] = 2;

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int want;
        size_t children;
    } cases[] = {
        {"group version 2", GroupRecord(2, 0, {}), 0, 0},
        {"count 0", GroupRecord(1, 0, {}), 1, 0},
        {"a text child", GroupRecord(1, 1, textRecord), 1, 1},
        {"a failed bitmap child", GroupRecord(1, 1, badBitmap), 0, 1},
        {"an unknown code", GroupRecord(1, 1, TypeCode(9)), 0, 0},
        {"the root code", GroupRecord(1, 1, TypeCode(KXT_ROOT)), 0, 0},
        {"a failed child", GroupRecord(1, 1, badShape), 0, 1},
        {"a good child, then a bad code",
         GroupRecord(1, 2,
                     [&] {
                         auto b = shapeRecord;
                         auto t = TypeCode(5);
                         b.insert(b.end(), t.begin(), t.end());
                         return b;
                     }()),
         0, 1},
        {"a count beyond the bytes left", GroupRecord(1, 1000, shapeRecord), 0, 0},
    };
    for (const Case& c : cases) {
        ReportRecorder rec;
        KxGroup g;
        EXPECT_EQ(ReadBlock(g, c.bytes), c.want) << c.what;
        EXPECT_EQ(g.objs.size(), c.children) << c.what;
        // Every refusal must return 0 or 1 quietly, without raising a report.
        EXPECT_TRUE(rec.reports().empty()) << c.what << ": a bad file is no program fault";
    }
}

// A chain of depth groups, each holding the next.
std::vector<uint8_t> NestedGroups(int depth) {
    // Starts with an empty group. Each pass wraps it as the only child of a new group, so the
    // result is depth groups deep.
    std::vector<uint8_t> bytes = GroupRecord(1, 0, {});
    for (int i = 1; i < depth; ++i) {
        auto child = TypeCode(KXT_GROUP);
        child.insert(child.end(), bytes.begin(), bytes.end());
        bytes = GroupRecord(1, 1, child);
    }
    return bytes;
}

TEST_F(KxGroupTest, NestingReadFromAFileIsCapped) {
    {
        KxGroup g;
        // Exactly kMaxNesting levels read; one more is refused.
        EXPECT_EQ(ReadBlock(g, NestedGroups(KxGroup::kMaxNesting)), 1);
    }
    KxGroup g;
    EXPECT_EQ(ReadBlock(g, NestedGroups(KxGroup::kMaxNesting + 1)), 0);
    // The count resets after a failed read.
    KxGroup again;
    // A refused read must not leave the depth count raised, or this read at the limit would fail.
    EXPECT_EQ(ReadBlock(again, NestedGroups(KxGroup::kMaxNesting)), 1);
}

} // namespace
