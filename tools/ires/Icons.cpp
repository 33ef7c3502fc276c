/*
 * Draws the 16 x 16 icons: a glyph from the icon font, a grid of rounded tiles, or a colour wheel.
 * Each one creates the image first, then paints layers from back to front: a drop shadow from the
 * shape's silhouette, the edge band, the top-to-bottom body gradient, and a white gloss that ends
 * just past halfway down. The order matters because each layer is composited over what is already
 * painted.
 */
#include "ires/Icons.h"

#include "graphics/HlsColor.h"
#include "graphics/SImage.h"
#include "ires/Outlines.h"
#include "ires/Paint.h"
#include "platform/core/CPoint.h"
#include "platform/core/CRect.h"

#include <algorithm>
#include <cmath>

namespace ires {

namespace {

constexpr int32_t S = kIconSize;
// The icon font's glyphs are drawn on a 14-pixel grid: at this em size their
// edges fall on whole pixels.
constexpr float kEm = 14;
constexpr float kBadgeEm = 9;

// Body of a shape: the edge band behind, the gradient body, a gloss over its
// upper half. shape's pixel bounds give the gradient's extent.
void PaintBody(SImage& image, const KxOutline& shape, const KxAlpha& body, const Palette& p, float edge) {
    CRect b;
    shape.GetPixelBounds(0, b);
    const float y0 = float(b.top + 1), y1 = float(b.bottom - 1);
    KxAlpha ring;
    StrokeMask(shape, edge, S, S, ring);
    // The ring goes down first and the body covers its inner half, so only the outer part of the
    // band shows as the frame.
    ring.PaintColor(CPoint(0, 0), image, p.edge, nullptr, 1);
    FillGradient(image, body, Gradient({{0, p.top}, {1, p.bottom}}), {0, y0, 0}, {0, y1, 0});
    FillGradient(image, body, Gradient({{0, 0xB4FFFFFFu}, {0.5f, 0x28FFFFFFu}, {0.52f, 0x00FFFFFFu}, {1, 0}}),
                 {0, y0, 0}, {0, y1, 0});
}

// The mask of the shape with its edge band: what casts the shadow.
void Silhouette(KxOutline& shape, float edge, KxAlpha& out) {
    StrokeMask(shape, edge, S, S, out);
    KxAlpha body;
    MaskOf(shape, S, S, body);
    MaskUnion(out, body);
}

void Shape(SImage& image, KxOutline& shape, const Palette& p, float edge) {
    KxAlpha body;
    MaskOf(shape, S, S, body);
    PaintBody(image, shape, body, p, edge);
}

void Shadow(SImage& image, KxOutline& shape, float edge) {
    KxAlpha cast;
    Silhouette(shape, edge, cast);
    // Moved one pixel down, blurred by one pixel, black at alpha 0x58.
    DropShadow(image, cast, 0, 1, 1, 0x58000000u);
}

} // namespace

bool DrawIcon(SImage& image, const Face& icons, uint32_t code, const Palette& colours, Holes holes,
              uint32_t badge, const Palette& badgeColours) {
    image.Create(S, S);
    KxOutline main, small;
    // Centred on x = 8 with its baseline on row 13, and shrunk if needed to fit 14 pixels.
    if (!GlyphOutline(icons, code, kEm, S / 2.0f, 13, kEm, main)) return false;
    if (holes == Holes::Solid) FillHoles(main);
    // Glass fills the holes under the body, and again over the edge band
    // the body leaves inside them.
    KxAlpha glass;
    const GradDef glassColours = Gradient({{0, 0xF0FFFFFFu}, {1, 0xC0B8DDF5u}});
    if (holes == Holes::Glass) {
        KxOutline whole;
        whole.Append(main);
        // The translation is copied along with the contours so the filled copy's mask lands where
        // main's does.
        whole.dx = main.dx;
        whole.dy = main.dy;
        FillHoles(whole);
        MaskOf(whole, S, S, glass);
        // Painted before the shadow and body, which then cover everything except the holes.
        FillGradient(image, glass, glassColours, {0, 2, 0}, {0, 12, 0});
    }
    // The badge uses a 9-pixel em, centred at x = 11.5 with its baseline near row 14.7, which puts
    // it in the bottom right corner.
    if (badge && !GlyphOutline(icons, badge, kBadgeEm, S - kBadgeEm / 2, S - kBadgeEm / 7, kBadgeEm, small))
        return false;
    Shadow(image, main, 0.7f);
    Shape(image, main, colours, 0.7f);
    if (holes == Holes::Glass) {
        KxAlpha body;
        MaskOf(main, S, S, body);
        // Per-pixel subtraction clamped at 0: a hole pixel with glass 255 and body 0 keeps 255,
        // and a pixel fully inside the body drops to 0.
        for (int32_t i = 0; i < S * S; ++i)
            glass.data[i] = uint8_t(std::max(0, glass.data[i] - body.data[i]));
        FillGradient(image, glass, glassColours, {0, 2, 0}, {0, 12, 0});
    }
    if (badge) {
        KxAlpha halo;
        // The halo's 1.6-pixel band is wider than the badge's own 0.6 edge, so Knockout clears a
        // gap through the main glyph around the badge before the badge's shadow and body go on.
        Silhouette(small, 1.6f, halo);
        Knockout(image, halo);
        Shadow(image, small, 0.6f);
        Shape(image, small, badgeColours, 0.6f);
    }
    return true;
}

// The tiles fill a 14-pixel box starting at (1, 1). For 4 cells the gap is 1, so cell = (14 - 3) /
// 4 = 2.75 and radius = min(1.5, 0.92) = 0.92; for 2 cells the gap is 2, cell = 6 and radius =
// 1.5. All tiles share one outline, so one shadow and one gradient span the grid.
void DrawGridIcon(SImage& image, int32_t cells, const Palette& colours) {
    image.Create(S, S);
    const float gap = cells <= 2 ? 2.0f : 1.0f, box = 14;
    const float cell = (box - gap * float(cells - 1)) / float(cells);
    const float radius = std::min(1.5f, cell / 3);
    KxOutline tiles;
    for (int32_t j = 0; j < cells; ++j)
        for (int32_t i = 0; i < cells; ++i) {
            const float x = 1 + float(i) * (cell + gap), y = 1 + float(j) * (cell + gap);
            KxOutline tile;
            RoundRect(x, y, x + cell, y + cell, radius, tile);
            tiles.Append(tile);
        }
    Shadow(image, tiles, 0.5f);
    Shape(image, tiles, colours, 0.5f);
}

bool DrawWheelIcon(SImage& image, const Face& icons, uint32_t circle, const Palette& frame) {
    image.Create(S, S);
    KxOutline disc;
    // The glyph itself gives the disc; its ring is drawn in frame.edge, and the hues are built per
    // pixel in a separate image that is overlaid afterwards.
    if (!GlyphOutline(icons, circle, kEm, S / 2.0f, 13, kEm, disc)) return false;
    Shadow(image, disc, 0.7f);
    KxAlpha body, ring;
    MaskOf(disc, S, S, body);
    StrokeMask(disc, 0.7f, S, S, ring);
    ring.PaintColor(CPoint(0, 0), image, frame.edge, nullptr, 1);

    // Hue by angle, fading to white toward the centre.
    const float cx = S / 2.0f, cy = 7, radius = 6.5f, pi = 3.1415927f;
    SImage hues;
    hues.Create(S, S);
    for (int32_t y = 0; y < S; ++y)
        for (int32_t x = 0; x < S; ++x) {
            // Distances are taken from the pixel centre to (8, 7).
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            const float r = std::min(std::sqrt(dx * dx + dy * dy) / radius, 1.0f);
            // Negating dy makes angles grow counterclockwise on screen, and adding pi maps -pi..pi
            // to 0..2pi before scaling to 0..239; a pixel straight right of the centre gets hue
            // 119.5.
            const float hue = (std::atan2(-dy, dx) + pi) / (2 * pi) * 239;
            // The third component goes from 240 at the centre down to 120 from r = 0.8 outward; r
            // = 0.4 gives 240 - 60 = 180.
            const RgbColor c = HlsToRgb({hue, 240, 240 - 120 * std::min(r * 1.25f, 1.0f)});
            const uint32_t a = body.data[y * S + x];
            // Each channel is clamped to 0..1 and scaled by the disc coverage a with rounding, so
            // 1.0 at a = 128 becomes 128.
            const auto ch = [a](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * float(a) + 0.5f); };
            hues.buf[y * S + x] = (a << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
        }
    image.Overlay(hues, CPoint(0, 0), 0);
    // The gloss spans rows 1 to 13, matching the disc rather than a shape's pixel bounds.
    FillGradient(image, body, Gradient({{0, 0xA0FFFFFFu}, {0.5f, 0x20FFFFFFu}, {0.52f, 0}, {1, 0}}),
                 {0, 1, 0}, {0, 13, 0});
    return true;
}

} // namespace ires
