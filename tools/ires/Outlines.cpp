/*
 * Wraps a FreeType face and turns its glyphs into pixel-space outlines for the interface images.
 * Glyphs are loaded unscaled in font units and appended to a KxOutline, and all placement
 * arithmetic is done in font units before Place scales and flips the result once. TextOutline and
 * TextWidth share WalkText, so measuring and drawing agree on kerning and on skipped characters.
 * FillHoles and RoundRect work on contours directly.
 */
#include "ires/Outlines.h"

#include "graphics/CuShape.h"
#include "graphics/FtLib.h"
#include "graphics/Mat4.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace ires {

// Throws when the file cannot be opened, so a constructed Face holds an open face.
Face::Face(const std::string& path) {
    if (FT_New_Face(FtLib::library, path.c_str(), 0, &face) != 0)
        throw std::runtime_error("cannot open " + path);
}

Face::~Face() {
    FT_Done_Face(face);
}

namespace {

// Font units scaled to pixels (flipped to rows downward), then moved by (x, y).
void Place(KxOutline& ol, float scale, float x, float y) {
    // y is negated because font units grow upward while image rows grow downward.
    ol.Transform(MatScaleXY(scale * 64, -scale * 64) * MatTranslateXY(x, y));
}

} // namespace

bool GlyphOutline(const Face& font, uint32_t code, float emPx, float centreX, float baseline, float fit,
                  KxOutline& out) {
    // Cleared first, so earlier contents never survive into the result.
    out.Done();
    FT_Face f = font.face;
    const FT_UInt gi = FT_Get_Char_Index(f, code);
    // Index 0 means the font lacks the character; a glyph with no points is treated as missing
    // too.
    if (gi == 0 || FT_Load_Glyph(f, gi, FT_LOAD_NO_SCALE) != 0 || f->glyph->outline.n_points == 0)
        return false;
    if (out.Append(f->glyph->outline) != 0) return false;
    FT_BBox box;
    // The box is in font units, since nothing has been scaled yet.
    FT_Outline_Get_CBox(&out, &box);
    // left is where the advance starts, so that the advance's middle lands on centreX.
    float scale = emPx / float(f->units_per_EM), left = centreX - float(f->glyph->advance.x) * scale / 2;
    const float gw = float(box.xMax - box.xMin), gh = float(box.yMax - box.yMin);
    // With em 14 and 1000 units per em, scale is 0.014; a glyph box 1200 units tall gives fitScale
    // 14 / 1200 ≈ 0.0117, which is smaller, so the glyph shrinks.
    const float fitScale = fit / std::max(gw, gh);
    if (fitScale < scale) {
        // The box centre's pixel position at the old scale; left and baseline are then recomputed
        // so that the centre stays put at the new scale.
        const float midX = left + float(box.xMin + box.xMax) / 2 * scale;
        const float midY = baseline - float(box.yMin + box.yMax) / 2 * scale;
        scale = fitScale;
        left = midX - float(box.xMin + box.xMax) / 2 * scale;
        baseline = midY + float(box.yMin + box.yMax) / 2 * scale;
    }
    Place(out, scale, left, baseline);
    return true;
}

namespace {

// Walks the text's glyphs in font units: for each glyph that has one, its
// outline and pen position; returns the final pen position.
template <class F> FT_Pos WalkText(FT_Face f, const std::string& text, F&& glyph) {
    FT_Pos pen = 0;
    FT_UInt prev = 0;
    // Each byte is looked up as its own character code.
    for (unsigned char ch : text) {
        const FT_UInt gi = FT_Get_Char_Index(f, ch);
        // prev is left unchanged for a skipped character, so kerning then pairs the glyphs on
        // either side of it.
        if (gi == 0 || FT_Load_Glyph(f, gi, FT_LOAD_NO_SCALE) != 0) continue;
        if (prev && FT_HAS_KERNING(f)) {
            FT_Vector k{};
            if (FT_Get_Kerning(f, prev, gi, FT_KERNING_UNSCALED, &k) == 0) pen += k.x;
        }
        // Glyphs without points still advance the pen.
        if (f->glyph->outline.n_points > 0) glyph(f->glyph->outline, pen);
        pen += f->glyph->advance.x;
        prev = gi;
    }
    return pen;
}

} // namespace

