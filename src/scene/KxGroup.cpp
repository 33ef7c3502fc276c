/*
 * Implements the group object. It owns its children through raw pointers in objs, deletes them in
 * Clear and the destructor, and passes most calls to each child in list order. Reflection, gloss,
 * composition-code and name keys apply to selected children only. Update updates the children and
 * joins their rectangles before preparing the group's own gloss and reflection. Render composes
 * the children into gimg and composes gimg onto the target. Read creates children by type code,
 * with a nesting limit kept across recursive reads by one file-level counter.
 */
#include "scene/KxGroup.h"

#include "graphics/KeyHelpers.h"
#include "graphics/ReportError.h"
#include "platform/core/CArchive.h"
#include "scene/KxBitmap.h"
#include "scene/KxText.h"

#include <cmath>

namespace {

// A new object of a type code, or null for a code without a class.
KxObj* NewObj(int32_t typeCode) {
    switch (typeCode) {
    case KXT_GROUP:
        return new KxGroup;
    case KXT_TEXT:
        return new KxText;
    case KXT_SHAPE:
        return new KxShape;
    case KXT_BITMAP:
        return new KxBitmap;
    default:
        return nullptr;
    }
}

// Depth of the group records being read, counted across the nested reads.
int readNesting = 0;

// The counter goes up on entry and down on every exit from KxGroup::Read, including early returns
// and exceptions, so it always equals the current depth.
struct NestingScope {
    NestingScope() { ++readNesting; }
    ~NestingScope() { --readNesting; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;
};

// Which block of the children a key names at the group level: the words
// "styles" and "reflect" or "glitter", compared exactly.
enum class ChildBlock { none, reflect, glitter };

ChildBlock ChildBlockOf(const std::string (&parts)[kMaxKeyParts], int n) {
    // With fewer than two words, or a first word other than "styles", the key goes to the general
    // handling. Otherwise parts[2] is the key passed to the child's block.
    if (n < 2 || parts[0] != "styles") return ChildBlock::none;
    if (parts[1] == "reflect") return ChildBlock::reflect;
    if (parts[1] == "glitter") return ChildBlock::glitter;
    return ChildBlock::none;
}

} // namespace

KxGroup::KxGroup() {
    type = KXT_GROUP;
}

KxGroup::~KxGroup() {
    Clear();
}

void KxGroup::Clear() {
    // Each child has a single owner; a pointer placed in two groups would be deleted twice.
    for (KxObj* o : objs)
        delete o;
    objs.clear();
}

KxObj* KxGroup::CreateObj(KxGroup* group, int32_t typeCode, int append) {
    KxObj* o = NewObj(typeCode);
    // Unknown codes are reported here, unlike in Read.
    if (!VERIFY_CALL_T("o!=NULL", o != nullptr)) return nullptr;
    if (append) group->objs.push_back(o);
    return o;
}

void KxGroup::CopyStyles(KxObj* src) {
    for (KxObj* o : objs)
        o->CopyStyles(src);
}

void KxGroup::CopyTo(KxObj* dst) {
    KxObj::CopyTo(dst);
    auto* g = static_cast<KxGroup*>(dst);
    for (KxObj* o : objs)
        if (KxObj* copy = CreateObj(g, o->type, 1)) o->CopyTo(copy);
}

int KxGroup::IsEqual(const KxObj* other) const {
    if (!KxObj::IsEqual(other)) return 0;
    const auto* g = static_cast<const KxGroup*>(other);
    if (objs.size() != g->objs.size()) return 0;
    for (size_t i = 0; i < objs.size(); ++i)
        if (objs[i]->type != g->objs[i]->type || !objs[i]->IsEqual(g->objs[i])) return 0;
    return 1;
}

void KxGroup::CollectColors(ColorList& list, int selectedOnly) {
    KxObj::CollectColors(list, selectedOnly);
    for (KxObj* o : objs)
        o->CollectColors(list, selectedOnly);
}

int KxGroup::GetProp(std::string_view key, PropValue& value) {
    std::string parts[kMaxKeyParts];
    const ChildBlock block = ChildBlockOf(parts, SplitKey(key, parts));
    if (block != ChildBlock::none) {
        for (KxObj* o : objs) {
            // The first selected child whose block answers gives the value; unselected children
            // are not asked.
            if (!o->selected) continue;
            const int ans = block == ChildBlock::reflect ? o->reflect.GetProp(parts[2], value)
                                                         : o->glitter.GetProp(parts[2], value);
            if (ans) return 1;
        }
        return 0;
    }
    if (key == "styles.general.blend" || key == "styles.general.objname") {
        for (KxObj* o : objs) {
            if (!o->selected) continue;
            value = key == "styles.general.blend" ? PropValue(o->blend) : PropFromPtr(&o->name);
            return 1;
        }
        return 0;
    }
    // All other keys go to every child in order, selected or not, and the first child that answers
    // wins. Each child checks its own selection, as the bitmap's opacity does.
    for (KxObj* o : objs)
        if (o->GetProp(key, value)) return 1;
    return 0;
}

void KxGroup::SetProp(std::string_view key, PropValue value) {
    std::string parts[kMaxKeyParts];
    const ChildBlock block = ChildBlockOf(parts, SplitKey(key, parts));
    if (block != ChildBlock::none) {
        for (KxObj* o : objs) {
            if (!o->selected) continue;
            if (block == ChildBlock::reflect)
                o->reflect.SetProp(parts[2], value);
            else
                o->glitter.SetProp(parts[2], value);
            // Clearing the child's cache makes its next render show the changed block.
            o->ClearCache();
        }
        return;
    }
    if (key == "styles.general.blend") {
        for (KxObj* o : objs) {
            if (!o->selected) continue;
            o->blend = static_cast<uint32_t>(value);
            o->ClearCache();
        }
        return;
    }
    if (key == "styles.general.objname") {
        for (KxObj* o : objs)
            if (o->selected) o->name = *PropToPtr<const std::string>(value);
        return;
    }
    for (KxObj* o : objs)
        o->SetProp(key, value);
}

void KxGroup::SetLibShape(int category, int index) {
    for (KxObj* o : objs)
        o->SetLibShape(category, index);
}

CRect KxGroup::GetBounds(CRect& rect) {
    rect.SetRectEmpty();
    for (KxObj* o : objs) {
        if (!o->selected) continue;
        // The root adds each selected child's GetRect(1); other groups let each selected child add
        // itself to rect.
        if (type == KXT_ROOT)
            rect.UnionRect(rect, o->GetRect(1));
        else
            o->AccumRect(rect);
    }
    return rect;
}

void KxGroup::SetSelected(uint32_t flag) {
    // An empty group stays unselected whatever the flag.
    selected = objs.empty() ? 0 : flag;
    for (KxObj* o : objs)
        o->SetSelected(flag);
}

void KxGroup::SelectIf(const KxObj* obj) {
    if (obj == this) {
        SetSelected(1);
        return;
    }
    for (KxObj* o : objs) {
        o->SelectIf(obj);
        // The group becomes selected when any child is selected after the call, but it is never
        // deselected here.
        if (o->selected) selected = 1;
    }
}

KxObj* KxGroup::FindSelText(KxObj* obj) {
    for (KxObj* o : objs)
        if (o->FindSelText(obj)) return obj;
    return nullptr;
}

int KxGroup::CountSel(int32_t typeCode) {
    int n = 0;
    for (KxObj* o : objs)
        n += o->CountSel(typeCode);
    return n;
}

int KxGroup::Update(const Mat4& m0, const Mat4& ms, const Mat4& mo) {
    CRect r;
    for (KxObj* o : objs) {
        VERIFY_STATUS_T("(*it)->Update(m0,ms,mo)", o->Update(m0, ms, mo));
        // r joins the rectangle of every child after its update, selected or not.
        o->AccumRect(r);
    }
    // A selected group's gloss goes with the drag; the root's stays with the
    // picture, as its flag only tells that something is selected.
    const Mat4 g = mat * (selected && type != KXT_ROOT ? mo : m0);
    glitter.Prepare(g, 0.5f, 0.5f);
    reflect.Prepare(r);
    bounds = r;
    return 0;
}

int KxGroup::Render(SImage& img, CPoint zpos) {
    CRect v, v2;
    RenderView(img, zpos, v, v2);
    if (v.IsRectEmpty()) {
        if (blend == 2) img.Fill(0);
        grect.SetRectEmpty();
        cached = 0;
        DropKeptCache();
        return 0;
    }
    // The children are composed anew at every call, only the buffer kept;
    // while caches are kept, once.
    if (!cached || grect != v || keepView.IsRectEmpty()) {
        grect = v;
        cached = 0;
        gimg.Blank(v.Width(), v.Height());
        if (!gimg.buf) return 1;
        const CPoint off = -grect.TopLeft();
        // A child that could not render leaves the group incomplete.
        for (KxObj* o : objs)
            if (VERIFY_STATUS_T("(*it)->Render(gimg,-grect.TopLeft())", o->Render(gimg, off)) != 0) return 1;
        glitter.Render(gimg, off, 1.0f);
        reflect.Render(gimg, off, 1.0f);
        // cached is set only while a kept view exists; otherwise the condition above recomposes at
        // every call.
        cached = keepView.IsRectEmpty() ? 0 : 1;
        // Kept, the group's image stands for its children.
        for (KxObj* o : objs)
            o->DropKeptCache();
    }
    ComposeOnto(img, zpos);
    return 0;
}

void KxGroup::Transform(const Mat4& ms, const Mat4& mo) {
    KxObj::Transform(ms, mo);
    for (KxObj* o : objs)
        o->Transform(ms, mo);
}

void KxGroup::ClearCache() {
    cached = 0;
    for (KxObj* o : objs)
        o->ClearCache();
}

void KxGroup::ClearCacheIfSel() {
    for (KxObj* o : objs)
        o->ClearCacheIfSel();
}

int KxGroup::IsCached() {
    // An empty group counts as cached.
    for (KxObj* o : objs)
        if (!o->IsCached()) return 0;
    return 1;
}

int KxGroup::Read(CArchive& ar) {
    NestingScope nesting;
    // The scope has already counted this level, so with kMaxNesting 64 the 65th nested group
    // fails.
    if (readNesting > kMaxNesting) return 0;
    if (!KxObj::Read(ar)) return 0;
    uint32_t version, count;
    ar >> version >> count;
    if (version > 1) return 0;
    if (count < 1) return 1;
    // Every child takes at least its type code.
    if (count > ar.BytesLeft() / 4) return 0;
    for (uint32_t i = 0; i < count; ++i) {
        int32_t code;
        ar >> code;
        // An unknown code in a file is a bad file, not a program fault: no report.
        KxObj* o = NewObj(code);
        if (!o) return 0;
        // The child is added before its read, so a failed read still leaves it owned by the group
        // and deleted with it.
        objs.push_back(o);
        if (!o->Read(ar)) return 0;
    }
    return 1;
}

int KxGroup::Write(CArchive& ar) {
    KxObj::Write(ar);
    ar << uint32_t(1) << static_cast<uint32_t>(objs.size());
    for (KxObj* o : objs) {
        // The type code goes before each child so that Read can create the right class.
        ar << o->type;
        o->Write(ar);
    }
    return 1;
}

bool MatsFiniteAfter(const KxObj* obj, const Mat4& o) {
    // Each object is multiplied by o only when it is itself selected. Only groups and the root are
    // descended into, each child being judged by its own flag.
    const Mat4 m = obj->selected ? obj->mat * o : obj->mat;
    for (float v : m.m)
        if (!std::isfinite(v)) return false;
    if (obj->type != KXT_GROUP && obj->type != KXT_ROOT) return true;
    for (const KxObj* child : static_cast<const KxGroup*>(obj)->objs)
        if (!MatsFiniteAfter(child, o)) return false;
    return true;
}
