/*
 * Draws the program's branding pictures (backdrop, icon, logo, card, about page) by turning
 * outlines into coverage masks and painting them into an SImage. Each drawing follows one path:
 * build a KxOutline or CuShape, turn it into a KxAlpha with MaskOf, optionally clip it with
 * MaskIntersect, then lay shadows, gradients and strokes into the image. Later paints land over
 * earlier ones, so the order of calls sets the layering. Each public function first recreates the
 * image at its own size, and a font without the needed glyphs throws std::runtime_error.
 */
#include "ires/Artwork.h"

#include "graphics/CuShape.h"
#include "graphics/SImage.h"
#include "ires/DrawRecipe.h"
#include "ires/Outlines.h"
#include "ires/Paint.h"
#include "platform/core/CPoint.h"
#include "platform/core/CRect.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ires {

namespace {

// Replaces the top byte with a and keeps the colour, e.g. WithAlpha(0xFF336699, 0x90) gives
// 0x90336699.
uint32_t WithAlpha(uint32_t c, uint32_t a) {
    return (c & 0xFFFFFFu) | (a << 24);
}

// The mark: a rounded tile of side `size` with its top-left at (x, y).
void DrawMark(SImage& image, const Fonts& fonts, const Brand& brand, float x, float y, float size) {
    const int32_t W = image.w, H = image.h;
    KxOutline tile;
    RoundRect(x, y, x + size, y + size, size * 0.24f, tile);
    KxAlpha tileMask;
    MaskOf(tile, W, H, tileMask);
    // The shadow drops straight down by 4% of the side and is blurred by 5%, at least one pixel;
    // at size 100 that is 4 and 5.
    DropShadow(image, tileMask, 0, int32_t(std::lround(size * 0.04f)), std::max(1, int32_t(size * 0.05f)),
               0x60102030u);
    // The fill runs diagonally from the tile's top-left corner to a point 70% across its bottom
    // edge.
    FillGradient(image, tileMask, Gradient({{0, brand.tile.top}, {1, brand.tile.bottom}}), {x, y, 0},
                 {x + size * 0.7f, y + size, 0});

    // The accent swoosh over the lower part of the tile.
    CuShape swoosh;
    // The swoosh reaches one pixel beyond the tile on the left, right and bottom so its edges are
    // covered after clipping to the tile mask.
    swoosh.MoveTo({x - 1, y + size * 0.80f});
    swoosh.ConicTo({x + size * 0.45f, y + size * 0.50f}, {x + size + 1, y + size * 0.60f});
    swoosh.LineTo({x + size + 1, y + size + 1});
    swoosh.LineTo({x - 1, y + size + 1});
    swoosh.AppendContour();
    KxAlpha swooshMask;
    MaskOf(swoosh, W, H, swooshMask);
    MaskIntersect(swooshMask, tileMask);
    FillGradient(image, swooshMask, Gradient({{0, brand.accent.top}, {1, brand.accent.bottom}}),
                 {x, y + size * 0.6f, 0}, {x + size, y + size, 0});

    // The letter, white with a soft shadow on the tile.
    const float em = size * 0.74f;
    KxOutline letter;
    // The baseline sits half of 0.729 em below the centre, which puts text of that height in the
    // middle of the tile.
    if (!TextOutline(fonts.bold, brand.letter, em, x + size / 2, y + size / 2 + em * 0.729f / 2, 1, letter))
        throw std::runtime_error("the lettering font has no glyph for " + brand.letter);
    KxAlpha letterMask;
    MaskOf(letter, W, H, letterMask);
    KxAlpha letterShadow;
    letterShadow.Init(W, H);
    // The shadow uses a copy clipped to the tile, so it falls only on the tile while letterMask
    // stays whole for the fill.
    letterMask.Blit(letterShadow, 0, 0);
    MaskIntersect(letterShadow, tileMask);
    DropShadow(image, letterShadow, 0, std::max(1, int32_t(size * 0.03f)), std::max(1, int32_t(size * 0.04f)),
               WithAlpha(brand.tile.edge, 0x90));
    FillGradient(image, letterMask, Gradient({{0, 0xFFFFFFFFu}, {1, Shade(brand.tile.top, 0.75f)}}),
                 {0, y + size * 0.2f, 0}, {0, y + size * 0.8f, 0});

    // Glass: a gloss over the upper part, a light rim inside, a dark edge.
    CuShape gloss;
    gloss.MoveTo({x, y});
    gloss.LineTo({x + size, y});
    gloss.LineTo({x + size, y + size * 0.40f});
    gloss.ConicTo({x + size * 0.5f, y + size * 0.58f}, {x, y + size * 0.44f});
    gloss.AppendContour();
    KxAlpha glossMask, inner;
    MaskOf(gloss, W, H, glossMask);
    // At least one pixel in from the tile; the inner radius shrinks by the same amount so both
    // corners share a centre.
    const float inset = std::max(1.0f, size * 0.03f);
    KxOutline innerTile;
    RoundRect(x + inset, y + inset, x + size - inset, y + size - inset, size * 0.24f - inset, innerTile);
    MaskOf(innerTile, W, H, inner);
    // Clipping the gloss to the inner tile keeps it off the rim and edge strokes drawn next.
    MaskIntersect(glossMask, inner);
    FillGradient(image, glossMask, Gradient({{0, 0x9CFFFFFFu}, {1, 0x14FFFFFFu}}), {0, y, 0},
                 {0, y + size * 0.5f, 0});
    KxAlpha rim;
    StrokeMask(innerTile, 0.5f, W, H, rim);
    rim.PaintColor(CPoint(0, 0), image, 0x60FFFFFFu, nullptr, 1);
    KxAlpha edge;
    StrokeMask(tile, 0.6f, W, H, edge);
    edge.PaintColor(CPoint(0, 0), image, WithAlpha(brand.tile.edge, 0xD0), nullptr, 1);
}

// Lettering: the text's body from the palette's top to bottom colour with a
// thin edge, a light line under it (as if cut in) and a soft shadow.
void DrawLettering(SImage& image, const Face& font, const std::string& text, float em, float x,
                   float baseline, int align, const Palette& p) {
    // Steps run back to front: shadow, light copy, edge stroke, then the body fill over them.
    KxOutline ol;
    if (!TextOutline(font, text, em, x, baseline, align, ol))
        throw std::runtime_error("the lettering font has no glyph for " + text);
    KxAlpha mask;
    MaskOf(ol, image.w, image.h, mask);
    DropShadow(image, mask, 0, std::max(1, int32_t(em / 16)), std::max(1, int32_t(em / 14)), 0x38000000u);
    // Painted one pixel lower and then mostly covered by the fill, only a one-pixel light line
    // shows under each stroke.
    mask.PaintColor(CPoint(0, 1), image, 0xC0FFFFFFu, nullptr, 1);
    KxAlpha edge;
    // The edge is at most half a pixel wide and thinner below 20 em; the fill later covers its
    // inner half.
    StrokeMask(ol, std::min(0.5f, em / 40), image.w, image.h, edge);
    edge.PaintColor(CPoint(0, 0), image, WithAlpha(p.edge, 0x90), nullptr, 1);
    // The gradient spans from 0.73 em above the baseline down to the baseline.
    FillGradient(image, mask, Gradient({{0, p.top}, {1, p.bottom}}), {0, baseline - em * 0.73f, 0},
                 {0, baseline, 0});
}

// The largest em size up to maxEm at which the text fits width.
float FitEm(const Face& font, const std::string& text, float maxEm, float width) {
    // Assumes width grows in proportion to em: 250 wide at 40 em with 200 of room gives 40 * 200 /
    // 250 = 32.
    const float w = TextWidth(font, text, maxEm);
    return w > width ? maxEm * width / w : maxEm;
}

} // namespace

