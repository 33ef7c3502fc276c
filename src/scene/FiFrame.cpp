/*
 * Shared helpers for block records and colours: reads that check the version, finiteness or range
 * of what they load, and packing of an HLS colour with an opacity.
 */
#include "scene/FiFrame.h"

#include "graphics/Float3Archive.h"
#include "graphics/Truncate.h"
#include "platform/core/CArchive.h"

#include <algorithm>
#include <cmath>

uint32_t HlsToArgb(const HlsColor& colour, float opacity) {
    // The opacity becomes an alpha that is truncated and held to 0..255; for example, 0.5 gives
    // 127 and 1.2 gives 255.
    const uint32_t alpha = std::clamp<int32_t>(TruncateTo<int32_t>(opacity * 255), 0, 255);
    return (alpha << 24) | PackRgb(HlsToRgb(colour));
}

int HlsDiffers(const HlsColor& a, const HlsColor& b) {
    return a.h != b.h || a.s != b.s || a.l != b.l;
}

bool ReadBlockVersion(CArchive& ar, uint32_t max, uint32_t& version) {
    ar >> version;
    // The version read stays in version even when it is above max and false is returned.
    return version <= max;
}

bool ReadFinite(CArchive& ar, float& v) {
    ar >> v;
    return std::isfinite(v);
}

bool ReadClamped(CArchive& ar, float& v, float lo, float hi) {
    if (!ReadFinite(ar, v)) return false;
    v = std::clamp(v, lo, hi);
    return true;
}

bool ReadColour(CArchive& ar, HlsColor& c) {
    // All three components are read before any of them is checked.
    ReadFloat3(ar, c);
    return std::isfinite(c.h) && std::isfinite(c.s) && std::isfinite(c.l);
}
