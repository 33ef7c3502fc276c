/*
 * Moves three floats through a CArchive in one fixed order for each type, so each Read overload
 * has to mirror its Write exactly.
 */
#include "graphics/Float3Archive.h"

#include "platform/core/CArchive.h"

void WriteFloat3(CArchive& ar, const float v[3]) {
    ar << v[0] << v[1] << v[2];
}

void ReadFloat3(CArchive& ar, float v[3]) {
    ar >> v[0] >> v[1] >> v[2];
}

// Hue, saturation, lightness: GradDef stores its stop colours in this same order.
void WriteFloat3(CArchive& ar, const HlsColor& c) {
    ar << c.h << c.s << c.l;
}

void ReadFloat3(CArchive& ar, HlsColor& c) {
    ar >> c.h >> c.s >> c.l;
}

void WriteFloat3(CArchive& ar, const Vec3& v) {
    ar << v.x << v.y << v.z;
}

void ReadFloat3(CArchive& ar, Vec3& v) {
    ar >> v.x >> v.y >> v.z;
}
