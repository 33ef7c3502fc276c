/*
 * Reads the records of the legacy project format into LegacyLine and LegacyObj. Record versions
 * differ in whether sizes and positions are stored as floats or integers and in how the font name
 * is stored. A record is refused when its version is too new or when a float the conversion uses,
 * alone or as the product it computes, is not a finite number.
 */
#include "scene/LegacyObj.h"

#include "graphics/Float3Archive.h"
#include "platform/core/CArchive.h"
#include "scene/FiFrame.h"

#include <cmath>

namespace {

bool Finite(const HlsColor& c) {
    return std::isfinite(c.h) && std::isfinite(c.s) && std::isfinite(c.l);
}

// Two 32-bit values as floats: stored as floats, or as signed integers.
void ReadPair(CArchive& ar, bool asFloats, float& a, float& b) {
    if (asFloats) {
        ar >> a >> b;
        return;
    }
    int32_t i, j;
    ar >> i >> j;
    a = static_cast<float>(i);
    b = static_cast<float>(j);
}

// A count and that many bytes, byte i holding the character plus i.
bool ReadShiftedString(CArchive& ar, std::string& s) {
    uint32_t count;
    ar >> count;
    // The count is checked against the bytes left before any memory is reserved, so a huge count
    // cannot allocate.
    if (count > ar.BytesLeft()) return false;
    s.resize(count);
    if (count) ar.Read(s.data(), count);
    for (uint32_t i = 0; i < count; ++i)
        s[i] = static_cast<char>((static_cast<uint8_t>(s[i]) - i) & 0xFF);
    return true;
}

} // namespace

int LegacyLine::Read(CArchive& ar) {
    uint32_t version, word;
    float reservedFloat;
    ar >> version;
    if (version > 3) return 0;
    ar >> kind >> text >> stretch;
    ReadPair(ar, version == 3, height, width);
    // reservedFloat and word are read only to step over them; for version 2 and above a second
    // word follows the font and is dropped too.
    ar >> spacing >> turn >> reservedFloat >> mirror >> word >> rotated;
    ReadFloat3(ar, fill);
    ar >> strokeOn >> shadowOn >> shadowSize >> strokeOpacity >> strokeSize;
    ReadFloat3(ar, strokeColor);
    ar >> shadowAngle >> shadowDistance >> shadowOpacity;
    ReadFloat3(ar, shadowColor);
    ar >> gradientOn >> gradientAngle;
    ReadFloat3(ar, gradientStart);
    ReadFloat3(ar, gradientEnd);
    ar >> gradientStartOpacity >> gradientEndOpacity;
    if (version == 0) {
        if (!ReadShiftedString(ar, font)) return 0;
    } else {
        ar >> font;
    }
    if (version >= 2) ar >> word;

    // What the conversion makes of the floats must be numbers as well.
    for (float v :
         {stretch, height, width, turn, strokeOpacity, strokeSize, shadowOpacity, gradientStartOpacity,
          gradientEndOpacity, stretch * height, strokeSize * 20, turn * 2 * kBlockPi})
        if (!std::isfinite(v)) return 0;
    // The spacing ratio is only computed for a non-zero height.
    if (height != 0 && !std::isfinite(static_cast<float>(spacing) / height)) return 0;
    for (const HlsColor* c : {&fill, &strokeColor, &shadowColor, &gradientStart, &gradientEnd})
        if (!Finite(*c)) return 0;

    // Only records of the outline kind carry an outline; others end after the fields.
    if (kind == kOutlineKind) return outline.Read(ar);
    return 1;
}

int LegacyObj::Read(CArchive& ar) {
    uint32_t version;
    ar >> version;
    if (version > 1) return 0;
    if (!line.Read(ar)) return 0;
    ar >> name;
    // Record version 1 stores the position as floats, version 0 as integers.
    ReadPair(ar, version == 1, x, y);
    ReadPair(ar, version == 1, reserved[0], reserved[1]);
    ar >> type;
    return std::isfinite(x) && std::isfinite(y) ? 1 : 0;
}
