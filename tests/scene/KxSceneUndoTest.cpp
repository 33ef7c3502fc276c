/*
 * Tests the scene document's undo history: snapshots taken by PushUndo and by commands, Undo and
 * Redo moving pundo through undoes, the modified flag measured against a saved copy, and how
 * snapshots treat cached bitmaps. Undo first saves the current state when the newest snapshot is
 * the one it would leave, so one change gives two entries with pundo then at -1. A snapshot also
 * frees bitmaps nothing uses, and a history that alone keeps bitmaps above kMaxUndoBitmapBytes
 * alive is cleared. TearDown empties the shared style library and bitmap cache, since both are
 * static and outlive each test.
 */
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
    // Collects reports raised during a test; several tests expect none.
    ReportRecorder reports;
};

// A square of side 10 with its top-left at (x, 0).
KxShape* AddShape(KxGroup& g, float x) {
    auto* s = static_cast<KxShape*>(KxGroup::CreateObj(&g, KXT_SHAPE, 1));
    MakeSquareShape(*s, x, 0, 10);
    return s;
}

// A bitmap child showing the image cached under key, at the default matrix.
KxBitmap* AddBitmap(KxGroup& g, const std::string& key) {
    auto* b = static_cast<KxBitmap*>(KxGroup::CreateObj(&g, KXT_BITMAP, 1));
    b->bmid = key;
    return b;
}

TEST_F(KxSceneUndoTest, UndoRedoCycle) {
    KxScene doc;
    // Undo on an empty history still returns 1 and leaves pundo at -1.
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
    doc.rendered = 1;
    // Undo first saves S1 as the newest snapshot, then restores S0: two entries, pundo -1, and
    // rendered reset so the next paint redraws.
    ASSERT_EQ(doc.Undo(), 1);
    EXPECT_EQ(doc.objs.size(), 1u);
    EXPECT_EQ(doc.undoes.size(), 2u);
    EXPECT_EQ(doc.pundo, -1);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_TRUE(doc.CanRedo());
    EXPECT_EQ(doc.rendered, 0u);

    // Redo restores S1 and moves pundo to 0.
    ASSERT_EQ(doc.Redo(), 1);
    EXPECT_EQ(doc.objs.size(), 2u);
    EXPECT_EQ(doc.pundo, 0);
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_TRUE(doc.CanUndo());

    ASSERT_EQ(doc.Undo(), 1);
    EXPECT_EQ(doc.objs.size(), 1u) << "pundo 0 is not the newest: no new snapshot";
    EXPECT_EQ(doc.undoes.size(), 2u);

    // A change after an undo gives up the redo state; the state it was made
    // on stays, so that Undo goes back to it.
    doc.objs[0]->mat = MatTranslateXY(3, 0);
    EXPECT_FALSE(doc.CanRedo());
    // The new snapshot replaces S1 at the end, so there are still two entries and the newest
    // equals the document.
    EXPECT_EQ(doc.PushUndo(), 1);
    EXPECT_EQ(doc.undoes.size(), 2u);
    EXPECT_TRUE(doc.undoes.back()->IsEqual(&doc));
    EXPECT_FALSE(doc.CanRedo());
    ASSERT_EQ(doc.Undo(), 1);
    // Undo then returns to S0's matrix, not the moved one.
    EXPECT_EQ(doc.objs[0]->mat, doc.undoes.front()->objs[0]->mat);
    EXPECT_NE(doc.objs[0]->mat, MatTranslateXY(3, 0));
    EXPECT_TRUE(reports.reports().empty());
}

