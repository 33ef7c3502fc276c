#pragma once

#include "scene/KxObj.h"

#include <vector>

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

    // A new object of a type code with its defaults: -1 a group, 1 a shape.
    // Any other code reports "o!=NULL" and gives null. With append set the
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
};
