/*
 * Selection and the pending transform of the scene's top-level objects. Hit tests, rectangle picks
 * and select-all change the selected flags and pick a current text. MoveSel, ScaleSel and
 * TransformSel only replace mo and set editing. CommitSel runs first in every select method here:
 * it restates mo around the zoom, takes an undo snapshot and applies the matrices to the objects.
 * The current text is a selected text, stepped through by vertical centre with wrap-around.
 */
#include "scene/KxScene.h"

#include "graphics/ReportError.h"

namespace {

// The start line for stepping when there is no current text, or when the search wraps. Distances
// are taken in 64 bits, so y minus a centre near this value cannot overflow.
constexpr int32_t kFar = 214748364;

// Nearest selected text on the asked side of y; dist holds its distance.
KxText* Nearest(KxGroup* group, int32_t y, int dir, int64_t& dist) {
    KxText* best = nullptr;
    for (KxObj* o : group->objs) {
        // Groups are searched whether or not they are selected; only their texts' own selected
        // flags count.
        if (o->type == KXT_GROUP) {
            int64_t d = 0;
            if (KxText* t = Nearest(static_cast<KxGroup*>(o), y, dir, d); t && (!best || d < dist))
                best = t, dist = d;
            continue;
        }
        if (o->type != KXT_TEXT || !o->selected) continue;
        const int32_t c = (o->bounds.top + o->bounds.bottom) / 2;
        // dir 0 takes centres numerically below y, any other dir centres above it. d must be
        // positive, so a text centred exactly on y, such as the current one, is never chosen.
        // Example: y 100, dir 1 and centres 50, 100 and 200 give 200, with dist 100.
        const int64_t d = dir == 0 ? int64_t(y) - c : int64_t(c) - y;
        if (d > 0 && (!best || d < dist)) best = static_cast<KxText*>(o), dist = d;
    }
    return best;
}

} // namespace

KxText* KxGroup::FindNearestText(KxGroup* group, int32_t y, int dir) {
    int64_t dist = 0;
    KxText* t = Nearest(group, y, dir, dist);
    if (t) t->SetCaretEnd();
    return t;
}

// The pending transform is committed before the selection changes, so it applies to the objects it
// was made on.
void KxScene::SelectIf(const KxObj* obj) {
    CommitSel();
    KxGroup::SelectIf(obj);
    StepCurrent(1);
}

int KxScene::HasSelection() {
    return CountSel(KXT_GROUP) > 0 ? 1 : 0;
}

// d is the whole offset since the edit began: mo is replaced, not multiplied, and the objects are
// unchanged until CommitSel.
void KxScene::MoveSel(CPoint d) {
    if (!HasSelection()) return;
    editing = 1;
    mo = MatTranslateXY(float(d.x), float(d.y));
    ClearCacheIfSel();
}

// About c: c goes to the origin, is scaled, then moves back. With sx 2 and c at (10,0), x 20 goes
// to 30.
void KxScene::ScaleSel(CPoint c, float sx, float sy) {
    if (!HasSelection()) return;
    editing = 1;
    mo = MatTranslateXY(-float(c.x), -float(c.y)) * MatScaleXY(sx, sy) * MatTranslateXY(float(c.x), float(c.y));
    ClearCacheIfSel();
}

// flipx and flipy are rotation angles about the X and Y axes, so pi mirrors. The steps run in
// order (rotate, the two turns, then shear), all about c.
void KxScene::TransformSel(CPoint c, float flipx, float flipy, float rotation, float skewx, float skewy) {
    if (!HasSelection()) return;
    editing = 1;
    mo = MatTranslateXY(-float(c.x), -float(c.y)) * MatRotateZ(rotation) * MatRotateX(flipx) * MatRotateY(flipy) *
         MatShear(skewx, skewy) * MatTranslateXY(float(c.x), float(c.y));
    ClearCacheIfSel();
}

// Only top-level objects are tested, each by its rectangle shifted by zpos into view coordinates.
int KxScene::IsOverSelection(CPoint pt) const {
    for (const KxObj* o : objs)
        if (o->selected && (o->GetRect(1) + zpos).PtInRect(pt)) return 1;
    return 0;
}

void KxScene::ObjectsAt(CPoint pt, std::vector<KxObj*>& list) const {
    for (KxObj* o : objs)
        if ((o->GetRect(1) + zpos).PtInRect(pt)) list.push_back(o);
}

