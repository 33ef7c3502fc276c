#pragma once

#include "scene/KxObj.h"

#include <string>

// An imported raster image in the scene. It names an entry of the shared
// bitmap cache by key and draws the half-size level that suits its scale,
// warped into its cache image, colour-shifted and faded by its opacity.
class KxBitmap : public KxObj {
  public:
    std::string bmid;                     // key of the cache entry
    Mat4 wm = MatIdentity();              // level pixels to view pixels
    HlsColor cshift = {119.5f, 120, 120}; // no shift
    float opacity = 1;

    KxBitmap();

    void CopyTo(KxObj* dst) override;
    int IsEqual(const KxObj* other) const override;
    // The colour-shift triple when selected, whatever selectedOnly says.
    void CollectColors(ColorList& list, int selectedOnly) override;
    // "styles.general.opacity" in percent, compared exactly.
    int GetProp(std::string_view key, PropValue& value) override;
    void SetProp(std::string_view key, PropValue value) override;
    int Update(const Mat4& m0, const Mat4& ms, const Mat4& mo) override;
    int Render(SImage& img, CPoint zpos) override;
    // Opacity and colour shift are brought into their ranges.
    int Read(CArchive& ar) override;
    int Write(CArchive& ar) override;

    // A copy of bmid; an empty key is reported.
    std::string GetBmid() const;

  private:
    // The level chosen by the last update: its factor and size. The level is
    // looked up again by key when drawn; one of another size draws nothing.
    float lscale = 0;
    int32_t lw = 0, lh = 0;
    // A missing key has been reported (once until the key is found again).
    bool missing = false;

    // False, with the cache invalid, when gimg could not be made.
    bool RebuildCache(const SImage& level);
};
