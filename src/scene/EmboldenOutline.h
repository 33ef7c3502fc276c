#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

// Widens outline by r (26.6 units; negative thins): contour by contour, every
// point moves by -r along the normalised sum of the normals of the segment
// that ends at it and the segment that starts at it, each component truncated
// toward zero. All normals of a contour are taken before any point moves.
void EmboldenOutline(FT_Outline& outline, float r);
