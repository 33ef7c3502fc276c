/*
 * Provides the base behaviour of every scene object. This covers copying and comparing the common
 * fields, the selection and cache flags, the object record, and the rectangle and composition
 * helpers that subclasses' Update and Render build on. Many virtual operations here are no-ops or
 * fixed answers. keepView is a static shared by all objects; RenderView and DropKeptCache read it,
 * and KxScene sets and clears it around an export.
 */
#include "scene/KxObj.h"

#include "graphics/ReportError.h"
#include "platform/core/CArchive.h"
#include "scene/KxText.h"

#include <cmath>

CRect KxObj::keepView;

void KxObj::CopyStyles(KxObj* src) {
    // Only selected objects take the source's styles.
    if (!selected) return;
    reflect.CopyFrom(src->reflect);
    glitter.CopyFrom(src->glitter);
    KxObj::ClearCache();
}

void KxObj::CopyTo(KxObj* dst) {
    // The selection flag is copied, but gimg and grect are not; with cached cleared, the copy
    // renders anew.
    dst->type = type;
    dst->blend = blend;
    dst->mat = mat;
    dst->bounds = bounds;
    dst->name = name;
    dst->selected = selected;
    dst->cached = 0;
    dst->reflect.CopyFrom(reflect);
    dst->glitter.CopyFrom(glitter);
}

int KxObj::IsEqual(const KxObj* other) const {
    // The 16 matrix entries are compared exactly. The selection, bounds and caches do not count.
    if (type != other->type || blend != other->blend) return 0;
    for (int i = 0; i < 16; ++i)
        if (mat.m[i] != other->mat.m[i]) return 0;
    if (name != other->name) return 0;
    return reflect.IsEqual(other->reflect) && glitter.IsEqual(other->glitter) ? 1 : 0;
}

void KxObj::ImportLegacy(const LegacyObj&) {}

void KxObj::CollectColors(ColorList& list, int selectedOnly) {
    // This hands out a pointer into glitter, so the caller shifts the colour in place.
    if (selectedOnly && !selected) return;
    list.push_back(&glitter.color);
}

int KxObj::GetProp(std::string_view, PropValue&) {
    return 0;
}

void KxObj::SetProp(std::string_view, PropValue) {}

void KxObj::SetLibShape(int, int) {}

CRect KxObj::GetBounds(CRect& rect) {
    if (selected)
        rect = GetRect(1);
    else
        rect.SetRectEmpty();
    return rect;
}

void KxObj::SetSelected(uint32_t flag) {
    selected = flag;
}

void KxObj::SelectIf(const KxObj* obj) {
    selected = obj == this ? 1 : 0;
}

KxObj* KxObj::FindSelText(KxObj*) {
    return nullptr;
}

int KxObj::CountSel(int32_t typeCode) {
    if (!selected) return 0;
    return typeCode == -1 || typeCode == type ? 1 : 0;
}

int KxObj::Update(const Mat4&, const Mat4&, const Mat4&) {
    return 1;
}

int KxObj::Render(SImage&, CPoint) {
    return 1;
}

void KxObj::Transform(const Mat4&, const Mat4& mo) {
    if (selected) mat = mat * mo;
}

void KxObj::ClearCache() {
    cached = 0;
}

void KxObj::ClearCacheIfSel() {
    if (selected) cached = 0;
}

int KxObj::IsCached() {
    return cached != 0;
}

int KxObj::Read(CArchive& ar) {
    uint32_t version;
    ar >> version;
    // A version above 1 is refused. Reading stops at the first failure, and a non-finite matrix
    // entry fails the record.
    if (version > 1) return 0;
    ar >> name >> blend;
    for (float& v : mat.m) {
        ar >> v;
        if (!std::isfinite(v)) return 0;
    }
    if (!reflect.Read(ar)) return 0;
    return glitter.Read(ar) ? 1 : 0;
}

int KxObj::Write(CArchive& ar) {
    // The record is always written as version 1, and the call returns 1 whatever the style writes
    // do.
    ar << uint32_t(1) << name << blend;
    for (float v : mat.m)
        ar << v;
    reflect.Write(ar);
    glitter.Write(ar);
    return 1;
}