// Repeated clicks cycle through overlapping objects from the topmost, the last in objs; clickofs
// is how far down the stack the next search starts. With three objects hit and no add, clicks
// select objs[2], objs[1] and objs[0]. Then clickofs 3 is reset to 0 and objs[2] comes again.
uint32_t KxScene::SelectAt(CPoint pt, int add) {
    CommitSel();
    rendered = 0;
    if (!add) {
        KxGroup::SetSelected(0);
        selected = 0;
        current = nullptr;
    }
    const int32_t n = static_cast<int32_t>(objs.size());
    if (clickofs >= n) clickofs = 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t k = clickofs + i;
        if (k >= n) k -= n;
        KxObj* o = objs[static_cast<size_t>(n - k - 1)];
        if (o->selected || !(o->GetRect(1) + zpos).PtInRect(pt)) continue;
        clickofs = k + 1;
        o->SetSelected(1);
        selected = 1;
        break;
    }
    if (!selected) clickofs = 0;
    if (!GetCurrent()) StepCurrent(1);
    return selected;
}

// The selection is added to, not replaced. An object counts when its rectangle overlaps rect with
// some area, so one that only touches the edge is left out. NormalizeRect lets the drag go in any
// direction.
uint32_t KxScene::SelectInRect(CRect rect) {
    CommitSel();
    rendered = 0;
    current = nullptr;
    rect.NormalizeRect();
    for (KxObj* o : objs) {
        const CRect r = o->GetRect(1) + zpos;
        if (!(r & rect).IsRectEmpty()) {
            o->SetSelected(1);
            selected = 1;
        }
    }
    StepCurrent(1);
    return selected;
}

void KxScene::SelectAll(uint32_t flag) {
    CommitSel();
    KxGroup::SetSelected(flag);
    selected = flag;
    if (!flag) {
        current = nullptr;
        return;
    }
    if (!GetCurrent()) StepCurrent(1);
}

// current is dropped once FindSelText returns null for it, so this never returns a text it does
// not find.
KxText* KxScene::GetCurrent() {
    current = current && FindSelText(current) ? current : nullptr;
    return current;
}

// Steps from the current text's centre to the nearest selected text in dir. When none is left it
// wraps: dir 1 restarts at the smallest centre value, dir 0 at the largest. With no current text,
// y starts at -kFar.
KxText* KxScene::StepCurrent(int dir) {
    const KxText* t = GetCurrent();
    const int32_t y = t ? (t->GetRect(1).top + t->GetRect(1).bottom) / 2 : -kFar;
    current = FindNearestText(this, y, dir);
    if (!current) current = FindNearestText(this, dir ? -kFar : kFar, dir);
    return current;
}

// Returns 1 for available and on, 0 for available but off, and -1 for not available. Pages 3 to 8
// read the enable keys in order and need a text or shape selected. Pages 9 and 10 are read
// whatever is selected; page 11 needs a text.
int KxScene::GetEnabledStyles(int page) {
    const bool t = CountSel(KXT_TEXT) > 0, s = CountSel(KXT_SHAPE) > 0;
    static const char* const keys[] = {"styles.outshad.enable", "styles.outglow.enable", "styles.inshad.enable",
                                       "styles.inglow.enable",  "styles.emboss.enable",  "styles.stroke.enable"};
    auto read = [this](const char* key) {
        PropValue v = 0;
        GetProp(key, v);
        return v ? 1 : 0;
    };
    switch (page) {
    case 1:
        return 1;
    case 2:
        return s || t ? 1 : -1;
    case 3: case 4: case 5: case 6: case 7: case 8:
        return s || t ? read(keys[page - 3]) : -1;
    case 9:
        return read("styles.glitter.enable");
    case 10:
        return read("styles.reflect.enable");
    case 11:
        return t ? 1 : -1;
    default:
        return -1;
    }
}

void KxScene::CommitSel() {
    if (!editing) return;
    // mo is in view pixels: restated in scene units around the zoom.
    const Mat4 z = MatScale(zoom), zi = MatScale(1 / zoom);
    const Mat4 s = z * ms * zi, o = z * mo * zi;
    // Every top-level object must stay finite under o before any is changed, so a commit is all or
    // nothing.
    bool storable = true;
    for (const KxObj* obj : objs)
        storable = storable && MatsFiniteAfter(obj, o);
    if (!storable) {
        // A placement beyond the float's range could be saved but never read
        // back: the objects stay as they were, and no step is taken.
        ms = mo = MatIdentity();
        editing = 0;
        ClearCacheIfSel();
        rendered = 0;
        return;
    }
    // The snapshot is taken before the objects change, so undo returns to the placement before the
    // transform.
    Snapshot();
    VERIFY_CALL_T("selected!=0", selected != 0);
    // The root's flag only tells that something is selected: its own matrix,
    // which places the picture's gloss, stays.
    for (KxObj* obj : objs)
        obj->Transform(s, o);
    ms = mo = MatIdentity();
    editing = 0;
    ClearCacheIfSel();
}
