/*
 * Checks KxGroup's editing operations on a KxScene document of named squares. It covers arranging,
 * the Can* questions and counts, grouping and ungrouping, duplication, removal, collecting bitmap
 * keys and copying the selected shape. The static questions and counts look at the document
 * through StBase::gscene, so the fixture points that at its own document for the length of each
 * test. Make rebuilds the document for each case, Order writes out the stacking order from the
 * bottom with groups in parentheses, and Selected lists the top-level selection.
 */
#include "scene/KxGroup.h"

#include "SceneFixture.h"
#include "scene/KxBitmap.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"
#include "support/ReportRecorder.h"

#include <string>

namespace {

// A document of objects named by single letters, bottom first; the
// questions and counts look at it through StBase::gscene.
class KxGroupEditTest : public SceneTest {
  protected:
    KxScene doc;

    // The static KxGroup queries read StBase::gscene, so it must point at doc before any of them
    // run. It is reset to null afterwards so that no pointer to the destroyed document is left
    // behind.
    void SetUp() override { StBase::gscene = &doc; }
    void TearDown() override { StBase::gscene = nullptr; }

    // Shapes named by the letters of names; those in sel selected. Shape i
    // is a square of side 10 at (20 i, 0).
    void Make(const std::string& names, const std::string& sel) {
        // Clearing first means that each case starts from an empty document.
        doc.Clear();
        for (char c : names) {
            auto* s = static_cast<KxShape*>(KxGroup::CreateObj(&doc, KXT_SHAPE, 1));
            // After CreateObj the new shape is the last of objs, so size() - 1 is its index: the
            // third square lands at x 40.
            MakeSquareShape(*s, 20.0f * static_cast<float>(doc.objs.size() - 1), 0, 10);
            s->name = std::string(1, c);
            s->selected = sel.find(c) != std::string::npos;
        }
    }

    // Walks groups recursively and writes nested children in parentheses, so a document of A, a
    // group of X and Y, and B reads "A(XY)B".
    static std::string Order(const KxGroup& g) {
        std::string s;
        for (const KxObj* o : g.objs) {
            if (o->type == KXT_GROUP)
                s += "(" + Order(*static_cast<const KxGroup*>(o)) + ")";
            else
                s += o->name;
        }
        return s;
    }

