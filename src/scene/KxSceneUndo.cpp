#include "graphics/ReportError.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"

int KxScene::PushUndo() {
    // A change follows: a pending transform is the step before it.
    CommitSel();
    return Snapshot();
}

int KxScene::Snapshot() {
    ++revision;
    if (pundo >= 0 && undoes[pundo]->IsEqual(this)) return 0;
    undoes.resize(static_cast<size_t>(pundo + 1)); // the redo states are given up
    auto snapshot = std::make_unique<KxSceneHolder>();
    snapshot->CopyFrom(*this);
    undoes.push_back(std::move(snapshot));
    VERIFY_CALL_T("pundo==undoes.size()-2", pundo == static_cast<int32_t>(undoes.size()) - 2);
    pundo = static_cast<int32_t>(undoes.size()) - 1;
    VERIFY_CALL_T("FreeBitmaps()", FreeBitmaps());
    return 1;
}

void KxScene::PopUndo() {
    if (pundo < 0 || pundo != static_cast<int32_t>(undoes.size()) - 1) return;
    undoes.pop_back();
    --pundo;
}

int KxScene::Undo() {
    CommitSel(); // a pending transform is the step undone
    if (!CanUndo()) return 1;
    VERIFY_CALL_T("pundo<(int)undoes.size()", pundo < static_cast<int32_t>(undoes.size()));
    // The current state is kept for redo, unless it is the newest snapshot.
    if (pundo == static_cast<int32_t>(undoes.size()) - 1 && PushUndo()) --pundo;
    // That snapshot may have cleared the whole history (the bitmap rule).
    if (pundo < 0 || pundo >= static_cast<int32_t>(undoes.size())) {
        pundo = -1;
        return 1;
    }
    current = nullptr;
    CopyFrom(*undoes[pundo]);
    ++revision;
    --pundo;
    editing = 0;
    rendered = 0;
    return 1;
}

int KxScene::Redo() {
    CommitSel();
    if (!CanRedo()) return 1;
    ++pundo;
    VERIFY_CALL_T("(pundo>=0)&&(pundo<((int)undoes.size())-1)",
                  pundo >= 0 && pundo < static_cast<int32_t>(undoes.size()) - 1);
    current = nullptr;
    CopyFrom(*undoes[pundo + 1]);
    ++revision;
    editing = 0;
    rendered = 0;
    return 1;
}

void KxScene::ClearUndo() {
    ++revision;
    undoes.clear();
    pundo = -1;
}

void KxScene::Clear() {
    // A pending transform goes with the objects it was made on.
    editing = 0;
    ms = mo = MatIdentity();
    current = nullptr;
    KxGroup::Clear();
    selected = 0; // an empty document has nothing selected
    ClearUndo();
    FreeBitmaps();
}

int KxScene::FreeBitmaps() {
    StrArray ub, fb;
    for (const auto& s : undoes)
        CollectBitmaps(s.get(), ub);
    CollectBitmaps(this, fb);
    // A scene read for itself (the shapes library) keeps whatever the
    // application's document and its history use.
    if (const KxScene* doc = StBase::gscene; doc && doc != this) {
        CollectBitmaps(doc, fb);
        for (const auto& s : doc->undoes)
            CollectBitmaps(s.get(), fb);
    }
    CollectBitmaps(&StBase::stlib, fb);
    if (StBase::bitman.FreeBitmaps(ub, fb) > kMaxUndoBitmapBytes) {
        ClearUndo();
        const StrArray ub2;
        VERIFY_CALL_T("StBase::bitman.FreeBitmaps(ub2,fb)==0", StBase::bitman.FreeBitmaps(ub2, fb) == 0);
    }
    return 1;
}

int KxScene::IsModified() const {
    if (objs.empty()) return 0;
    return saved.IsEqual(this) ? 0 : 1;
}

void KxScene::MarkSaved() {
    saved.CopyFrom(*this);
}
