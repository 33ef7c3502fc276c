/*
 * Converts colours between the stored hue, saturation and lightness scale of 0..240 and red, green
 * and blue floats, and packs channels on 0..1 into 32-bit words. HlsToRgb derives two intermediate
 * values from saturation and lightness, and HueToComponent picks each channel from them by hue in
 * degrees; the packers place each channel as a ChannelByte.
 */
#include "graphics/HlsColor.h"

#include <algorithm>
#include <cmath>

namespace {

float Clamp(float v, float lo, float hi) {
    return v > hi ? hi : (v < lo ? lo : v);
}

} // namespace

float ChannelTo255(float v) {
    // For example, a channel scaled to 254.9995 counts as 255, where truncation in ChannelByte
    // would give 254.
    const float x = v * 255, whole = std::round(x);
    return std::fabs(x - whole) < 0.001f ? whole : x;
}

uint32_t ChannelByte(float v) {
    if (v > 1) return 255;
    if (!(v >= 0)) return 0; // NaN too
    return static_cast<uint32_t>(ChannelTo255(v));
}

float HueToComponent(float m1, float m2, float hue) {
    // One wrap is enough: HlsToRgb passes hues from -120 to 480.
    if (hue > 360)
        hue -= 360;
    else if (hue < 0)
        hue += 360;
    // The channel rises from m1 to m2 over 0..60, holds m2 to 180, falls back over 180..240 and
    // stays m1 from 240.
    if (hue < 60) return m1 + (m2 - m1) * hue / 60;
    if (hue < 180) return m2;
    if (hue >= 240) return m1;
    return m1 + (m2 - m1) * (240 - hue) / 60;
}

RgbColor HlsToRgb(const HlsColor& hls) {
    float h = hls.h >= 240 ? 240 : (hls.h < 0 ? 0 : hls.h);
    float s = Clamp(hls.s, 0, 240), l = Clamp(hls.l, 0, 240);
    float ss = s / 240, ll = l / 240;
    // Zero saturation gives grey at the lightness.
    if (std::fabs(ss) <= 0.0001f) return {ll, ll, ll};
    // Example: l 120 and s 240 give m2 1 and m1 0, so hue 0 yields red (1, 0, 0).
    float m2 = l > 120 ? ll + ss - ll * ss : ll * ss + ll;
    float m1 = 2 * ll - m2;
    float H = h * 360 / 240;
    return {HueToComponent(m1, m2, H + 120), HueToComponent(m1, m2, H), HueToComponent(m1, m2, H - 120)};
}

HlsColor RgbToHls(RgbColor& rgb) {
    rgb.r = Clamp(rgb.r, 0, 255);
    rgb.g = Clamp(rgb.g, 0, 255);
    rgb.b = Clamp(rgb.b, 0, 255);
    float r = rgb.r, g = rgb.g, b = rgb.b;
    float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    float sum = mx + mn, d = mx - mn;
    HlsColor out;
    out.l = sum * 240 / 510;
    // Channels within 0.1 of each other count as grey, given hue 160 and no saturation.
    if (std::fabs(d) < 0.1f) {
        out.h = 160;
        out.s = 0;
        return out;
    }
    out.s = sum <= 255 ? d / sum * 240 : d / (510 - sum) * 240;
    float hue;
    // The largest channel picks the sextant base: red 0, green 80, blue 160, in steps of 40.
    if (mx == r)
        hue = (g - b) / d * 40;
    else if (mx == g)
        hue = ((b - r) / d + 2) * 40;
    else
        hue = ((r - g) / d + 4) * 40;
    // Red on top with blue above green gives a negative hue, wrapped into 0..240.
    if (hue < 0) hue += 240;
    out.h = hue;
    return out;
}

uint32_t PackRgb(const RgbColor& rgb) {
    return (ChannelByte(rgb.r) << 16) | (ChannelByte(rgb.g) << 8) | ChannelByte(rgb.b);
}

uint32_t PackColorRef(const RgbColor& rgb) {
    return (ChannelByte(rgb.b) << 16) | (ChannelByte(rgb.g) << 8) | ChannelByte(rgb.r);
}
