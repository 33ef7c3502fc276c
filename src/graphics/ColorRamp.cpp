/*
 * Unpacks both colours' four bytes, low byte first, into floats and fills each step by mixing them
 * at a weight t, taken either from a clamped straight line or from a sampled Bezier easing curve.
 */
#include "graphics/ColorRamp.h"

#include <algorithm>

namespace {

// Mixes the four channels at t; the products are taken in double precision.
uint32_t Mix(const float* a, const float* b, float t, double half) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
        const double c = (1.0 - double(t)) * a[k] + double(t) * b[k] + half;
        // Half is added before the clamp to 0..255 and the truncation, so 0.5 rounds and 0
        // truncates.
        v |= (c > 0 ? uint32_t(std::min(c, 255.0)) : 0u) << (8 * k);
    }
    return v;
}

} // namespace

void ColorRamp(uint32_t c1, uint32_t c2, int n, float curve, uint32_t* out) {
    if (n <= 0 || !out) return;
    if (n == 1) {
        out[0] = c1;
        return;
    }
    float a[4], b[4];
    for (int k = 0; k < 4; ++k) {
        a[k] = float((c1 >> (8 * k)) & 255);
        b[k] = float((c2 >> (8 * k)) & 255);
    }
    if (curve > 0) {
        for (int i = 0; i < n; ++i) {
            // E.g. n = 5, curve = 2: the line gives -2, -1, 0, 1, 2, clamped to -1..1, so t = 0,
            // 0, 0.5, 1, 1.
            const float s = std::clamp(float((2.0 * i / (n - 1) - 1.0) * curve), -1.0f, 1.0f);
            out[i] = Mix(a, b, (s + 1) / 2, 0.5);
        }
        return;
    }
    // Quadratic Bezier from (0, 0) over (-curve, 1 + curve) to (1, 1), sampled
    // at ten steps and followed in straight pieces.
    float xs[11] = {0}, ys[11] = {0};
    for (int k = 1; k <= 10; ++k) {
        const float u = float(k) / 10.0f;
        xs[k] = 2 * u * (1 - u) * -curve + u * u;
        ys[k] = 2 * u * (1 - u) * (1 + curve) + u * u;
    }
    for (int i = 0; i < n; ++i) {
        const float x = float(i) / float(n - 1);
        // Finds the first sampled step whose end x reaches x, or the last step when none does; a
        // step that does not rise in x gives its end's y.
        int k = 1;
        while (k < 10 && xs[k] < x)
            ++k;
        const float dx = xs[k] - xs[k - 1];
        const float t = dx > 0 ? ys[k - 1] + (ys[k] - ys[k - 1]) * (x - xs[k - 1]) / dx : ys[k];
        out[i] = Mix(a, b, t, 0.0);
    }
}
