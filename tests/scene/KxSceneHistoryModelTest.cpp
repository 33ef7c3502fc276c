// The document's undo history held against a plain model: the list of the
// documents a save would write, the place in it the document was last made,
// and the document now. Random sequences of edits, selection changes,
// snapshots taken back unused, pending drags, saves, Undo and Redo, checked
// after every step.

#include "scene/KxScene.h"

#include "SceneFixture.h"
#include "platform/core/CArchive.h"
#include "scene/KxText.h"
#include "support/ReportRecorder.h"

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Saved(KxScene& doc) {
    Bytes out;
    CArchive ar(out);
    doc.KxSceneHolder::Write(ar);
    ar.Close();
    return out;
}

struct Model {
    std::vector<std::optional<Bytes>> states; // unknown: a pending drag committed by an Undo
    int pos = -1;                            // the state the document was last made
    Bytes doc;
    bool pending = false; // a drag not yet in the objects
    Bytes saved;

    bool Changed() const { return pos >= 0 && *states[size_t(pos)] != doc; }
    // A snapshot: none while the document is the state it was last made.
    bool Record() {
        if (pos >= 0 && !Changed()) return false;
        states.resize(size_t(pos + 1));
        states.emplace_back(doc);
        pos = int(states.size()) - 1;
        return true;
    }
    // A pending drag taken into the objects, which then read now.
    void Commit(const Bytes& now) {
        if (!pending) return;
        Record();
        doc = now;
        pending = false;
    }
    bool CanUndo() const { return pending || pos > 0 || Changed(); }
    bool CanRedo() const { return !pending && pos >= 0 && pos + 1 < int(states.size()) && !Changed(); }
};

class KxSceneHistoryModelTest : public SceneTest, public testing::WithParamInterface<uint32_t> {
  protected:
    ReportRecorder reports;
};

enum Step {
    kAddShape, kAddText, kMove, kRename, kRemove, kStyleDialog, kType, kMenuTakenBack, kSelectOne, kSelectAll,
    kSelectNone, kDrag, kSave, kUndo, kRedo, kUndo2, kRedo2, kSteps
};

const char* const kStepNames[kSteps] = {"add shape", "add text", "move",     "rename",     "remove",   "style dialog",
                                        "type",      "menu",     "select one", "select all", "select none",
                                        "drag",      "save",     "undo",     "redo",       "undo",     "redo"};

// A snapshot taken before a change, as the windows take it; whether stored.
bool Push(KxScene& doc, Model& m) {
    const bool hadDrag = m.pending;
    if (hadDrag) m.Record();
    const int stored = doc.PushUndo();
    if (hadDrag) {
        m.doc = Saved(doc);
        m.pending = false;
    }
    EXPECT_TRUE(Saved(doc) == m.doc) << "a snapshot changes nothing";
    EXPECT_EQ(stored != 0, m.Record());
    return stored != 0;
}

KxObj* Pick(KxScene& doc, std::mt19937& rng) {
    if (doc.objs.empty()) return nullptr;
    return doc.objs[std::uniform_int_distribution<size_t>(0, doc.objs.size() - 1)(rng)];
}

