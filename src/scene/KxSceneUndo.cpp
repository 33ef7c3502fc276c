#include "graphics/ReportError.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"

int KxScene::PushUndo() {
    // A change follows: a pending transform is the step before it.
    CommitSel();
    return Snapshot();
}

int32_t KxScene::Base() const {
    const auto newest = static_cast<int32_t>(undoes.size()) - 1;
    return pundo == newest ? pundo : pundo + 1;
}

int KxScene::HasUnrecordedChange() const {
    const int32_t b = Base();
    return b >= 0 && !undoes[static_cast<size_t>(b)]->IsEqual(this) ? 1 : 0;
}

int KxScene::Snapshot() {
    ++revision;
    const int32_t b = Base();
    if (b >= 0 && undoes[static_cast<size_t>(b)]->IsEqual(this)) return 0;
    undoes.resize(static_cast<size_t>(b + 1)); // changed since: the redo states are given up
    auto snapshot = std::make_unique<KxSceneHolder>();
    snapshot->CopyFrom(*this);
    undoes.push_back(std::move(snapshot));
    pundo = static_cast<int32_t>(undoes.size()) - 1;
    VERIFY_CALL_T("FreeBitmaps()", FreeBitmaps());
    return 1;
}

void KxScene::DropUnrecordedChange() {
    if (editing) { // a pending transform goes with the change
        editing = 0;
        ms = mo = MatIdentity();
        ClearCacheIfSel();
        rendered = 0;
    }
    if (!HasUnrecordedChange()) return;
    current = nullptr;
    CopyFrom(*undoes[static_cast<size_t>(Base())]);
    rendered = 0;
}

void KxScene::PopUndo() {
    if (pundo < 0 || pundo != static_cast<int32_t>(undoes.size()) - 1) return;
    undoes.pop_back();
    --pundo;
}

void KxScene::PopUnusedUndo(uint32_t rev) {
    if (revision == rev && !HasUnrecordedChange()) PopUndo();
}

int KxScene::CanUndo() const {
    return editing || Base() > 0 || HasUnrecordedChange() ? 1 : 0;
}

int KxScene::CanRedo() const {
    const int32_t b = Base();
    return !editing && b >= 0 && b < static_cast<int32_t>(undoes.size()) - 1 && !HasUnrecordedChange() ? 1 : 0;
}

int KxScene::Undo() {
    CommitSel(); // a pending transform is the step undone
    // A change not yet recorded is the step undone; its snapshot may clear
    // the whole history (the bitmap rule).
    if (HasUnrecordedChange()) Snapshot();
    const int32_t b = Base();
    if (b <= 0) return 1;
    current = nullptr;
    CopyFrom(*undoes[static_cast<size_t>(b - 1)]);
    pundo = b - 2;
    ++revision;
    editing = 0;
    rendered = 0;
    return 1;
}

int KxScene::Redo() {
    CommitSel();
    if (!CanRedo()) return 1;
    pundo = Base();
    current = nullptr;
    CopyFrom(*undoes[static_cast<size_t>(pundo + 1)]);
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
