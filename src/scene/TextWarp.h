#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

// Bends a laid-out line of text, in font units, by a warp kind: 1 circle
// inside, 2 circle outside, 3 arc lower, 4 arc upper, 5 bulge, 6 arch; any
// other kind leaves it alone. size and origin are the warp's two settings,
// height the font's height. The outline's control box shapes the warp; the
// outline's points and the extra points are moved, each result truncated
// toward zero.
void WarpText(uint32_t kind, float size, float origin, int32_t height, FT_Outline& ol, FT_Vector* extra,
              int nExtra);
// The same with the control box of the whole line given, for a line laid
// out in several outlines, each warped in turn.
void WarpText(uint32_t kind, float size, float origin, int32_t height, const FT_BBox& line, FT_Outline& ol,
              FT_Vector* extra, int nExtra);
