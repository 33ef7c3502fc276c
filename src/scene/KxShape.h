#pragma once

#include "graphics/GlyphStore.h"
#include "graphics/KxAlpha.h"
#include "graphics/KxOutline.h"
#include "scene/FiEmboss.h"
#include "scene/FiGradient.h"
#include "scene/FiInGlow.h"
#include "scene/FiInShad.h"
#include "scene/FiOutGlow.h"
#include "scene/FiOutShad.h"
#include "scene/FiStroke.h"
#include "scene/KxObj.h"

// A filled vector outline with its layer styles. The outline is kept packed in
// its source units, fitted into a unit box (larger side 1, y downward), carried
// to image space by the object and view matrices, rendered into a coverage mask
// and composed with the layers of its blocks into the cached image.
class KxShape : public KxObj {
  public:
    GlyphStore shape; // 26.6 units of its source
    FiGradient gradient;
    FiEmboss emboss;
    FiOutShad outshad; // drop shadow
    FiInShad inshad;   // inner shadow
    FiStroke stroke;
    FiOutGlow outglow;
    FiInGlow inglow;
    float opacity = 1.0f;             // 0..1, multiplies every layer
    float blur = 0.0f;                // mask blur radius in image pixels
    float embolden = 0.0f;            // outline widening factor, negative thins
    CRect rclip;                      // image-space area of ai
    CRect rshape;                     // pixel box of the transformed outline, margin 3 x blur
    float halfw = 1.0f, halfh = 1.0f; // half extents of the unit box
    KxAlpha ai;                       // coverage mask over rclip
    KxOutline ol;                     // the outline in image space
    uint32_t empty = 0;               // nothing to draw; found anew at every update

    KxShape();

    void CopyStyles(KxObj* src) override;
    void CopyTo(KxObj* dst) override;
    int IsEqual(const KxObj* other) const override;
    // A shape: matrix, outline and name from the record; shapes and texts:
    // fill, stroke and drop shadow.
    void ImportLegacy(const LegacyObj& rec) override;
    void CollectColors(ColorList& list, int selectedOnly) override;
    // Keys "styles.<block>.<field>" and "styles.general.opacity|blur|embolden",
    // words compared without regard to case; only while selected.
    int GetProp(std::string_view key, PropValue& value) override;
    void SetProp(std::string_view key, PropValue value) override;
    // When selected: the library outline of that category and index, and its
    // name.
    void SetLibShape(int category, int index) override;
    int Update(const Mat4& m0, const Mat4& ms, const Mat4& mo) override;
    int Render(SImage& img, CPoint zpos) override;
    int Read(CArchive& ar) override;
    int Write(CArchive& ar) override;

    // Unpacks the outline into p (allocated through the font engine).
    // Returns the unpacking's status.
    int LoadShape(FT_Outline* p) const;
    // Packs outline as this shape's outline.
    void SetOutline(const FT_Outline& outline);

  protected:
    // Carries ol (already in unit-box space M maps from) to image space and
    // lets every block grow the extent: rshape, the blocks' view values,
    // bounds. A from m0 or mo by the selection.
    void Extents(const Mat4& M, const Mat4& m0, const Mat4& mo);
    // Marks the shape as having nothing to draw: no extent.
    void SetEmpty();

  private:
    // Mask, layers and reflection into gimg over grect; V2 is the view with
    // the reflection's rows, not cut to the bounds. False, with the cache
    // invalid, when the mask or gimg could not be made.
    bool RebuildCache(const CRect& V2);
    // ai over rclip with the outline, blurred when blur is above 0. False
    // when the mask could not be made.
    bool RenderMask();
};
