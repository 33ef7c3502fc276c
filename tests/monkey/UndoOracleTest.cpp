// The undo oracle on a document driven through its own history: histories
// whose steps are all given back raise nothing, also where a transform was
// pending when a step began, or where a step took back a snapshot that a
// menu had taken and then changed the document.

#include "monkey/UndoOracle.h"

#include "graphics/Mat4.h"
#include "scene/KxScene.h"
#include "scene/KxShape.h"
#include "scene/KxText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct History {
    const char* name;
    // c: the shape moved; s: a snapshot (a menu opened); p: a scale left
    // pending; u: Undo; r: Redo; n: nothing selected; k: the newest snapshot
    // taken back unused (a menu closed by a press on the canvas) and, in the
    // same step, the shape selected and dragged. The oracle looks after each.
    const char* steps;
};

constexpr History kHistories[] = {
    {"a move, a snapshot, a pending scale taken in by the next snapshot", "cspsuuurrr"},
    {"three moves, two Undo, a pending scale taken in by Undo, Redo", "cscscsuupurr"},
    {"plain moves and snapshots", "csccsuurusc"},
    {"a menu's snapshot taken back by a press that drags the shape", "snskurur"},
};

TEST(UndoOracleTest, AHistoryThatGivesBackEachStateRaisesNothing) {
    for (const History& h : kHistories) {
        SCOPED_TRACE(h.name);
        KxScene doc;
        auto* shape = static_cast<KxShape*>(KxGroup::CreateObj(&doc, KXT_SHAPE, 1));
        ASSERT_NE(shape, nullptr);
        doc.SelectAll(1);
        UndoOracle oracle;
        EXPECT_EQ(oracle.Observe(doc), "");
        float x = 0;
        for (const char* c = h.steps; *c; ++c) {
            switch (*c) {
            case 'c': shape->mat = MatTranslateXY(x += 7, 0); break;
            case 's': doc.PushUndo(); break;
            case 'p': doc.ScaleSel(CPoint(0, 0), 2, 2); break;
            case 'u': doc.Undo(); break;
            case 'n': doc.SelectAll(0); break;
            case 'k':
                doc.PopUndo();
                doc.SelectAll(1);
                doc.MoveSel(CPoint(5, 0));
                doc.CommitSel();
                break;
            default: doc.Redo(); break;
            }
            shape = static_cast<KxShape*>(doc.objs.front());
            EXPECT_EQ(oracle.Observe(doc), "") << "after step " << (c - h.steps + 1) << " '" << *c << "'";
        }
    }
}

} // namespace

namespace {

// A Redo that gives back another document than the one seen is told in
// words: which object, and how it differs.
TEST(UndoOracleTest, ARedoThatGivesBackAnotherDocumentIsToldInWords) {
    KxScene doc;
    auto* shape = static_cast<KxShape*>(KxGroup::CreateObj(&doc, KXT_SHAPE, 1));
    ASSERT_NE(shape, nullptr);
    shape->name = "circle";
    UndoOracle oracle;
    shape->mat = MatTranslateXY(7, 0);
    EXPECT_EQ(oracle.Observe(doc), "");
    doc.PushUndo();
    doc.objs.front()->mat = MatTranslateXY(14, 0);
    EXPECT_EQ(oracle.Observe(doc), "");
    doc.Undo();
    EXPECT_EQ(oracle.Observe(doc), "");
    // The state to come back lost its move.
    for (auto& snapshot : doc.undoes)
        if (snapshot->objs.front()->mat == MatTranslateXY(14, 0)) snapshot->objs.front()->mat = MatTranslateXY(7, 0);
    doc.Redo();
    EXPECT_EQ(oracle.Observe(doc), "Redo to undo depth 1 gave a document other than the one last seen there (seen "
                                   "there vs given: object 0 (shape \"circle\"): matrix translation differs (14,0 vs "
                                   "7,0))");
}

} // namespace

namespace {

// A change made after an Undo without a snapshot gives up the redo states
// and is itself the step the next Undo takes back: the oracle follows it
// there and back.
TEST(UndoOracleTest, AChangeAfterAnUndoIsFollowedAsAStepOfItsOwn) {
    KxScene doc;
    auto* text = static_cast<KxText*>(KxGroup::CreateObj(&doc, KXT_TEXT, 1));
    ASSERT_NE(text, nullptr);
    text->text = "Logo";
    UndoOracle oracle;
    EXPECT_EQ(oracle.Observe(doc), "");
    doc.PushUndo();
    static_cast<KxText*>(doc.objs.front())->text = "Logos";
    EXPECT_EQ(oracle.Observe(doc), "");
    doc.Undo();
    EXPECT_EQ(oracle.Observe(doc), "");
    ASSERT_TRUE(doc.CanRedo());
    static_cast<KxText*>(doc.objs.front())->text = "Log";
    EXPECT_EQ(oracle.Observe(doc), "");
    EXPECT_FALSE(doc.CanRedo());
    doc.Undo();
    EXPECT_EQ(static_cast<KxText*>(doc.objs.front())->text, "Logo");
    EXPECT_EQ(oracle.Observe(doc), "");
    // The oracle holds Redo to the change, not to the state it replaced.
    static_cast<KxText*>(doc.undoes.back()->objs.front())->text = "Logos";
    doc.Redo();
    EXPECT_EQ(oracle.Observe(doc), "Redo to undo depth 1 gave a document other than the one last seen there (seen "
                                   "there vs given: object 0 (text \"Log\"): text differs (\"Log\" vs \"Logos\"))");
}

} // namespace
