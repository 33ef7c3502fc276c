/*
 * Sets up a caption's text, font scale, colour and shadow, then lays it out with identity matrices
 * to measure, fit or render it. Every setter clears the cache so that the next layout rebuilds.
 * FitTo measures through GetExtent, and Render sets the alignment flags before laying out, so the
 * anchor it picks in the rectangle matches the layout.
 */
#include "scene/UiText.h"

#include "graphics/HlsColor.h"
#include "graphics/ReportError.h"

#include <algorithm>

UiText::UiText(const std::string& caption, int size) {
    text = caption;
    // The font matrix scales by 16 + size, so a size of 4 gives 20-pixel text.
    mat = MatScale(static_cast<float>(16 + size));
    SetColor(0, 1.0f);
}

void UiText::SetColor(uint32_t rgb, float opacity) {
    // Takes red from bits 16 to 23, green from bits 8 to 15 and blue from bits 0 to 7.
    RgbColor c{static_cast<float>((rgb >> 16) & 0xFF), static_cast<float>((rgb >> 8) & 0xFF),
               static_cast<float>(rgb & 0xFF)};
    gradient.fill = 0;
    gradient.color = RgbToHls(c);
    gradient.opacity = opacity;
    ClearCache();
}

void UiText::SetShadow(float opacity) {
    outshad.enable = 1;
    // The shadow copies the fill colour as it is now, so a later SetColor does not change it.
    outshad.color = gradient.color;
    outshad.opacity = opacity;
    outshad.size = 1;
    outshad.distance = 1;
    outshad.angle = 0.5235988f;
    ClearCache();
}

void UiText::SetFont(const std::string& name) {
    font = name;
    ClearCache();
}

void UiText::Layout() {
    ClearCache();
    const Mat4 m0 = MatIdentity();
    VERIFY_STATUS_T("KxText::Update(m0,m0,m0)", Update(m0, m0, m0));
}

// Lays out before measuring so the extent reflects the current text, font and matrix.
int UiText::GetExtent(CSize& size) {
    Layout();
    const CRect r = GetRect(1);
    size = CSize(r.Width(), r.Height());
    return 0;
}

void UiText::FitTo(const CSize& wanted) {
    CSize sz0;
    VERIFY_STATUS_T("GetExtent(sz0)", GetExtent(sz0));
    // A caption without extent has nothing to fit.
    if (sz0.cx <= 0 || sz0.cy <= 0) return;
    // The smaller ratio keeps both sides inside; an extent of 200×50 with wanted 100×40 gives s =
    // min(0.5, 0.8) = 0.5.
    const float s = std::min(static_cast<float>(wanted.cx) / static_cast<float>(sz0.cx),
                             static_cast<float>(wanted.cy) / static_cast<float>(sz0.cy));
    mat = mat * MatScale(s);
    ClearCache();
}

int UiText::Render(SImage& img, const CRect& rect, uint32_t align) {
    flags = align;
    Layout();
    // The anchor starts at the rectangle's centre; each alignment bit overrides one coordinate, so
    // rect (0,0,100,40) with KXT_LEFT | KXT_TOP gives (0,0).
    CPoint zpos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    if (align & KXT_LEFT) zpos.x = rect.left;
    if (align & KXT_RIGHT) zpos.x = rect.right;
    if (align & KXT_TOP) zpos.y = rect.top;
    if (align & KXT_BOTTOM) zpos.y = rect.bottom;
    VERIFY_STATUS_T("KxText::Render(img,zpos)", KxShape::Render(img, zpos));
    return 0;
}