CRect KxObj::GetRect(int withReflect) const {
    CRect r = bounds;
    // An empty union is no failure: an object without extent and with a
    // reflection that shows nothing has no rectangle.
    if (withReflect && reflect.enable) r.UnionRect(r, reflect.rrefl);
    return r;
}

void KxObj::AccumRect(CRect& r) const {
    const CRect own = GetRect(1);
    // Example: r=(0,0,100,100) with a mask whose rectangle is (50,50,200,200) becomes
    // (50,50,100,100).
    switch (blend) {
    case 2:
        r &= own;
        break;
    case 1:
    case 3:
        break;
    default:
        r |= own;
        break;
    }
}

std::string KxObj::GetMenuLabel() const {
    const char* kind = "";
    switch (type) {
    case KXT_GROUP:
        kind = "Group";
        break;
    case KXT_TEXT:
        kind = "Text";
        break;
    case KXT_SHAPE:
        kind = "Shape";
        break;
    case KXT_BITMAP:
        kind = "Bitmap";
        break;
    default:
        break;
    }
    std::string part = name;
    if (part.empty()) {
        // The dynamic_cast guards the type code. A type-0 object that is not a KxText falls back
        // to "unnamed".
        const auto* t = type == KXT_TEXT ? dynamic_cast<const KxText*>(this) : nullptr;
        part = t ? t->text : "unnamed";
    }
    std::string label = std::string(kind) + " " + part;
    // Example: "Bitmap background-layer-01" is 26 characters and becomes "Bitmap background...",
    // 20 characters.
    if (label.size() > 20) label = label.substr(0, 17) + "...";
    return label;
}

void KxObj::RenderView(const SImage& img, CPoint zpos, CRect& V, CRect& V2) {
    // V becomes img's rectangle in image space. Example: an image 100 by 80 at zpos (5,5) gives
    // (-5,-5,95,75).
    V.SetRect(-zpos.x, -zpos.y, img.w - zpos.x, img.h - zpos.y);
    reflect.MapView(V);
    V2 = V;
    V &= GetRect(0);
    // keepView replaces img's rectangle only when the object shows in img.
    if (V.IsRectEmpty() || keepView.IsRectEmpty()) return;
    V = keepView;
    reflect.MapView(V);
    V2 = V;
    V &= GetRect(0);
}

void KxObj::DropKeptCache() {
    // Outside a kept export, the caches are left alone.
    if (keepView.IsRectEmpty()) return;
    gimg.Clear();
    reflect.rimg.Clear();
    reflect.rdone.SetRectEmpty();
    cached = 0;
}

void KxObj::ComposeOnto(SImage& img, CPoint zpos) {
    const CRect& r2c = reflect.r2c;
    // The joint path runs only when a clipping mask has its reflection on and fully rendered:
    // rdone covers all of r2c.
    if (blend == 2 && reflect.enable && !r2c.IsRectEmpty() && reflect.rdone == r2c) {
        // Clipped one after the other, the reflection and the object would
        // each clear what the other drew: clip once with both.
        const CRect both = grect | r2c;
        SImage joint;
        joint.Create(both.Width(), both.Height(), 0, 1);
        joint.Overlay(reflect.rimg, r2c.TopLeft() - both.TopLeft(), 0);
        joint.Overlay(gimg, grect.TopLeft() - both.TopLeft(), 0);
        VERIFY_CALL_T("img.Overlay(gimg,grect.TopLeft()+zpos,blend)",
                      img.Overlay(joint, both.TopLeft() + zpos, static_cast<int>(blend)));
        return;
    }
    // Otherwise the reflection goes first, so the object lies above it.
    reflect.Overlay(img, zpos, static_cast<int>(blend));
    VERIFY_CALL_T("img.Overlay(gimg,grect.TopLeft()+zpos,blend)",
                  img.Overlay(gimg, grect.TopLeft() + zpos, static_cast<int>(blend)));
}
