#pragma once

#include <cstdint>

// The coverage table of the shadows and glows: a natural cubic spline S
// through (0, 0), (x1, 0.02), (x2, 0.98), (1, 1) with
// x1 = 0.02 + 0.9 choke / 100 and x2 = 0.98 - 0.9 spread / 100, so that a
// larger spread or choke reaches full strength sooner. Entry i is
// v = 255 S(i / 255) clamped to 0..255 (255 - v when invert is set) times
// factor, truncated. Pass 0 for the value a block leaves unmoved. Spread and
// choke are brought into 0..100 first.
void BuildSpreadTable(uint8_t table[256], float spread, float choke, int invert, float factor);