float TextWidth(const Face& font, const std::string& text, float emPx) {
    const FT_Pos pen = WalkText(font.face, text, [](FT_Outline&, FT_Pos) {});
    // The pen after the last glyph, with advances and kerning, converted from font units to
    // pixels.
    return float(pen) * emPx / float(font.face->units_per_EM);
}

bool TextOutline(const Face& font, const std::string& text, float emPx, float left, float baseline, int align,
                 KxOutline& out) {
    out.Done();
    bool ok = true;
    const FT_Pos pen = WalkText(font.face, text, [&](FT_Outline& g, FT_Pos at) {
        // The glyph is shifted to its pen position in font units; the whole line is scaled once
        // afterwards.
        FT_Outline_Translate(&g, at, 0);
        // After the first failed Append, no further glyphs are appended and the call returns
        // false.
        if (ok && out.Append(g) != 0) ok = false;
    });
    if (!ok || out.IsEmpty()) return false;
    const float scale = emPx / float(font.face->units_per_EM), width = float(pen) * scale;
    // align 1 moves the text left by half its width and align 2 by all of it.
    Place(out, scale, left - width * float(align) / 2, baseline);
    return true;
}

// The contour with the largest absolute area sets the winding to keep, and every contour of
// opposite sign is dropped; an "O" with an outer contour of area +A and an inner one of -a keeps
// only the outer.
void FillHoles(KxOutline& outline) {
    // Twice the signed area of each contour, its points taken as a polygon.
    std::vector<double> areas;
    size_t largest = 0;
    // contours[c] is the index of contour c's last point, so the next contour starts one past it.
    for (int c = 0, start = 0; c < outline.n_contours; start = outline.contours[c++] + 1) {
        double a = 0;
        for (int i = start, end = outline.contours[c]; i <= end; ++i) {
            // A shoelace sum over consecutive points that closes back to the start; control points
            // count as vertices too.
            const FT_Vector &p = outline.points[i], &q = outline.points[i == end ? start : i + 1];
            a += double(p.x) * double(q.y) - double(q.x) * double(p.y);
        }
        areas.push_back(a);
        if (std::fabs(a) > std::fabs(areas[largest])) largest = areas.size() - 1;
    }
    KxOutline kept;
    for (int c = 0, start = 0; c < outline.n_contours; start = outline.contours[c++] + 1) {
        if ((areas[size_t(c)] < 0) != (areas[largest] < 0)) continue;
        // Each kept contour is wrapped as a one-contour FT_Outline that points into outline's
        // arrays, with its end index rebased to 0.
        short last = short(outline.contours[c] - start);
        FT_Outline one{};
        one.n_contours = 1;
        one.n_points = short(last + 1);
        one.points = outline.points + start;
        one.tags = outline.tags + start;
        one.contours = &last;
        kept.Append(one);
    }
    // The result is built in kept because outline's arrays are read until the loop ends; the
    // translation is carried over by hand.
    kept.dx = outline.dx;
    kept.dy = outline.dy;
    outline.Done();
    outline.Append(kept);
    outline.dx = kept.dx;
    outline.dy = kept.dy;
}

// Four straight edges joined by conic corners whose control point is the rectangle's corner,
// starting just right of the top-left and running clockwise on screen.
void RoundRect(float x0, float y0, float x1, float y1, float r, KxOutline& out) {
    CuShape s;
    s.MoveTo({x0 + r, y0});
    s.LineTo({x1 - r, y0});
    s.ConicTo({x1, y0}, {x1, y0 + r});
    s.LineTo({x1, y1 - r});
    s.ConicTo({x1, y1}, {x1 - r, y1});
    s.LineTo({x0 + r, y1});
    s.ConicTo({x0, y1}, {x0, y1 - r});
    s.LineTo({x0, y0 + r});
    s.ConicTo({x0, y0}, {x0 + r, y0});
    s.AppendContour();
    out.Done();
    out.Append(s);
}

} // namespace ires