    // Looks only at top-level objects, and writes each selected group as "G" because groups have
    // no names here.
    std::string Selected() const {
        std::string s;
        for (const KxObj* o : doc.objs)
            if (o->selected) s += o->type == KXT_GROUP ? "G" : o->name;
        return s;
    }
};

TEST_F(KxGroupEditTest, ArrangingKeepsBothOrders) {
    struct {
        const char* names;
        const char* sel;
        void (*op)(KxGroup*);
        const char* want;
    } cases[] = {
        {"ABC", "AC", KxGroup::SendToBack, "ACB"},
        {"ABC", "AC", KxGroup::BringToFront, "BAC"},
        {"ABC", "AC", KxGroup::MoveBackward, "ACB"},
        {"ABC", "AC", KxGroup::MoveForward, "BAC"},
        {"ABC", "AB", KxGroup::MoveForward, "CAB"},
        {"ABC", "BC", KxGroup::MoveBackward, "BCA"},
        {"ABCDE", "BD", KxGroup::SendToBack, "BDACE"},
        {"ABCDE", "BD", KxGroup::BringToFront, "ACEBD"},
        {"ABCDE", "BD", KxGroup::MoveBackward, "BADCE"},
        {"ABCDE", "BD", KxGroup::MoveForward, "ACBED"},
        {"ABC", "", KxGroup::SendToBack, "ABC"},
        {"A", "A", KxGroup::MoveForward, "A"},
        {"", "", KxGroup::MoveForward, ""},
        {"", "", KxGroup::MoveBackward, ""},
    };
    for (const auto& c : cases) {
        Make(c.names, c.sel);
        c.op(&doc);
        EXPECT_EQ(Order(doc), c.want) << c.names << " with " << c.sel << " selected";
        EXPECT_EQ(Selected().size(), std::string(c.sel).size()) << "the selection stays";
    }
}

TEST_F(KxGroupEditTest, QuestionsOnTheDocument) {
    struct {
        const char* names;
        const char* sel;
        int group, back, front, backward, forward;
    } cases[] = {
        {"ABC", "AC", 1, 1, 1, 1, 1},
        {"ABC", "AB", 1, 0, 1, 0, 1},
        {"ABC", "C", 0, 1, 0, 1, 0},
        {"ABC", "A", 0, 0, 1, 0, 1},
        {"ABC", "ABC", 1, 0, 0, 0, 0},
        {"ABC", "", 0, 0, 0, 0, 0},
        {"A", "A", 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Make(c.names, c.sel);
        const std::string what = std::string(c.names) + " with " + c.sel + " selected";
        EXPECT_EQ(KxGroup::CanGroup(), c.group) << what;
        EXPECT_EQ(KxGroup::CanSendToBack(), c.back) << what;
        EXPECT_EQ(KxGroup::CanBringToFront(), c.front) << what;
        EXPECT_EQ(KxGroup::CanMoveBackward(), c.backward) << what;
        EXPECT_EQ(KxGroup::CanMoveForward(), c.forward) << what;
        EXPECT_EQ(KxGroup::CountSelected(), int(std::string(c.sel).size())) << what;
        EXPECT_EQ(KxGroup::CanUngroup(), 0) << what;
    }
    Make("ABCD", "BD");
    // After B and D are grouped, the top level holds A, C and the group, which gives 3 children.
    KxGroup::Group(&doc, 1);
    EXPECT_EQ(KxGroup::CanUngroup(), 1);
    EXPECT_EQ(KxGroup::CountChildren(&doc), 3);
}

TEST_F(KxGroupEditTest, GroupGoesWhereTheTopmostSelectedObjectWas) {
    Make("ABCDE", "BD");
    const Mat4 b = doc.objs[1]->mat;
    KxGroup::Group(&doc, 1);
    // The group takes the slot D left behind. With B removed beneath it, that slot is index 2.
    EXPECT_EQ(Order(doc), "AC(BD)E");
    EXPECT_EQ(Selected(), "G");
    auto* g = static_cast<KxGroup*>(doc.objs[2]);
    EXPECT_EQ(g->objs[0]->selected, 1u) << "the children are selected with the group";
    EXPECT_EQ(g->objs[0]->mat, b) << "the children keep their matrices";
}

TEST_F(KxGroupEditTest, GroupMatrixMapsTheUnitSquareOntoTheArea) {
    Make("AB", "AB");
    doc.zoom = 2;
    doc.Update();
    // At zoom 2: A covers (-1, -1, 21, 21) and B (39, -1, 61, 21).
    KxGroup::Group(&doc, 2);
    const Mat4& m = doc.objs[0]->mat;
    // The two selected squares cover the union (-1, -1, 61, 21) on screen. Divided by zoom 2, that
    // is (-0.5, -0.5, 30.5, 10.5), and the group matrix maps the unit square centred on 0 onto it.
    const Vec3 tl = MatTransformPoint(m, {-0.5f, -0.5f, 0}), br = MatTransformPoint(m, {0.5f, 0.5f, 0});
    EXPECT_FLOAT_EQ(tl.x, -0.5f);
    EXPECT_FLOAT_EQ(tl.y, -0.5f);
    EXPECT_FLOAT_EQ(br.x, 30.5f);
    EXPECT_FLOAT_EQ(br.y, 10.5f);
}

TEST_F(KxGroupEditTest, GroupingMasksWithoutAreaUsesThePlainUnion) {
    Make("AB", "AB");
    doc.objs[1]->blend = 2; // B clips A away: nothing is left of the area
    doc.objs[1]->mat = MatScale(10) * MatTranslateXY(100, 100);
    doc.Update();
    KxGroup::Group(&doc, 1);
    const Mat4& m = doc.objs[0]->mat;
    // Even though the mask leaves no area, the group matrix must stay invertible. It uses the
    // plain union of the two objects instead.
    EXPECT_NE(m.m[0] * m.m[5] - m.m[1] * m.m[4], 0.0f);
    const Vec3 br = MatTransformPoint(m, {0.5f, 0.5f, 0});
    EXPECT_FLOAT_EQ(br.x, 106);
    EXPECT_FLOAT_EQ(br.y, 106);

    Make("AB", "AB"); // never updated: no area at all
    KxGroup::Group(&doc, 1);
    const Mat4& n = doc.objs[0]->mat;
    // Without any area at all, the matrix covers one pixel, so its 2 x 2 determinant is 1.
    EXPECT_EQ(n.m[0] * n.m[5] - n.m[1] * n.m[4], 1.0f) << "one pixel";
}

TEST_F(KxGroupEditTest, GroupNeedsTwoSelected) {
    Make("ABC", "B");
    KxGroup::Group(&doc, 1);
    EXPECT_EQ(Order(doc), "ABC");
}

TEST_F(KxGroupEditTest, UngroupPutsTheChildrenInPlace) {
    Make("AXYB", "XY");
    KxGroup::Group(&doc, 1);
    doc.objs[0]->selected = 1;
    auto* one = static_cast<KxGroup*>(KxGroup::CreateObj(&doc, KXT_GROUP, 1));
    auto* z = static_cast<KxShape*>(KxGroup::CreateObj(one, KXT_SHAPE, 1));
    MakeSquareShape(*z, 0, 0, 4);
    z->name = "Z";
    // A second group holding only Z is added and selected, so Ungroup handles two groups at once.
    one->SetSelected(1);
    ASSERT_EQ(Order(doc), "A(XY)B(Z)");

    ReportRecorder rec;
    KxGroup::Ungroup(&doc);
    EXPECT_EQ(Order(doc), "AXYBZ");
    // Each group's children are left selected where it stood. A stays selected from before, and B
    // stays unselected.
    EXPECT_EQ(Selected(), "AXYZ");
    EXPECT_TRUE(rec.reports().empty()) << "a group of one child is no error";
}

TEST_F(KxGroupEditTest, DuplicatesLieAboveTheirSourcesAndTakeTheSelection) {
    Make("ASB", "S");
    const Mat4 m = doc.objs[1]->mat;
    KxGroup::DuplicateSelected(&doc);
    ASSERT_EQ(Order(doc), "ASSB");
    EXPECT_EQ(doc.objs[1]->selected, 0u);
    EXPECT_EQ(doc.objs[2]->selected, 1u);
    // The copy sits directly above its source and is moved by (10, 10). The selection passes to
    // the copy, while the source keeps its matrix and loses its selection.
    EXPECT_EQ(doc.objs[2]->mat, m * MatTranslateXY(10, 10));
    EXPECT_EQ(doc.objs[1]->mat, m);

    Make("ABC", "AB");
    KxGroup::Group(&doc, 1);
    doc.objs[1]->selected = 1;
    const Mat4 g = doc.objs[0]->mat;
    KxGroup::DuplicateSelected(&doc);
    // Each selected object is duplicated directly above itself: the group and C. The new group is
    // not moved, and its children carry the selection and the same matrices as the original's
    // children.
    EXPECT_EQ(Order(doc), "(AB)(AB)CC");
    EXPECT_EQ(Selected(), "GC");
    EXPECT_EQ(doc.objs[1]->mat, g) << "a duplicated group is not moved";
    EXPECT_EQ(static_cast<KxGroup*>(doc.objs[0])->objs[0]->selected, 0u);
    EXPECT_EQ(static_cast<KxGroup*>(doc.objs[1])->objs[0]->selected, 1u);
    EXPECT_EQ(static_cast<KxGroup*>(doc.objs[1])->objs[0]->mat, static_cast<KxGroup*>(doc.objs[0])->objs[0]->mat);
}

TEST_F(KxGroupEditTest, RemoveSelectedForgetsTheCaretText) {
    Make("ABC", "AC");
    auto* t = static_cast<KxText*>(KxGroup::CreateObj(&doc, KXT_TEXT, 1));
    t->name = "T";
    t->selected = 1;
    doc.current = t;
    KxGroup::RemoveSelected(&doc);
    EXPECT_EQ(Order(doc), "B");
    // Removing the selected text also resets doc.current, so that it does not point at the deleted
    // object.
    EXPECT_EQ(doc.current, nullptr);
}

TEST_F(KxGroupEditTest, CollectBitmapsListsEachKeyOnce) {
    auto bitmap = [](KxGroup& g, const char* key) {
        static_cast<KxBitmap*>(KxGroup::CreateObj(&g, KXT_BITMAP, 1))->bmid = key;
    };
    bitmap(doc, "k1");
    auto* g = static_cast<KxGroup*>(KxGroup::CreateObj(&doc, KXT_GROUP, 1));
    bitmap(*g, "k2");
    bitmap(*g, "k1");
    KxGroup::CreateObj(&doc, KXT_SHAPE, 1);
    bitmap(doc, "k1");
    StrArray keys;
    keys.Add("k0");
    // Keys already in the list stay first. Groups are searched recursively and shapes are skipped.
    // Each key is added once, in the order it is first found.
    KxGroup::CollectBitmaps(&doc, keys);
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.end()), (std::vector<std::string>{"k0", "k1", "k2"}));
}

TEST_F(KxGroupEditTest, CopySelShapeTakesTheFirstSelectedShape) {
    Make("AB", "B");
    doc.objs[1]->blend = 3;
    KxShape dst;
    // The first selected shape is copied into dst, including its name, blend and type.
    KxGroup::CopySelShape(&dst);
    EXPECT_EQ(dst.name, "B");
    EXPECT_EQ(dst.blend, 3u);
    EXPECT_EQ(dst.type, KXT_SHAPE);

    KxShape untouched;
    Make("AB", "");
    // With nothing selected, dst is left unchanged.
    KxGroup::CopySelShape(&untouched);
    EXPECT_EQ(untouched.name, "");

    doc.Clear();
    KxGroup::CreateObj(&doc, KXT_BITMAP, 1)->selected = 1;
    ReportRecorder rec;
    // A selected bitmap is not a shape. It fails the type check, is reported, and dst stays
    // unchanged.
    KxGroup::CopySelShape(&untouched);
    EXPECT_EQ(rec.expressions(), std::vector<std::string>{"((*it)->type==0)||((*it)->type==1)"});
    EXPECT_EQ(untouched.name, "");
}

} // namespace
