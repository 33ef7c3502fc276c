#pragma once

#include "platform/core/CRect.h"
#include "platform/core/CSize.h"
#include "scene/KxText.h"

#include <cstdint>
#include <string>

// An interface caption: a line of text built for one drawing call, coloured,
// measured and rendered into a rectangle with an alignment (KXT_CENTER,
// KXT_LEFT or KXT_RIGHT, plus KXT_TOP or KXT_BOTTOM).
class UiText : public KxText {
  public:
    // The font's height becomes 16 + size pixels; black, opaque.
    UiText(const std::string& text, int size);

    // Solid fill of 0x00RRGGBB with the opacity.
    void SetColor(uint32_t rgb, float opacity);
    // Drop shadow on in the fill's current colour with the opacity: size 1,
    // distance 1, at 30 degrees.
    void SetShadow(float opacity);
    void SetFont(const std::string& name);
    // Width and height of the laid-out caption with its reflection. Returns 0.
    int GetExtent(CSize& size);
    // Scales the caption uniformly so that it fits into wanted.
    void FitTo(const CSize& wanted);
    // Lays the caption out with the alignment and renders it at the anchor
    // that the alignment picks in rect. Returns 0.
    int Render(SImage& img, const CRect& rect, uint32_t align);
    using KxText::Render;

  private:
    // Lays the caption out anew with identity matrices.
    void Layout();
};
