/*
 * Shape object: keeps a packed outline and its style blocks, and turns them into an image-space
 * outline at Update and a cached image at Render. Update unpacks the outline, fits it into a unit
 * box and applies the object and view matrices. Extents then lets each block grow the drawn
 * rectangle. Render rebuilds the cache only when the view area moved or the cache was cleared: a
 * coverage mask over the blocks' clip, then the layers in a fixed order into gimg. Setters that
 * change what is drawn end with ClearCache.
 */
#include "scene/KxShape.h"

#include "graphics/IRound.h"
#include "graphics/KeyHelpers.h"
#include "graphics/ReportError.h"
#include "platform/core/CArchive.h"
#include "scene/EmboldenOutline.h"
#include "scene/FtLib.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

namespace {

// A float of the shape record: a finite number brought into lo..hi.
bool ReadShapeValue(CArchive& ar, float& v, float lo, float hi) {
    ar >> v;
    if (!std::isfinite(v)) return false;
    // A finite value out of range is moved to the nearer end, not refused: a blur of 250 reads as
    // 100.
    v = std::clamp(v, lo, hi);
    return true;
}

} // namespace

KxShape::KxShape() {
    type = KXT_SHAPE;
}

// Only selected shapes take styles. When src is neither text nor shape, the mismatch is reported
// and only the base styles are copied. The outline, opacity, blur and embolden are not taken here.
void KxShape::CopyStyles(KxObj* src) {
    if (!selected) return;
    KxObj::CopyStyles(src);
    if (VERIFY_CALL_T("(_src->type==0)||(_src->type==1)", src->type == KXT_TEXT || src->type == KXT_SHAPE)) {
        const auto* s = static_cast<const KxShape*>(src);
        gradient.CopyFrom(s->gradient);
        emboss.CopyFrom(s->emboss);
        outshad.CopyFrom(s->outshad);
        inshad.CopyFrom(s->inshad);
        stroke.CopyFrom(s->stroke);
        outglow.CopyFrom(s->outglow);
        inglow.CopyFrom(s->inglow);
    }
    KxObj::ClearCache();
}

// dst must be a KxShape or derived from it. rclip, rshape and ol are emptied rather than copied,
// and the copy's next update rebuilds them.
void KxShape::CopyTo(KxObj* dst) {
    KxObj::CopyTo(dst);
    auto* d = static_cast<KxShape*>(dst);
    d->shape.CopyFrom(shape);
    d->gradient.CopyFrom(gradient);
    d->emboss.CopyFrom(emboss);
    d->outshad.CopyFrom(outshad);
    d->inshad.CopyFrom(inshad);
    d->stroke.CopyFrom(stroke);
    d->outglow.CopyFrom(outglow);
    d->inglow.CopyFrom(inglow);
    d->opacity = opacity;
    d->blur = blur;
    d->embolden = embolden;
    d->rclip.SetRectEmpty();
    d->rshape.SetRectEmpty();
    d->ol.Done();
}

// other is treated as a shape once the base comparison passes. Floats are compared exactly.
int KxShape::IsEqual(const KxObj* other) const {
    if (!KxObj::IsEqual(other)) return 0;
    const auto* o = static_cast<const KxShape*>(other);
    if (!shape.IsEqual(o->shape)) return 0;
    if (!gradient.IsEqual(o->gradient) || !emboss.IsEqual(o->emboss) || !outshad.IsEqual(o->outshad) ||
        !inshad.IsEqual(o->inshad) || !stroke.IsEqual(o->stroke) || !outglow.IsEqual(o->outglow) ||
        !inglow.IsEqual(o->inglow))
        return 0;
    return opacity == o->opacity && blur == o->blur && embolden == o->embolden ? 1 : 0;
}

// The base colours are collected with selectedOnly 0 because the test is made here. The list holds
// pointers into the blocks, so editing an entry edits this shape.
void KxShape::CollectColors(ColorList& list, int selectedOnly) {
    if (selectedOnly && !selected) return;
    KxObj::CollectColors(list, 0);
    for (GradStop& s : gradient.gd.colors)
        list.push_back(&s.colour);
    for (GradStop& s : stroke.gd.colors)
        list.push_back(&s.colour);
    list.push_back(&gradient.color);
    list.push_back(&stroke.color);
    list.push_back(&outshad.color);
    list.push_back(&inshad.color);
    list.push_back(&inglow.color);
    list.push_back(&outglow.color);
}

