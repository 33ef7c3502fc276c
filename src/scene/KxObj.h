#pragma once

#include "graphics/HlsColor.h"
#include "graphics/Mat4.h"
#include "graphics/SImage.h"
#include "platform/core/CPoint.h"
#include "platform/core/CRect.h"
#include "scene/FiGlitter.h"
#include "scene/FiReflect.h"
#include "scene/PropValue.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CArchive;
struct LegacyObj;

// Type codes of the scene objects.
enum : int32_t {
    KXT_ROOT = -2,  // the document's root
    KXT_GROUP = -1, // groups and the other roots
    KXT_TEXT = 0,
    KXT_SHAPE = 1,
    KXT_BITMAP = 2,
};

// Pointers to the colour triples that the colour sliders shift.
using ColorList = std::vector<HlsColor*>;

// Everything that can stand in a scene. Each object renders itself (with its
// layer styles) into gimg and composes that onto the target with its
// composition code; gimg stays valid while cached is set.
class KxObj {
  public:
    int32_t type = 0;
    Mat4 mat = MatIdentity();
    std::string name;
    uint32_t selected = 0;
    uint32_t blend = 0; // SImage::Overlay code
    FiReflect reflect;
    FiGlitter glitter;
    SImage gimg; // render cache
    CRect grect; // where gimg lies in image space
    uint32_t cached = 0;
    CRect bounds; // image-space extent, without the reflection

    // While an export keeps the objects' caches: the picture in image space.
    // An object that shows in the target then renders all of itself that lies
    // in the picture, once, so that later bands only compose it; an object
    // that does not show frees its cache. Empty otherwise.
    static CRect keepView;

    KxObj() = default;
    KxObj(const KxObj&) = delete;
    KxObj& operator=(const KxObj&) = delete;

    // The 22 operations every object has, in this order.
    virtual ~KxObj() = default;
    // When selected: src's reflection and gloss, then the cache cleared.
    virtual void CopyStyles(KxObj* src);
    // Deep copy of the common fields into dst, whose cache becomes invalid.
    virtual void CopyTo(KxObj* dst);
    // Equal in what a saved project holds: the selection is no part of it.
    virtual int IsEqual(const KxObj* other) const;
    virtual void ImportLegacy(const LegacyObj& rec);
    virtual void CollectColors(ColorList& list, int selectedOnly);
    // Writes the value of key when this object knows it and answers (non-zero
    // when answered); the base knows no key.
    virtual int GetProp(std::string_view key, PropValue& value);
    virtual void SetProp(std::string_view key, PropValue value);
    virtual void SetLibShape(int category, int index);
    // GetRect(1) when selected, else the empty rectangle.
    virtual CRect GetBounds(CRect& rect);
    virtual void SetSelected(uint32_t flag);
    virtual void SelectIf(const KxObj* obj);
    virtual KxObj* FindSelText(KxObj* obj);
    // 1 when selected and typeCode is -1 or this object's type, else 0.
    virtual int CountSel(int32_t typeCode);
    // m0: the view matrix; mo: the view matrix with the interactive transform
    // of the selection; ms is handed down and not used. 0 on success.
    virtual int Update(const Mat4& m0, const Mat4& ms, const Mat4& mo);
    // zpos: where image-space (0, 0) lies in img. 0 on success.
    virtual int Render(SImage& img, CPoint zpos);
    virtual void Transform(const Mat4& ms, const Mat4& mo);
    virtual void ClearCache();
    virtual void ClearCacheIfSel();
    virtual int IsCached();
    // The object record; 1 on success, 0 for a record that must be refused.
    virtual int Read(CArchive& ar);
    virtual int Write(CArchive& ar);

    // bounds, united with the reflection's rectangle when withReflect is set
    // and the reflection is on.
    CRect GetRect(int withReflect) const;
    // Merges GetRect(1) into r by the composition code: a clipping mask
    // intersects, knockout and intersection add nothing, the others unite.
    void AccumRect(CRect& r) const;
    // The kind word, a blank and the name ("unnamed" when there is none),
    // cut to 17 characters and "..." when longer than 20.
    std::string GetMenuLabel() const;
    uint32_t IsSel() const { return selected; }
    // While caches are kept: frees gimg and the reflection's image, and marks
    // the cache invalid.
    void DropKeptCache();

  protected:
    // The reflection, then gimg at grect, onto img with the composition code.
    // A clipping mask composes both first and clips the target once.
    void ComposeOnto(SImage& img, CPoint zpos);
    // The part of the object to render for img at zpos (V, the reflection's
    // mirrored rows included, cut to the bounds) and the view it lies in (V2,
    // not cut): img's rectangle, or keepView when set and the object shows in
    // img. V is empty when the object does not show in img.
    void RenderView(const SImage& img, CPoint zpos, CRect& V, CRect& V2);
};
