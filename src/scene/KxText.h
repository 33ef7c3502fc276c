#pragma once

#include "graphics/Mat4.h"
#include "scene/KxShape.h"

#include <cstdint>
#include <string>

// Placement of the laid-out line around the object's origin.
enum : uint32_t {
    KXT_CENTER = 0,       // outline box centred horizontally, font box vertically
    KXT_LEFT = 1,         // the pen starts at 0
    KXT_RIGHT = 2,        // the pen ends at 0, trailing spacing left out
    KXT_TOP = 4,          // the font box's top at 0: the text hangs below
    KXT_BOTTOM = 8,       // the font box's bottom at 0
    KXT_OUTLINE_VC = 0x10 // the outline box centred vertically
};

// A line of text: a shape whose outline is laid out anew from the text and a
// font of the font library at every update (glyphs side by side with kerning
// and spacing, slanted, warped, the font's height one object unit). Keeps a
// caret for editing in place.
class KxText : public KxShape {
  public:
    std::string text; // 8-bit, in the code page of its font
    std::string font = "Blue Highway Regular";
    float spacing = 0;     // extra advance per character, fraction of the font's height
    float italic = 0;      // x grows by y x italic x 0.5
    float warp1 = 0.75f;   // warp size
    float warp2 = 0;       // warp origin
    uint32_t warp0 = 0;    // warp kind, 0 none, 1..6
    uint32_t flags = KXT_OUTLINE_VC;
    int32_t caret = 0;     // bytes of text before the caret, on a character boundary
    Vec3 caretPts[2] = {}; // the caret's bottom and top end in view coordinates

    KxText();

    void CopyTo(KxObj* dst) override;
    int IsEqual(const KxObj* other) const override;
    // The shape's styles, then text, font, spacing and matrix from the record.
    void ImportLegacy(const LegacyObj& rec) override;
    // Keys "text.<word>" while selected, else the shape's.
    int GetProp(std::string_view key, PropValue& value) override;
    void SetProp(std::string_view key, PropValue value) override;
    KxObj* FindSelText(KxObj* obj) override;
    int Update(const Mat4& m0, const Mat4& ms, const Mat4& mo) override;
    int Read(CArchive& ar) override;
    int Write(CArchive& ar) override;

    // A key press (virtual key) or, with isChar, a character typed at the
    // caret. 0 when handled, 1 when not.
    int EditKey(uint32_t key, int isChar);
    // The bytes of the character before the caret; none at the start.
    std::string CharBeforeCaret() const;
    // The caret after the last character.
    void SetCaretEnd();
    // The code page of the text: its font's.
    int CodePage() const;
};