int KxShape::GetProp(std::string_view key, PropValue& value) {
    std::string parts[kMaxKeyParts];
    SplitKey(key, parts);
    if (!selected || !KeyWordIs(parts[0], "styles")) return 0;
    const std::string& block = parts[1];
    const std::string& field = parts[2];
    if (KeyWordIs(block, "gradient")) return gradient.GetProp(field, value);
    if (KeyWordIs(block, "emboss")) return emboss.GetProp(field, value);
    if (KeyWordIs(block, "outshad")) return outshad.GetProp(field, value);
    if (KeyWordIs(block, "inshad")) return inshad.GetProp(field, value);
    if (KeyWordIs(block, "stroke")) return stroke.GetProp(field, value);
    if (KeyWordIs(block, "outglow")) return outglow.GetProp(field, value);
    if (KeyWordIs(block, "inglow")) return inglow.GetProp(field, value);
    // The general block answers 1 for any field, leaving value unchanged for names it does not
    // know. Percent scaling: an opacity of 0.5 gives 50, an embolden of -0.2 gives -20.
    if (KeyWordIs(block, "general")) {
        if (KeyWordIs(field, "opacity"))
            value = PropRound(opacity * 100.0f);
        else if (KeyWordIs(field, "blur"))
            value = PropRound(blur);
        else if (KeyWordIs(field, "embolden"))
            value = PropRound(embolden * 100.0f);
        return 1;
    }
    return 0;
}

void KxShape::SetProp(std::string_view key, PropValue value) {
    std::string parts[kMaxKeyParts];
    SplitKey(key, parts);
    if (!selected || !KeyWordIs(parts[0], "styles")) return;
    const std::string& block = parts[1];
    const std::string& field = parts[2];
    // Every block whose name matches is set, with no early return. The cache is cleared after any
    // styles key on a selected shape, even one that matched nothing.
    if (KeyWordIs(block, "gradient")) gradient.SetProp(field, value);
    if (KeyWordIs(block, "emboss")) emboss.SetProp(field, value);
    if (KeyWordIs(block, "outshad")) outshad.SetProp(field, value);
    if (KeyWordIs(block, "inshad")) inshad.SetProp(field, value);
    if (KeyWordIs(block, "stroke")) stroke.SetProp(field, value);
    if (KeyWordIs(block, "outglow")) outglow.SetProp(field, value);
    if (KeyWordIs(block, "inglow")) inglow.SetProp(field, value);
    // The inverse of GetProp's scaling: 50 sets opacity to 0.5. Values are not brought into range
    // here, unlike in Read.
    if (KeyWordIs(block, "general")) {
        const float v = static_cast<float>(value);
        if (KeyWordIs(field, "opacity"))
            opacity = v / 100.0f;
        else if (KeyWordIs(field, "blur"))
            blur = v;
        else if (KeyWordIs(field, "embolden"))
            embolden = v / 100.0f;
    }
    KxObj::ClearCache();
}

void KxShape::SetLibShape(int category, int index) {
    if (!selected) return;
    // When the library has no outline for that category and index, the outline stays as it was,
    // but the cache is still cleared.
    if (const KxOutline* lib = FtLib::GetShape(category, index, name)) shape.Pack(*lib);
    KxObj::ClearCache();
}