void DrawBackdrop(SImage& image, int32_t w, int32_t h) {
    // The fill colour is only a start; every pixel is rewritten below, indexed as rows of exactly
    // w pixels.
    image.Create(w, h, 0xFFFFFFFFu);
    // White in an ellipse round the middle, easing to the edge colour; a faint
    // floor toward the bottom. A fixed noise of half a level hides the steps.
    const float edge[3] = {0xC6, 0xD3, 0xDC};
    const float cx = float(w) / 2, cy = float(h) * 0.42f, rx = float(w) * 0.64f, ry = float(h) * 0.72f;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const float dx = (float(x) + 0.5f - cx) / rx, dy = (float(y) + 0.5f - cy) / ry;
            // d is the distance in ellipse radii, capped at 1; t eases it, e.g. d = 0.5 gives t =
            // 0.5 and d = 1 gives 1.
            const float d = std::min(std::sqrt(dx * dx + dy * dy), 1.0f), t = d * d * (3 - 2 * d);
            // f is zero above 60% of the height and reaches 1 at the bottom, darkening there by up
            // to 7%.
            const float f = std::clamp((float(y) / float(h) - 0.6f) / 0.4f, 0.0f, 1.0f);
            // The noise hashes only x and y, so the same size always yields the same picture.
            uint32_t n = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
            n ^= n >> 13;
            n *= 0x5BD1E995u;
            n ^= n >> 15;
            const float noise = float(n & 255) / 255 - 0.5f;
            uint32_t p = 0xFF000000u;
            for (int c = 0; c < 3; ++c) {
                const float v = (255 + (edge[c] - 255) * t) * (1 - 0.07f * f * f) + noise;
                p |= uint32_t(std::clamp(v + 0.5f, 0.0f, 255.0f)) << (16 - 8 * c);
            }
            image.buf[size_t(y) * size_t(w) + size_t(x)] = p;
        }
}

