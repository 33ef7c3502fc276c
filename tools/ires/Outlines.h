#pragma once

#include "graphics/KxOutline.h"

#include <cstdint>
#include <string>

// Outlines taken from font files for the interface images. Coordinates are
// image pixels, y growing downward.
namespace ires {

// A face opened from a font file; closed with the object.
class Face {
  public:
    explicit Face(const std::string& path);
    ~Face();
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    FT_Face face = nullptr;
};

// The glyph of the character code at em size emPx (pixels), its advance
// centred on centreX and its baseline on row baseline. A glyph wider or
// taller than fit pixels is scaled down to fit, its box centred where it
// was. False when the font has no such glyph.
bool GlyphOutline(const Face& font, uint32_t code, float emPx, float centreX, float baseline, float fit,
                  KxOutline& out);

// The line of 8-bit text at em size emPx with its baseline on row baseline,
// starting at x = left (align 0), centred on left (align 1) or ending at left
// (align 2); kerning applied. False when no character has a glyph.
bool TextOutline(const Face& font, const std::string& text, float emPx, float left, float baseline, int align,
                 KxOutline& out);

// Drops the holes of the outline: the contours that wind against its
// largest contour. What they cut out is filled.
void FillHoles(KxOutline& outline);

// The advance width in pixels of the text at em size emPx, kerning included.
float TextWidth(const Face& font, const std::string& text, float emPx);

// A rounded rectangle (corner radius r) from (x0, y0) to (x1, y1).
void RoundRect(float x0, float y0, float x1, float y1, float r, KxOutline& out);

} // namespace ires