int KxShape::Update(const Mat4& m0, const Mat4&, const Mat4& mo) {
    // A valid cache means the extent from the last update still holds.
    if (cached) return 0;
    empty = 0;
    Mat4 M = MatIdentity();
    if (shape.buf) {
        ol.Done();
        VERIFY_STATUS_T("shape.UnPack(FtLib::library,(FT_Outline*)&ol)", shape.UnPack(FtLib::library, &ol));
        FT_BBox cb{};
        // cb stays all zero for an empty outline, so w and h are 0 and the shape is marked empty.
        if (!ol.IsEmpty()) FT_Outline_Get_CBox(&ol, &cb);
        // The control box is in 26.6 units, shifted by the outline's own offset; dividing by 64
        // gives source pixels.
        const float x0 = static_cast<float>(cb.xMin + ol.dx), x1 = static_cast<float>(cb.xMax + ol.dx);
        const float y0 = static_cast<float>(cb.yMin + ol.dy), y1 = static_cast<float>(cb.yMax + ol.dy);
        const float w = (x1 - x0) / 64, h = (y1 - y0) / 64;
        // A box without width or height has no unit-box fit: nothing to draw.
        if (VERIFY_CALL_T("dx!=0&&dy!=0", w != 0 && h != 0)) {
            // Fit example: a box of 200 by 100 gives s 0.005, halfw 0.5 and halfh 0.25. M moves
            // the box centre to the origin, scales it into the unit box and turns it about X to
            // put y downward. It then applies mat, and mo for a selected shape or m0 otherwise; ms
            // is not used.
            const float s = 1 / std::max(w, h);
            halfw = s * w * 0.5f;
            halfh = s * h * 0.5f;
            M = MatTranslate({-x0 / 64 - w / 2, -y0 / 64 - h / 2, 0}) * MatScale(s) * MatRotateX(3.1415927f) *
                mat * (selected ? mo : m0);
        } else {
            empty = 1;
        }
    }
    if (ol.IsEmpty()) {
        VERIFY_STATUS_T("ol.IsEmpty()", 1);
        empty = 1;
    }
    if (empty)
        SetEmpty();
    else
        Extents(M, m0, mo);
    return 0;
}

void KxShape::Extents(const Mat4& M, const Mat4& m0, const Mat4& mo) {
    const Mat4& A = selected ? mo : m0;
    const Mat4 O = mat * A;
    // ol is transformed in place, so it must be freshly unpacked, as Update does each time, or M
    // would apply twice.
    ol.Transform(M);
    if (embolden != 0)
        for (KxOutline* part = &ol; part; part = part->more.get()) EmboldenOutline(*part, O.ScaleVal(embolden * 3.0f));
    // rshape is taken before the blocks run. R starts from it, the blocks may enlarge it, and
    // bounds gets the result. A blur of 2.4 rounds to 2, giving a margin of 6 pixels.
    ol.GetPixelBounds(3 * IROUND(blur), rshape);
    CRect R = rshape;
    gradient.Prepare(O, halfw, halfh);
    outshad.Prepare(A, R, rshape);
    inshad.Prepare(A);
    inglow.Prepare(A);
    outglow.Prepare(A, O, ol, R);
    emboss.Prepare(A);
    stroke.Prepare(O, ol, R, halfw, halfh);
    glitter.Prepare(O, halfw, halfh);
    reflect.Prepare(R);
    bounds = R;
}

void KxShape::SetEmpty() {
    rshape.SetRectEmpty();
    rclip.SetRectEmpty();
    bounds.SetRectEmpty();
    // The reflection is prepared with the empty bounds too.
    reflect.Prepare(bounds);
}

// RenderView gives V, the view area to draw, and V2, that area with the reflection's rows. An
// empty view or empty shape is marked cached, so Update and Render skip it until the cache is
// cleared.
int KxShape::Render(SImage& img, CPoint zpos) {
    CRect V, V2;
    RenderView(img, zpos, V, V2);
    if (V.IsRectEmpty() || empty) {
        if (V.IsRectEmpty() && blend == 2) img.Fill(0);
        cached = 1;
        grect.SetRectEmpty();
        DropKeptCache();
        return 0;
    }
    // A move of the view area makes the whole cached image stale.
    if (grect != V) {
        grect = V;
        cached = 0;
    }
    if (!cached) {
        // Without its images the object would be missing from the picture.
        if (!RebuildCache(V2)) return 1;
    } else if (reflect.IsStale()) {
        // On a valid cache only the reflection is drawn again; the other layers in gimg stay.
        reflect.Render(gimg, -grect.TopLeft(), opacity);
    }
    ComposeOnto(img, zpos);
    return 0;
}

