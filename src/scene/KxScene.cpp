/*
 * Adds document-level behaviour to the root group. Edits push an undo snapshot and clear rendered,
 * so IsCached reports stale until the next Render. Render draws the objects, the selection frames
 * and the caret. Export renders bands at a scale: it either lays out the objects again for each
 * band or, between BeginKeep and EndKeep, keeps each object's cache over the picture, with
 * KeptBytes sizing that memory.
 */
#include "scene/KxScene.h"

#include "graphics/ReportError.h"
#include "scene/UiShape.h"

KxScene::KxScene() {
    type = KXT_ROOT;
}

KxScene::~KxScene() {
    Clear();
}

void KxScene::CopyStyles(KxObj* src) {
    // The snapshot is taken before the styles change, so undo returns to the prior state.
    PushUndo();
    KxGroup::CopyStyles(src);
    rendered = 0;
}

void KxScene::SetLibShape(int category, int index) {
    PushUndo();
    rendered = 0;
    KxGroup::SetLibShape(category, index);
}

void KxScene::SetProp(std::string_view key, PropValue value) {
    KxGroup::SetProp(key, value);
    rendered = 0;
}

void KxScene::ClearCache() {
    rendered = 0;
    KxGroup::ClearCache();
}

void KxScene::ClearCacheIfSel() {
    rendered = 0;
    KxGroup::ClearCacheIfSel();
}

int KxScene::IsCached() {
    // This stays 0 until a Render has run since the last change, whatever the children report.
    return rendered ? KxGroup::IsCached() : 0;
}

int KxScene::Update() {
    const Mat4 z = MatScale(zoom);
    // m0 is the zoom alone; vs and vo combine the zoom with ms and mo.
    const Mat4 m0 = z, vs = z * ms, vo = z * mo;
    VERIFY_STATUS_T("KxGroup::Update(m0,ms,mo)", KxGroup::Update(m0, vs, vo));
    return 0;
}

int KxScene::Render(SImage& img, CPoint offset, int focus) {
    zpos = offset;
    VERIFY_STATUS_T("KxGroup::Render(img,zpos)", KxGroup::Render(img, zpos));
    if (!editing && phase >= 0) {
        for (KxObj* o : objs) {
            if (!o->selected) continue;
            // The frame is shifted by zpos into target pixels.
            const CRect r = o->GetRect(1) + zpos;
            img.DashRect(phase, r.left, r.top, r.Width(), r.Height());
        }
        // The caret shows in phases 6 to 9 while the canvas has the focus.
        KxText* text = GetCurrent();
        if (text && phase >= 6 && focus) {
            UiShape caret;
            caret.SetQuad(text->caretPts[0], text->caretPts[1], 2);
            caret.Render(img, zpos);
        }
    }
    rendered = 1;
    return 0;
}

CRect KxScene::GetExportRect(float scale) {
    ClearCache();
    const Mat4 m1 = MatScale(scale);
    VERIFY_STATUS_T("KxGroup::Update(m1,m1,m1)", KxGroup::Update(m1, m1, m1));
    const CRect r = GetCanvasRect(scale);
    ClearCache();
    return r;
}

int KxScene::ExportRender(SImage& img, CPoint offset, float scale) {
    // In a kept export, BeginKeep has already laid out the objects, so each band only renders.
    const bool keep = !keepView.IsRectEmpty();
    if (!keep) {
        ClearCache();
        const Mat4 m1 = MatScale(scale);
        VERIFY_STATUS_T("KxGroup::Update(m1,m1,m1)", KxGroup::Update(m1, m1, m1));
    }
    int status = 0;
    // A root with layers or a composition of its own must render through the group.
    if (glitter.enable || reflect.enable || blend != 0) {
        status = VERIFY_STATUS_T("KxGroup::Render(img,zpos)", KxGroup::Render(img, offset));
    } else {
        // The root's image would only be composed over the blank img: the
        // objects go straight into img.
        for (KxObj* o : objs)
            if ((status = VERIFY_STATUS_T("(*it)->Render(gimg,-grect.TopLeft())", o->Render(img, offset))) != 0) break;
    }
    if (!keep) ClearCache();
    return status;
}

bool KxScene::BeginKeep(const CRect& picture, float scale) {
    // The refusal mirrors the direct path of ExportRender, the only path in which kept caches are
    // composed straight into img.
    if (glitter.enable || reflect.enable || blend != 0 || picture.IsRectEmpty()) return false;
    ClearCache();
    const Mat4 m1 = MatScale(scale);
    VERIFY_STATUS_T("KxGroup::Update(m1,m1,m1)", KxGroup::Update(m1, m1, m1));
    keepView = picture;
    return true;
}

int64_t KxScene::KeptBytes(const CRect& band) const {
    // The object's image and its reflection's, 4 bytes a pixel; a group's
    // children are cached while it composes them.
    const auto area = [this](const CRect& r) {
        CRect in;
        // Example: bounds (0,0,100,50) lying inside keepView count 100*50*4 = 20000 bytes; a group
        // counts double, 40000.
        return in.IntersectRect(r, keepView) ? int64_t(in.Width()) * in.Height() * 4 : 0;
    };
    int64_t bytes = 0;
    for (const KxObj* o : objs) {
        CRect shown;
        // An object that does not meet the band adds nothing.
        if (!shown.IntersectRect(o->GetRect(1), band)) continue;
        bytes += area(o->bounds) * (o->type == KXT_GROUP ? 2 : 1);
        if (o->reflect.enable) bytes += area(o->reflect.rrefl);
    }
    return bytes;
}

void KxScene::EndKeep() {
    // Each cache is dropped while keepView is still set, because DropKeptCache does nothing once
    // it is empty.
    for (KxObj* o : objs)
        o->DropKeptCache();
    keepView.SetRectEmpty();
    ClearCache();
}
