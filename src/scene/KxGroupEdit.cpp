/*
 * Edits the order and structure of a group's child list. Predicates report whether a grouping,
 * ungrouping or ordering command would change anything in the document; they read the scene's
 * objects through DocObjs. The operations reorder, group, ungroup, delete or duplicate the
 * selected children of whatever group they are passed. Order is the position in objs: SendToBack
 * and MoveBackward shift the selection toward index 0, while BringToFront and MoveForward shift it
 * toward the end.
 */
#include "scene/KxGroup.h"

#include "graphics/ReportError.h"
#include "scene/KxBitmap.h"
#include "scene/KxScene.h"
#include "scene/KxShape.h"
#include "scene/StBase.h"

#include <algorithm>
#include <cmath>

namespace {

// With no scene, this hands back a static empty list, so callers can iterate without checking for
// null.
const std::vector<KxObj*>& DocObjs() {
    static const std::vector<KxObj*> none;
    return StBase::gscene ? StBase::gscene->objs : none;
}

// After the first unselected object of the sequence there is a selected one.
template <class It> int SelectedAfterUnselected(It first, It last) {
    // Example: the flags [S,U,S] find U at 1 and a selected object after it, giving 1. The flags
    // [S,S,U] give 0, because the selection already forms the leading run.
    It u = std::find_if(first, last, [](const KxObj* o) { return !o->selected; });
    return u != last && std::any_of(u, last, [](const KxObj* o) { return o->selected != 0; }) ? 1 : 0;
}

} // namespace

int KxGroup::CanGroup() {
    return CountSelected() >= 2 ? 1 : 0;
}

int KxGroup::CanUngroup() {
    const auto& v = DocObjs();
    return std::any_of(v.begin(), v.end(), [](const KxObj* o) { return o->selected && o->type == KXT_GROUP; });
}

int KxGroup::CanSendToBack() {
    const auto& v = DocObjs();
    // Iterating forward, this is 1 only when SendToBack would move something: some selected object
    // is not yet part of a leading run of selected ones.
    return v.size() >= 2 && SelectedAfterUnselected(v.begin(), v.end());
}

int KxGroup::CanBringToFront() {
    const auto& v = DocObjs();
    // The reverse iterators apply the same test from the end of the list.
    return v.size() >= 2 && SelectedAfterUnselected(v.rbegin(), v.rend());
}

int KxGroup::CanMoveBackward() {
    const auto& v = DocObjs();
    // This is exactly the case in which MoveBackward swaps a pair.
    for (size_t i = 1; i < v.size(); ++i)
        if (v[i]->selected && !v[i - 1]->selected) return 1;
    return 0;
}

int KxGroup::CanMoveForward() {
    const auto& v = DocObjs();
    // This is exactly the case in which MoveForward swaps a pair.
    for (size_t i = 0; i + 1 < v.size(); ++i)
        if (v[i]->selected && !v[i + 1]->selected) return 1;
    return 0;
}

int KxGroup::CountSelected() {
    const auto& v = DocObjs();
    return static_cast<int>(std::count_if(v.begin(), v.end(), [](const KxObj* o) { return o->selected != 0; }));
}

int KxGroup::CountChildren(const KxGroup* group) {
    return static_cast<int>(group->objs.size());
}

void KxGroup::SendToBack(KxGroup* group) {
    // Stable: the selected objects first, each part in its old order.
    std::stable_partition(group->objs.begin(), group->objs.end(), [](const KxObj* o) { return o->selected != 0; });
}

void KxGroup::BringToFront(KxGroup* group) {
    // The unselected objects keep their order at the start, and the selection, in its own order,
    // ends up at the end.
    std::stable_partition(group->objs.begin(), group->objs.end(), [](const KxObj* o) { return !o->selected; });
}

void KxGroup::MoveBackward(KxGroup* group) {
    auto& v = group->objs;
    // Each selected object steps one place past an unselected predecessor, and a selected run
    // keeps its order. Trace: [U,S,S] swaps at i=1 to give [S,U,S], then at i=2 to give [S,S,U].
    for (size_t i = 1; i < v.size(); ++i)
        if (v[i]->selected && !v[i - 1]->selected) std::swap(v[i], v[i - 1]);
}

void KxGroup::MoveForward(KxGroup* group) {
    auto& v = group->objs;
    // This runs from size-2 down to 0; the test on size keeps lists of 0 or 1 entries from
    // wrapping. Trace: [S,S,U] swaps at i=1 to give [S,U,S], then at i=0 to give [U,S,S].
    for (size_t i = v.size() < 2 ? 0 : v.size() - 1; i-- > 0;)
        if (v[i]->selected && !v[i + 1]->selected) std::swap(v[i], v[i + 1]);
}

