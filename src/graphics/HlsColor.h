#pragma once

#include <cstdint>

// Stored colour: hue 0..239 (40 units a sextant: 0 red, 40 yellow, 80 green,
// 120 cyan, 160 blue, 200 magenta), saturation 0..240, lightness 0..240
// (120 the pure colour, 240 white). Archives keep the three floats in this order.
struct HlsColor {
    float h = 0, s = 0, l = 0;
    bool operator==(const HlsColor&) const = default;
};

// Red, green and blue as floats: 0..1 from HlsToRgb and for the packers,
// 0..255 for RgbToHls.
struct RgbColor {
    float r = 0, g = 0, b = 0;
    bool operator==(const RgbColor&) const = default;
};

// Hue from 240 up is 240, which is red as 0 is.
RgbColor HlsToRgb(const HlsColor& hls);

// One channel from the two intermediate values and a hue in degrees.
float HueToComponent(float m1, float m2, float hue);

// Clamps the caller's three channels to 0..255 in place, then converts.
// Whole-number channels come back from HlsToRgb as the same bytes.
HlsColor RgbToHls(RgbColor& rgb);

// A channel on 0..1 as 0..255: the channel times 255, taken as the whole
// number it lies within a thousandth of. Converted through HLS a byte comes
// back a hair off, mostly below, which must not cost it a step.
float ChannelTo255(float v);
// A channel on 0..1 as a byte: above 1 gives 255, below 0 gives 0, else
// ChannelTo255 truncated.
uint32_t ChannelByte(float v);

// 0x00RRGGBB and 0x00BBGGRR from channels on 0..1, each a ChannelByte.
uint32_t PackRgb(const RgbColor& rgb);
uint32_t PackColorRef(const RgbColor& rgb);

// 0x00RRGGBB from integer channels 0..255, alpha byte 0.
constexpr uint32_t RGB_MAKE(uint32_t r, uint32_t g, uint32_t b) {
    return (r << 16) | (g << 8) | b;
}