void DrawMarkIcon(SImage& image, int32_t size, const Fonts& fonts, const Brand& brand) {
    image.Create(size, size);
    // A margin for the shadow below the tile.
    const float margin = std::max(1.0f, float(size) * 0.06f);
    // The tile sits half a margin from the top, leaving one and a half below for its shadow; at
    // size 64 the side is 56.32 and 5.76 pixels stay free underneath.
    DrawMark(image, fonts, brand, margin, margin / 2, float(size) - 2 * margin);
}

void DrawLogo(SImage& image, int32_t w, int32_t h, const Fonts& fonts, const Brand& brand,
              const std::string& name) {
    image.Create(w, h);
    const float side = float(h) - 6;
    DrawMark(image, fonts, brand, 2, 2, side);
    // The name starts 8 pixels right of the mark and is shrunk to end 2 pixels short of the right
    // edge, up to 0.62 of the height.
    const float left = side + 8, em = FitEm(fonts.bold, name, float(h) * 0.62f, float(w) - left - 2);
    DrawLettering(image, fonts.bold, name, em, left, float(h) / 2 + em * 0.729f / 2, 0, brand.lettering);
}

void DrawLogoCard(SImage& image, int32_t w, int32_t h, const Fonts& fonts, const Brand& brand,
                  const std::string& name, const std::string& second) {
    image.Create(w, h);
    const float side = float(h) * 0.56f, cx = float(w) / 2;
    DrawMark(image, fonts, brand, cx - side / 2, 3, side);
    const float em1 = FitEm(fonts.bold, name, float(h) * 0.19f, float(w) - 6);
    // The name's top lies 8 pixels under the mark's side length; with the mark starting at 3 that
    // leaves about 5 pixels between them.
    const float base1 = side + 8 + em1 * 0.729f;
    DrawLettering(image, fonts.bold, name, em1, cx, base1, 1, brand.lettering);
    const float em2 = FitEm(fonts.bold, second, float(h) * 0.12f, float(w) - 10);
    // The second line has its baseline 1.35 of its own em below the name's, in the accent colours.
    DrawLettering(image, fonts.bold, second, em2, cx, base1 + em2 * 1.35f, 1, brand.accent);
}

