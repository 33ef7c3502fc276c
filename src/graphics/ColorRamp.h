#pragma once

#include <cstdint>

// n straight 0xAARRGGBB colours from c1 to c2. curve > 0: a straight ramp
// steepened around the middle by curve (1 straight, larger values hold the end
// colours longer, smaller ones never reach them); curve <= 0: eased along a
// quadratic Bezier (-0.5 straight, 0 ease-out, -1 ease-in). One step gives c1.
void ColorRamp(uint32_t c1, uint32_t c2, int n, float curve, uint32_t* out);
