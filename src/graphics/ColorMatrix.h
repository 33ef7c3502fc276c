#pragma once

#include "graphics/Mat4.h"

// Colour matrices: new red, green and blue are rows 0, 1 and 2 (their first
// three elements) applied to (red, green, blue). Row 3 and column 3 stay as in
// the identity, so neither carries an offset.

// Moves each channel away from the luminance by the factor 1 + v
// (0 unchanged, -1 grey).
Mat4 SaturationMatrix(float v);

// Rotates hue by angle radians around the grey axis.
Mat4 HueMatrix(float angle);