TEST_F(KxSceneUndoTest, ModifiedAgainstTheSavedCopy) {
    KxScene doc;
    doc.width = 123;
    doc.fixed = 1;
    // IsModified reads 0 while there are no objects, even after width and fixed changed.
    EXPECT_EQ(doc.IsModified(), 0) << "no objects: never modified";
    KxShape* s = AddShape(doc, 0);
    EXPECT_EQ(doc.IsModified(), 1);
    // MarkSaved takes the current state as the saved copy that IsModified compares with.
    doc.MarkSaved();
    EXPECT_EQ(doc.IsModified(), 0);
    s->SetSelected(1);
    EXPECT_EQ(doc.IsModified(), 0) << "a selection is no change";
    s->SetSelected(0);
    EXPECT_EQ(doc.IsModified(), 0);

    // Undoing back to the saved state.
    doc.PushUndo();
    // The width changes after a snapshot; Undo brings back the saved state, so IsModified drops to
    // 0 again.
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
    // After PushUndo, bitmaps used by the document or by the style library StBase::stlib stay
    // cached and the unused one is freed.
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
    // The document itself still holds the bitmap, so the history is kept.
    EXPECT_EQ(doc.undoes.size(), 1u) << "the document itself uses the bitmap";
    doc.Clear(); // not through the history: the bitmap goes
    EXPECT_EQ(StBase::bitman.Find("big"), nullptr);

    // Now only the history keeps it alive.
    CacheLarge("big");
    AddBitmap(doc, "big");
    doc.PushUndo();
    doc.objs[0]->selected = 1;
    // RemoveSelected drops the bitmap from the document, leaving its only use in the history; the
    // next PushUndo returns 1, clears the history and frees the bitmap.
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
    // Undo's own snapshot of the current, bitmap-free state clears the history holding the large
    // bitmap, so nothing is left to restore: the document stays empty, pundo -1, no redo.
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
    // m[12] and m[13] hold the translation: x grows by 10 / 2 = 5 scene units, y stays, and mo
    // returns to identity.
    EXPECT_FLOAT_EQ(s->mat.m[12], before.m[12] + 5);
    EXPECT_FLOAT_EQ(s->mat.m[13], before.m[13]);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(doc.mo.m[i], MatIdentity().m[i]);

    doc.ClearUndo();
    KxShape style;
    style.stroke.enable = 1;
    // CopyStyles takes exactly one snapshot, copies the stroke setting onto the selected square
    // and resets rendered.
    doc.CopyStyles(&style);
    EXPECT_EQ(doc.undoes.size(), 1u);
    EXPECT_EQ(s->stroke.enable, 1u);
    EXPECT_EQ(doc.rendered, 0u);
    EXPECT_TRUE(reports.reports().empty());
}

// A scale pending on the selected square B (of A and B), then a change of
// the selection or of the document: the scale is committed on B first, as
// one step of its own, whatever the change.
TEST_F(KxSceneUndoTest, APendingTransformIsCommittedOnItsObjectsBeforeTheSelectionChanges) {
    struct Route {
        const char* name;
        void (*act)(KxScene& doc);
        int undos; // the undos that then give back the state before the scale
    } routes[] = {
        {"a click on empty canvas", [](KxScene& d) { d.SelectAt(CPoint(500, 500), 0); }, 1},
        {"a click on A", [](KxScene& d) { d.SelectAt(CPoint(5, 5), 0); }, 1},
        {"a rectangle around A", [](KxScene& d) { d.SelectInRect(CRect(-1, -1, 11, 11)); }, 1},
        {"select all", [](KxScene& d) { d.SelectAll(1); }, 1},
        {"select none", [](KxScene& d) { d.SelectAll(0); }, 1},
        {"A alone", [](KxScene& d) { d.SelectIf(d.objs[0]); }, 1},
        {"a command, its snapshot first",
         [](KxScene& d) {
             d.PushUndo();
             d.objs[0]->name = "A";
         },
         2},
        {"undo", [](KxScene& d) { d.Undo(); }, 0},
        {"redo", [](KxScene& d) { d.Redo(); }, 1},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.name);
        KxScene d;
        AddShape(d, 0);
        KxShape* b = AddShape(d, 50);
        d.SelectIf(b);
        d.zpos = {0, 0};
        d.Update();
        KxSceneHolder before;
        // A copy of the document before the scale, compared with IsEqual once the undos are done.
        before.CopyFrom(d);
        d.ScaleSel(CPoint(50, 0), 2, 2);
        // Every action must first commit the pending scale as its own step: editing drops to 0 and
        // nothing is reported.
        r.act(d);
        EXPECT_EQ(reports.reports(), std::vector<std::string>{});
        EXPECT_EQ(d.editing, 0u);
        if (r.undos) {
            // m[0] reads 20, twice the square's side of 10.
            EXPECT_FLOAT_EQ(b->mat.m[0], 20) << "B scaled to 20";
        }
        // The undo route needs no further undos, since that Undo itself commits the scale and then
        // steps back over it; the command route needs 2, one for its name change and one for the
        // scale.
        for (int n = 0; n < r.undos; ++n)
            d.Undo();
        EXPECT_TRUE(before.IsEqual(&d)) << "the scale is one step";
        // Redo then brings the scale back on B, which is objs[1].
        d.Redo();
        EXPECT_FLOAT_EQ(static_cast<KxShape*>(d.objs[1])->mat.m[0], 20) << "redo scales B again";
    }
}

} // namespace