void TakeStep(KxScene& doc, Model& m, std::mt19937& rng, Step step) {
    std::uniform_int_distribution<int> small(1, 9);
    switch (step) {
    case kAddShape: {
        Push(doc, m);
        auto* s = static_cast<KxShape*>(KxGroup::CreateObj(&doc, KXT_SHAPE, 1));
        MakeSquareShape(*s, float(small(rng) * 10), float(small(rng) * 10), 10);
        doc.SelectIf(s);
        break;
    }
    case kAddText: {
        Push(doc, m);
        auto* t = static_cast<KxText*>(KxGroup::CreateObj(&doc, KXT_TEXT, 1));
        t->text = "New Text";
        t->mat = MatTranslateXY(float(small(rng)), 0);
        doc.SelectIf(t);
        break;
    }
    case kMove:
        if (KxObj* o = Pick(doc, rng)) {
            Push(doc, m);
            o->mat = o->mat * MatTranslateXY(float(small(rng)), 0);
        }
        break;
    case kRename:
        if (KxObj* o = Pick(doc, rng)) {
            Push(doc, m);
            o->name = small(rng) < 5 ? "a" : "b"; // at times the name it had
        }
        break;
    case kRemove:
        Push(doc, m);
        KxGroup::RemoveSelected(&doc);
        break;
    case kStyleDialog:
        // The snapshot at its opening, then what its pages change, if
        // anything: no snapshot of their own.
        Push(doc, m);
        if (small(rng) < 5) doc.SetProp("styles.general.blend", PropValue(small(rng) % 4));
        break;
    case kType:
        // Typing takes no snapshot.
        for (KxObj* o : doc.objs)
            if (o->type == KXT_TEXT && small(rng) < 5) {
                static_cast<KxText*>(o)->text += char('0' + small(rng));
                break;
            }
        break;
    case kMenuTakenBack:
        // A snapshot taken for a step that then did not happen.
        if (Push(doc, m)) {
            doc.PopUndo();
            m.states.pop_back();
            m.pos = int(m.states.size()) - 1;
        }
        break;
    case kSelectOne:
    case kSelectAll:
    case kSelectNone:
        if (step == kSelectOne) {
            KxObj* o = Pick(doc, rng);
            if (!o) break;
            doc.SelectIf(o);
        } else {
            doc.SelectAll(step == kSelectAll ? 1 : 0);
        }
        m.Commit(Saved(doc));
        break;
    case kDrag:
        doc.MoveSel(CPoint(small(rng), -small(rng)));
        m.pending = m.pending || doc.editing != 0;
        break;
    case kSave:
        if (m.pending) break;
        doc.MarkSaved();
        m.saved = m.doc;
        break;
    case kUndo:
    case kUndo2:
        EXPECT_EQ(doc.CanUndo() != 0, m.CanUndo());
        doc.Undo();
        if (m.pending) {
            // The drag is a step of its own, its document not yet seen.
            m.Record();
            m.states.resize(size_t(m.pos + 1));
            m.states.emplace_back();
            ++m.pos;
            m.pending = false;
        } else if (m.Changed()) {
            m.Record();
        }
        if (m.pos > 0) m.doc = *m.states[size_t(--m.pos)];
        break;
    case kRedo:
    case kRedo2:
        EXPECT_EQ(doc.CanRedo() != 0, m.CanRedo());
        if (m.pending) {
            doc.Redo();
            m.Commit(Saved(doc));
        } else if (m.CanRedo()) {
            doc.Redo();
            auto& next = m.states[size_t(++m.pos)];
            if (!next) {
                next = Saved(doc);
                EXPECT_TRUE(*next != *m.states[size_t(m.pos - 1)]) << "a drag that changed nothing";
            }
            m.doc = *next;
        } else {
            doc.Redo();
        }
        break;
    default:
        break;
    }
    // A change is known to the model by what the document reads after it.
    if (step <= kType) m.doc = Saved(doc);
}

TEST_P(KxSceneHistoryModelTest, UndoAndRedoGiveBackTheDocumentsSeen) {
    std::mt19937 rng(GetParam());
    KxScene doc;
    Model m;
    m.doc = Saved(doc);
    m.saved = m.doc;
    std::uniform_int_distribution<int> pick(0, kSteps - 1);
    std::string trail;
    for (int n = 0; n < 250; ++n) {
        const auto step = static_cast<Step>(pick(rng));
        trail += std::string(kStepNames[step]) + ", ";
        TakeStep(doc, m, rng, step);
        ASSERT_TRUE(Saved(doc) == m.doc) << "after " << trail;
        ASSERT_EQ(doc.CanUndo() != 0, m.CanUndo()) << "after " << trail;
        ASSERT_EQ(doc.CanRedo() != 0, m.CanRedo()) << "after " << trail;
        ASSERT_EQ(doc.IsModified() != 0, !doc.objs.empty() && m.doc != m.saved) << "after " << trail;
    }

    // Undo all, then Redo all: the documents of the way back, each other
    // than the one before it, come again in turn on the way forth.
    doc.CommitSel();
    m.Commit(Saved(doc));
    std::vector<Bytes> back{Saved(doc)};
    for (int guard = 0; guard < 1000 && m.CanUndo(); ++guard) {
        TakeStep(doc, m, rng, kUndo);
        ASSERT_TRUE(Saved(doc) == m.doc) << "undo all, after " << trail;
        ASSERT_TRUE(m.doc != back.back()) << "an Undo that changed nothing, after " << trail;
        back.push_back(m.doc);
    }
    EXPECT_FALSE(doc.CanUndo());
    std::vector<Bytes> forth{Saved(doc)};
    for (int guard = 0; guard < 1000 && m.CanRedo(); ++guard) {
        TakeStep(doc, m, rng, kRedo);
        ASSERT_TRUE(Saved(doc) == m.doc) << "redo all, after " << trail;
        forth.push_back(m.doc);
    }
    EXPECT_FALSE(doc.CanRedo());
    ASSERT_GE(forth.size(), back.size());
    for (size_t i = 0; i < back.size(); ++i)
        EXPECT_TRUE(forth[i] == back[back.size() - 1 - i]) << "state " << i << " after " << trail;
    EXPECT_TRUE(reports.reports().empty());
}

INSTANTIATE_TEST_SUITE_P(Seeds, KxSceneHistoryModelTest, testing::Range(1u, 13u));

} // namespace
