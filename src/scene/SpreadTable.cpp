/*
 * Fills a 256-entry ramp from a cubic spline through four knots: choke moves the second knot right
 * and spread the third left, both making the rise steeper. With both 0 the knots are near the
 * diagonal; invert and factor then flip and scale each entry, clamped to 0..255.
 */
#include "scene/SpreadTable.h"

#include "graphics/CubicSpline.h"

#include <algorithm>

void BuildSpreadTable(uint8_t table[256], float spread, float choke, int invert, float factor) {
    // Beyond 0..100 the middle knots would meet or cross.
    spread = std::clamp(spread, 0.0f, 100.0f);
    choke = std::clamp(choke, 0.0f, 100.0f);
    const double xs[4] = {0, 0.02 + 0.9 * choke / 100, 0.98 - 0.9 * spread / 100, 1};
    const double ys[4] = {0, 0.02, 0.98, 1};
    CubicSpline s;
    s.Build(xs, ys, 4);
    for (int i = 0; i < 256; ++i) {
        double v = std::clamp(255 * s.Get(i / 255.0), 0.0, 255.0);
        if (invert) v = 255 - v;
        const double e = v * factor;
        table[i] = e > 0 ? static_cast<uint8_t>(std::min(e, 255.0)) : 0;
    }
}