bool KxShape::RebuildCache(const CRect& V2) {
    // rclip is rebuilt as the union the inner blocks ask for within V2. outglow clips itself only
    // and does not add to rclip.
    rclip.SetRectEmpty();
    gradient.Clip(rclip, rshape, V2);
    emboss.Clip(rclip, rshape, V2);
    outshad.Clip(rclip, rshape, V2);
    inshad.Clip(rclip, rshape, V2);
    inglow.Clip(rclip, rshape, V2);
    outglow.Clip(V2);
    ai.Free();
    cached = 0;
    // With rclip empty no mask is made, and the layers render with an empty ai. cached stays 0 on
    // any failure, so the next Render tries again.
    if (!rclip.IsRectEmpty() && !RenderMask()) return false;
    gimg.Blank(grect.Width(), grect.Height());
    if (!gimg.buf) return false;
    const CPoint off = -grect.TopLeft();
    // The layers are drawn over gimg in this fixed order, fill first and reflection last. Each is
    // scaled by opacity and placed by off, which maps image space onto gimg's origin at grect.
    gradient.Render(gimg, ai, rclip, off, opacity);
    glitter.Render(gimg, off, opacity);
    inshad.Render(gimg, ai, rclip, off, opacity);
    inglow.Render(gimg, ai, rclip, off, opacity);
    stroke.Render(gimg, off, opacity);
    emboss.Render(gimg, ai, rclip, off, opacity);
    outglow.Render(gimg, opacity, off);
    outshad.Render(gimg, ai, rclip, off, opacity);
    reflect.Render(gimg, off, opacity);
    // Kept caches are composed only: the mask is not needed again.
    if (!keepView.IsRectEmpty()) ai.Free();
    cached = 1;
    return true;
}

bool KxShape::RenderMask() {
    // The blur reads 2r pixels around each one and clears a border of r: the
    // outline is rendered that much wider than rclip, so that the mask has no
    // seam where rclip ends inside the shape.
    const int r = blur > 0 ? IROUND(blur) : 0;
    CRect rm = rclip;
    rm.InflateRect(2 * r, 2 * r);
    KxAlpha m;
    if (!VERIFY_CALL_T("ai.Init(rclip.Width(),rclip.Height())!=NULL",
                       m.Init(rm.Width(), rm.Height()) != nullptr))
        return false;
    VERIFY_CALL_T("ol.Render(ai,rclip.TopLeft())", ol.Render(m, rm.TopLeft()) == 0);
    if (blur > 0) m.Blur(m, blur);
    if (r == 0) {
        ai.Swap(m);
        return true;
    }
    if (!VERIFY_CALL_T("ai.Init(rclip.Width(),rclip.Height())!=NULL",
                       ai.Init(rclip.Width(), rclip.Height()) != nullptr))
        return false;
    m.Blit(ai, -2 * r, -2 * r);
    return true;
}

int KxShape::Read(CArchive& ar) {
    if (!KxObj::Read(ar)) return 0;
    uint32_t version;
    ar >> version;
    // Versions 0 and 1 are read alike; a later version fails the whole read.
    if (version > 1) return 0;
    if (!ReadShapeValue(ar, opacity, 0, 1)) return 0;
    if (!ReadShapeValue(ar, blur, 0, 100)) return 0;
    if (!ReadShapeValue(ar, embolden, -1, 1)) return 0;
    if (!shape.Read(ar)) return 0;
    // The blocks are read in the order Write puts them, and the read stops at the first failure.
    return gradient.Read(ar) && emboss.Read(ar) && outshad.Read(ar) && inshad.Read(ar) && stroke.Read(ar) &&
           outglow.Read(ar) && inglow.Read(ar);
}

int KxShape::Write(CArchive& ar) {
    KxObj::Write(ar);
    // Always written as version 1, in the order Read expects; the base Write's result is not
    // checked.
    ar << uint32_t(1) << opacity << blur << embolden;
    shape.Write(ar);
    gradient.Write(ar);
    emboss.Write(ar);
    outshad.Write(ar);
    inshad.Write(ar);
    stroke.Write(ar);
    outglow.Write(ar);
    inglow.Write(ar);
    return 1;
}

int KxShape::LoadShape(FT_Outline* p) const {
    return VERIFY_STATUS_T("shape.UnPack(FtLib::library,p)", shape.UnPack(FtLib::library, p));
}

// Replacing the outline clears the cache, so the next update unpacks it anew.
void KxShape::SetOutline(const FT_Outline& outline) {
    shape.Pack(outline);
    KxObj::ClearCache();
}
