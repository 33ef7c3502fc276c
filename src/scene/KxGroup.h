#pragma once

#include "graphics/StrArray.h"
#include "scene/KxObj.h"

#include <memory>
#include <vector>

struct KxOutline;
class KxShape;
class KxText;

// A scene object that owns an ordered list of children (bottom first) and
// treats them as one: their renderings are composed into one image to which
// the group's own gloss, reflection and composition code apply.
class KxGroup : public KxObj {
  public:
    std::vector<KxObj*> objs; // owned, never null

    KxGroup();
    ~KxGroup() override;

    // Deletes every child and empties the list.
    void Clear();

    // A new object of a type code with its defaults: -1 a group, 0 a text,
    // 1 a shape, 2 a bitmap. Any other code reports "o!=NULL" and gives null. With append set the
    // object goes on top of group's children.
    static KxObj* CreateObj(KxGroup* group, int32_t typeCode, int append);

    void CopyStyles(KxObj* src) override;
    void CopyTo(KxObj* dst) override;
    int IsEqual(const KxObj* other) const override;
    void CollectColors(ColorList& list, int selectedOnly) override;
    // The reflection, gloss, composition-code and name keys of the selected
    // children are handled here (their words compared exactly); every other
    // key goes to each child.
    int GetProp(std::string_view key, PropValue& value) override;
    void SetProp(std::string_view key, PropValue value) override;
    void SetLibShape(int category, int index) override;
    CRect GetBounds(CRect& rect) override;
    void SetSelected(uint32_t flag) override;
    void SelectIf(const KxObj* obj) override;
    KxObj* FindSelText(KxObj* obj) override;
    int CountSel(int32_t typeCode) override;
    int Update(const Mat4& m0, const Mat4& ms, const Mat4& mo) override;
    int Render(SImage& img, CPoint zpos) override;
    void Transform(const Mat4& ms, const Mat4& mo) override;
    void ClearCache() override;
    void ClearCacheIfSel() override;
    int IsCached() override;
    // Appends the children of the record to the existing ones. A child of an
    // unknown type, a failed child or nesting deeper than kMaxNesting fails
    // the read quietly (the children read so far stay).
    int Read(CArchive& ar) override;
    int Write(CArchive& ar) override;

    static constexpr int kMaxNesting = 64;

    // --- Editing the top level of a group (KxGroupEdit.cpp). The questions
    // and CountSelected look at the document, StBase::gscene.

    static int CanGroup();
    static int CanUngroup();
    static int CanSendToBack();
    static int CanBringToFront();
    static int CanMoveBackward();
    static int CanMoveForward();
    static int CountSelected();
    static int CountChildren(const KxGroup* group);

    // Selected objects to the bottom or top, or one place down or up; both
    // the selected and the other objects keep their order.
    static void SendToBack(KxGroup* group);
    static void BringToFront(KxGroup* group);
    static void MoveBackward(KxGroup* group);
    static void MoveForward(KxGroup* group);

    // The selected objects into a new selected group where the topmost of
    // them was; its matrix maps the unit square onto their area, in scene
    // units at zoom.
    static void Group(KxGroup* doc, float zoom);
    // Every selected group is replaced by its children.
    static void Ungroup(KxGroup* group);
    static void RemoveSelected(KxGroup* group);
    // A copy just above each selected object, moved 10 units right and down
    // unless it is a group; afterwards exactly the copies are selected.
    static void DuplicateSelected(KxGroup* group);

    // Appends the key of every bitmap in the tree that the list lacks.
    static void CollectBitmaps(const KxGroup* group, StrArray& keys);
    // Appends one library outline per top-level object of this root, the
    // shape's outline unpacked (another kind is reported and leaves its entry
    // empty). Returns 0.
    int LoadShapes(std::vector<std::unique_ptr<KxOutline>>& lib) const;
    // The first selected top-level object of the document, a shape or a
    // text, copied as a shape into dst.
    static void CopySelShape(KxShape* dst);
    // The selected text of the tree whose vertical centre is nearest to y
    // above it (dir 0) or below it (else), its caret put at the end; or null.
    static KxText* FindNearestText(KxGroup* group, int32_t y, int dir);
};

// Whether the matrices of obj and of every object under it are finite, as
// the project reader requires, once each selected one is multiplied by o.
bool MatsFiniteAfter(const KxObj* obj, const Mat4& o);