void KxGroup::Group(KxGroup* doc, float zoom) {
    auto& v = doc->objs;
    // With fewer than two selected objects, nothing is grouped.
    if (std::count_if(v.begin(), v.end(), [](const KxObj* o) { return o->selected != 0; }) < 2) return;
    auto* g = new KxGroup;
    CRect r, plain;
    size_t at = 0;
    // An erase leaves i unchanged, because the next object shifts into i. at ends as the index of
    // the last removed object. Example: [A,s1,B,s2] becomes [A,B], at=1, and the group goes in at
    // index 1.
    for (size_t i = 0; i < v.size();) {
        if (!v[i]->selected) {
            ++i;
            continue;
        }
        // r merges by composition code, so a mask narrows it; plain is the ordinary union, kept
        // for when r ends up empty.
        v[i]->AccumRect(r);
        plain |= v[i]->GetRect(1);
        g->objs.push_back(v[i]);
        v.erase(v.begin() + static_cast<ptrdiff_t>(i));
        at = i;
    }
    VERIFY_CALL_T("g->objs.size()>1", g->objs.size() > 1);
    v.insert(v.begin() + static_cast<ptrdiff_t>(at), g);
    g->SetSelected(1);
    // Masks can leave nothing of the area: the plain union, at least a pixel,
    // keeps the group's matrix invertible.
    if (r.IsRectEmpty()) r = plain;
    if (r.Width() < 1) r.right = r.left + 1;
    if (r.Height() < 1) r.bottom = r.top + 1;
    const float w = static_cast<float>(r.Width()), h = static_cast<float>(r.Height());
    const float cx = (static_cast<float>(r.left) + static_cast<float>(r.right)) / 2;
    const float cy = (static_cast<float>(r.top) + static_cast<float>(r.bottom)) / 2;
    // The group's matrix maps to the rectangle's size and centre, then scales by 1/zoom. Example:
    // r=(10,20)-(30,60) gives w=20, h=40 and centre (20,40).
    g->mat = MatScaleXY(w, h) * MatTranslateXY(cx, cy) * MatScale(1 / zoom);
}

void KxGroup::Ungroup(KxGroup* group) {
    auto& v = group->objs;
    for (size_t i = 0; i < v.size();) {
        if (!v[i]->selected || v[i]->type != KXT_GROUP) {
            ++i;
            continue;
        }
        auto* g = static_cast<KxGroup*>(v[i]);
        const size_t gsz = g->objs.size();
        // A group of one child is ungrouped like any other.
        VERIFY_CALL_T("gsz>0", gsz > 0);
        v.erase(v.begin() + static_cast<ptrdiff_t>(i));
        // The children are spliced in at the group's position in their own order. The group's list
        // is emptied before the delete, so the deleted group no longer holds them.
        v.insert(v.begin() + static_cast<ptrdiff_t>(i), g->objs.begin(), g->objs.end());
        g->objs.clear();
        delete g;
        // This skips the inserted children, so a selected group among them is not ungrouped in the
        // same pass.
        i += gsz;
    }
}

void KxGroup::RemoveSelected(KxGroup* group) {
    auto& v = group->objs;
    // The index advances only past kept objects, because an erase shifts the next object into i.
    for (size_t i = 0; i < v.size();) {
        if (v[i]->selected) {
            delete v[i];
            v.erase(v.begin() + static_cast<ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // The caret's text may have gone with them.
    if (group == StBase::gscene) StBase::gscene->current = nullptr;
}

void KxGroup::DuplicateSelected(KxGroup* group) {
    auto& v = group->objs;
    for (size_t i = 0; i < v.size(); ++i) {
        KxObj* o = v[i];
        if (!o->selected) continue;
        // When CreateObj yields nothing, that object is skipped. The copy goes right after its
        // original, and the ++i below steps over it. The original is deselected, so the selection
        // passes to the copies, which CopyTo marks selected.
        KxObj* c = CreateObj(group, o->type, 0);
        if (!c) continue;
        o->CopyTo(c);
        if (c->type != KXT_GROUP) c->mat = c->mat * MatTranslateXY(10, 10);
        v.insert(v.begin() + static_cast<ptrdiff_t>(i) + 1, c);
        o->SetSelected(0);
        ++i;
    }
}

void KxGroup::CollectBitmaps(const KxGroup* group, StrArray& keys) {
    // The search recurses into nested groups; each key is added at most once.
    for (const KxObj* o : group->objs) {
        if (o->type == KXT_GROUP) {
            CollectBitmaps(static_cast<const KxGroup*>(o), keys);
        } else if (o->type == KXT_BITMAP) {
            const std::string key = static_cast<const KxBitmap*>(o)->GetBmid();
            if (!HasString(keys, key)) keys.Add(key);
        }
    }
}

int KxGroup::LoadShapes(std::vector<std::unique_ptr<KxOutline>>& lib) const {
    // One outline is appended per child, even for a child that fails the check, so lib's indices
    // match the children's. The call returns 0 whatever happens.
    VERIFY_CALL_T("type==-2", type == KXT_ROOT);
    for (const KxObj* o : objs) {
        lib.push_back(std::make_unique<KxOutline>());
        if (!VERIFY_CALL_T("(*it)->type==1", o->type == KXT_SHAPE)) continue;
        VERIFY_STATUS_T("((KxShape*)(*it))->LoadShape(lib)",
                        static_cast<const KxShape*>(o)->LoadShape(lib.back().get()));
    }
    return 0;
}

void KxGroup::CopySelShape(KxShape* dst) {
    const auto& v = DocObjs();
    // Only the first selected document object is copied, and only when it is a text or a shape.
    // The qualified KxShape::CopyTo call bypasses the virtual override.
    auto it = std::find_if(v.begin(), v.end(), [](const KxObj* o) { return o->selected != 0; });
    if (it == v.end()) return;
    if (!VERIFY_CALL_T("((*it)->type==0)||((*it)->type==1)", (*it)->type == KXT_TEXT || (*it)->type == KXT_SHAPE))
        return;
    // A text copies its shape part only.
    static_cast<KxShape*>(*it)->KxShape::CopyTo(dst);
    dst->type = KXT_SHAPE;
}
