#pragma once

#include "graphics/HlsColor.h"
#include "platform/core/CRect.h"

#include <cstdint>
#include <vector>

class CArchive;

// One stop of a gradient. Colour stops use pos and colour (opacity 0),
// opacity stops pos and opacity (colour 0, 0, 0).
struct GradStop {
    float pos = 0;     // 0 start .. 1 end
    float opacity = 0; // 0..1
    HlsColor colour;
    int32_t selected = 0; // selection mark of the gradient editor, never stored
};

// A gradient: colour and opacity stops along the line from p1 (position 0) to
// p2 (position 1); rct is the area the plain fills cover.
struct GradDef {
    CRect rct;
    CPoint p1;
    CPoint p2;
    std::vector<GradStop> colors;
    std::vector<GradStop> opacs;
    int32_t smooth = 1; // 1 cubic easing between stops, 0 linear

    // Record: version 1, smooth, colour count, opacity count, colour stops
    // (pos, hue, saturation, lightness), opacity stops (pos, opacity).
    void Write(CArchive& ar) const;
    // Throws CFileException for a newer version, counts beyond the bytes left
    // and positions that are not numbers.
    void Read(CArchive& ar);

    // 1 when the stops or the smooth flag differ; rct, p1 and p2 are ignored.
    static int Differs(const GradDef& a, const GradDef& b);
};

// Appends a colour stop and an opacity stop at the same position.
void AddGradientStop(GradDef& gd, float pos, float opacity, const HlsColor& colour);

// Fills n premultiplied 0xAARRGGBB entries, entry 0 the start and n - 1 the
// end, with every opacity scaled by opacity. A single stop of a kind holds
// its value all along; without stops of both kinds every entry is 0.
void BuildGradientLUT(const GradDef& gd, uint32_t* table, int n, float opacity);
