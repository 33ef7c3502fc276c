#include "scene/KxScene.h"

#include "CachedBitmap.h"
#include "SceneFixture.h"
#include "scene/KxBitmap.h"
#include "scene/StBase.h"
#include "support/ReportRecorder.h"

#include <string>

namespace {

class KxSceneUndoTest : public SceneTest {
  protected:
    void TearDown() override {
        StBase::stlib.Clear();
        StBase::bitman.FreeBitmaps({}, {});
    }
    ReportRecorder reports;
};

KxShape* AddShape(KxGroup& g, float x) {
    auto* s = static_cast<KxShape*>(KxGroup::CreateObj(&g, KXT_SHAPE, 1));
    MakeSquareShape(*s, x, 0, 10);
    return s;
}

KxBitmap* AddBitmap(KxGroup& g, const std::string& key) {
    auto* b = static_cast<KxBitmap*>(KxGroup::CreateObj(&g, KXT_BITMAP, 1));
    b->bmid = key;
    return b;
}

TEST_F(KxSceneUndoTest, UndoRedoCycle) {
    KxScene doc;
    EXPECT_EQ(doc.Undo(), 1) << "an empty history";
    EXPECT_EQ(doc.pundo, -1);

    AddShape(doc, 0);
    EXPECT_EQ(doc.PushUndo(), 1);
    EXPECT_EQ(doc.PushUndo(), 0) << "unchanged: no second snapshot";
    EXPECT_EQ(doc.undoes.size(), 1u);
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_EQ(doc.Redo(), 1);
    EXPECT_EQ(doc.objs.size(), 1u) << "redo right after a snapshot does nothing";

    AddShape(doc, 50); // the change: S0 has one shape, S1 two
    doc.editing = 1;
    doc.rendered = 1;
    ASSERT_EQ(doc.Undo(), 1);
    EXPECT_EQ(doc.objs.size(), 1u);
    EXPECT_EQ(doc.undoes.size(), 2u);
    EXPECT_EQ(doc.pundo, -1);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_TRUE(doc.CanRedo());
    EXPECT_EQ(doc.editing, 0u);
    EXPECT_EQ(doc.rendered, 0u);

    ASSERT_EQ(doc.Redo(), 1);
    EXPECT_EQ(doc.objs.size(), 2u);
    EXPECT_EQ(doc.pundo, 0);
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_TRUE(doc.CanUndo());

    ASSERT_EQ(doc.Undo(), 1);
    EXPECT_EQ(doc.objs.size(), 1u) << "pundo 0 is not the newest: no new snapshot";
    EXPECT_EQ(doc.undoes.size(), 2u);

    // A new snapshot after an undo gives up the redo state.
    doc.objs[0]->mat = MatTranslateXY(3, 0);
    EXPECT_EQ(doc.PushUndo(), 1);
    EXPECT_EQ(doc.undoes.size(), 1u);
    EXPECT_TRUE(doc.undoes.back()->IsEqual(&doc));
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_TRUE(reports.reports().empty());
}

TEST_F(KxSceneUndoTest, ModifiedAgainstTheSavedCopy) {
    KxScene doc;
    doc.width = 123;
    doc.fixed = 1;
    EXPECT_EQ(doc.IsModified(), 0) << "no objects: never modified";
    KxShape* s = AddShape(doc, 0);
    EXPECT_EQ(doc.IsModified(), 1);
    doc.MarkSaved();
    EXPECT_EQ(doc.IsModified(), 0);
    s->SetSelected(1);
    EXPECT_EQ(doc.IsModified(), 1) << "selecting alone counts";
    s->SetSelected(0);
    EXPECT_EQ(doc.IsModified(), 0);

    // Undoing back to the saved state.
    doc.PushUndo();
    doc.width = 200;
    EXPECT_EQ(doc.IsModified(), 1);
    doc.Undo();
    EXPECT_EQ(doc.IsModified(), 0);
}

TEST_F(KxSceneUndoTest, SnapshotsDropUnusedBitmaps) {
    SImage small;
    small.Create(4, 4, 0xFF00FF00);
    for (const char* key : {"doc", "lib", "unused"})
        CacheImage(key, small);
    KxScene doc;
    AddBitmap(doc, "doc");
    AddBitmap(StBase::stlib, "lib");
    doc.PushUndo();
    EXPECT_NE(StBase::bitman.Find("doc"), nullptr);
    EXPECT_NE(StBase::bitman.Find("lib"), nullptr);
    EXPECT_EQ(StBase::bitman.Find("unused"), nullptr);
}

// A bitmap of 4608 x 4608: 84.9 MB at full size, over 104,857,600 bytes with
// its half-size levels.
void CacheLarge(const std::string& key) {
    SImage big;
    big.Create(4608, 4608, 0xFF202020);
    CacheImage(key, big);
    ASSERT_GT(StBase::bitman.Find(key)->Size(), KxScene::kMaxUndoBitmapBytes);
    ASSERT_LT(int64_t(4608) * 4608 * 4, KxScene::kMaxUndoBitmapBytes);
}

TEST_F(KxSceneUndoTest, BitmapsOnlyTheHistoryKeepsAbove100MiBClearIt) {
    CacheLarge("big");
    KxScene doc;
    AddBitmap(doc, "big");
    doc.PushUndo();
    EXPECT_TRUE(doc.CanUndo()) << "the document itself uses the bitmap";
    doc.Clear(); // not through the history: the bitmap goes
    EXPECT_EQ(StBase::bitman.Find("big"), nullptr);

    // Now only the history keeps it alive.
    CacheLarge("big");
    AddBitmap(doc, "big");
    doc.PushUndo();
    doc.objs[0]->selected = 1;
    KxGroup::RemoveSelected(&doc);
    EXPECT_EQ(doc.PushUndo(), 1);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_TRUE(doc.undoes.empty());
    EXPECT_EQ(StBase::bitman.Find("big"), nullptr);
    EXPECT_TRUE(reports.reports().empty());
}

TEST_F(KxSceneUndoTest, UndoWhoseOwnSnapshotClearsTheHistoryRestoresNothing) {
    CacheLarge("big");
    KxScene doc;
    AddBitmap(doc, "big")->selected = 1;
    doc.PushUndo();
    KxGroup::RemoveSelected(&doc);
    ASSERT_EQ(doc.Undo(), 1);
    EXPECT_TRUE(doc.objs.empty());
    EXPECT_EQ(doc.pundo, -1);
    EXPECT_FALSE(doc.CanRedo());
}

TEST_F(KxSceneUndoTest, DocumentCommandsTakeTheirSnapshot) {
    KxScene doc;
    KxShape* s = AddShape(doc, 0);
    doc.SelectIf(s);

    // A move of 10 view pixels at zoom 2 is 5 scene units.
    doc.CommitSel();
    EXPECT_FALSE(doc.CanUndo()) << "nothing pending";
    doc.zoom = 2;
    const Mat4 before = s->mat;
    doc.MoveSel(CPoint(10, 0));
    doc.CommitSel();
    EXPECT_TRUE(doc.CanUndo());
    EXPECT_EQ(doc.editing, 0u);
    EXPECT_FLOAT_EQ(s->mat.m[12], before.m[12] + 5);
    EXPECT_FLOAT_EQ(s->mat.m[13], before.m[13]);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(doc.mo.m[i], MatIdentity().m[i]);

    doc.ClearUndo();
    KxShape style;
    style.stroke.enable = 1;
    doc.CopyStyles(&style);
    EXPECT_EQ(doc.undoes.size(), 1u);
    EXPECT_EQ(s->stroke.enable, 1u);
    EXPECT_EQ(doc.rendered, 0u);
    EXPECT_TRUE(reports.reports().empty());
}

} // namespace