void DrawAbout(SImage& image, int32_t w, int32_t h, const Fonts& fonts, const Brand& brand,
               const std::string& title, const std::string& subtitle, const std::string& credit) {
    const float W = float(w), H = float(h);
    image.Create(w, h, 0xFFFFFFFFu);
    KxAlpha all;
    FullMask(w, h, all);
    FillGradient(image, all, Gradient({{0, 0xFFFFFFFFu}, {0.55f, 0xFFEEF3F6u}, {1, 0xFFC9DAE4u}}), {0, 0, 0},
                 {0, H, 0});
    // Soft light blooms behind the content.
    FillRadial(image, all,
               Gradient({{0, WithAlpha(brand.tile.top, 0x48)}, {1, WithAlpha(brand.tile.top, 0)}}),
               {W * 0.86f, H * 0.12f, 0}, W * 0.36f);
    FillRadial(image, all,
               Gradient({{0, WithAlpha(brand.accent.top, 0x1C)}, {1, WithAlpha(brand.accent.top, 0)}}),
               {W * 0.1f, H * 0.62f, 0}, W * 0.34f);

    // Two waves along the bottom, the front one with a lit crest.
    for (int k = 0; k < 2; ++k) {
        // The first pass is the back wave, raised 34 pixels and only tinted; the second is the
        // front wave with shadow and crest.
        const float lift = k == 0 ? 34.0f : 0.0f;
        CuShape wave;
        wave.MoveTo({-2, H * 0.80f - lift});
        wave.ConicTo({W * 0.30f, H * 0.68f - lift}, {W * 0.55f, H * 0.78f - lift * 0.5f});
        wave.ConicTo({W * 0.80f, H * 0.88f - lift}, {W + 2, H * 0.74f - lift});
        wave.LineTo({W + 2, H + 2});
        wave.LineTo({-2, H + 2});
        wave.AppendContour();
        KxAlpha mask;
        MaskOf(wave, w, h, mask);
        if (k == 0) {
            FillGradient(image, mask, Gradient({{0, WithAlpha(brand.tile.top, 0x70)}, {1, 0x50FFFFFFu}}),
                         {0, H * 0.6f, 0}, {W, H, 0});
            continue;
        }
        // A negative offset throws the front wave's shadow upward onto the back wave.
        DropShadow(image, mask, 0, -2, 4, 0x30102030u);
        FillGradient(image, mask, Gradient({{0, brand.lettering.top}, {1, brand.lettering.bottom}}),
                     {0, H * 0.7f, 0}, {0, H, 0});
        KxAlpha crest;
        StrokeMask(wave, 1.0f, w, h, crest);
        FillGradient(image, crest, Gradient({{0, 0x20FFFFFFu}, {0.5f, 0xC0FFFFFFu}, {1, 0x20FFFFFFu}}),
                     {0, 0, 0}, {W, 0, 0});
    }

    // The mark above the title, both centred on the title's middle.
    const float right = 650, em = FitEm(fonts.bold, title, 46, 560);
    // Align 2 ends the title at right, so its middle lies half its width to the left, where the
    // mark is centred.
    const float centre = right - TextWidth(fonts.bold, title, em) / 2, side = 150;
    DrawMark(image, fonts, brand, std::round(centre - side / 2), 72, side);
    DrawLettering(image, fonts.bold, title, em, right, 290, 2, brand.lettering);
    DrawLettering(image, fonts.bold, subtitle, 20, right, 362, 2, brand.accent);
    KxAlpha rule;
    rule.Init(w, h);
    for (int32_t x = int32_t(right) - 240; x < int32_t(right); ++x)
        rule.data[340 * w + x] = 255;
    // One pixel tall and 240 long, fading in from nothing on the left to the tile's bottom colour.
    FillGradient(image, rule, Gradient({{0, 0}, {1, WithAlpha(brand.tile.bottom, 0xA0)}}),
                 {right - 240, 0, 0}, {right, 0, 0});

    KxOutline small;
    // The credit is centred near the bottom in the regular face, 12 pixels above the edge.
    if (!TextOutline(fonts.regular, credit, 11, W / 2, H - 12, 1, small))
        throw std::runtime_error("the small-print font has no glyph for " + credit);
    KxAlpha smallMask;
    MaskOf(small, w, h, smallMask);
    smallMask.PaintColor(CPoint(0, 0), image, 0xE0FFFFFFu, nullptr, 1);
}

} // namespace ires
