#pragma once

#include "graphics/HlsColor.h"
#include "graphics/Mat4.h"

class CArchive;

// Three floats in order, each a 32-bit IEEE float in the archive: colours
// (hue, saturation, lightness) and the vectors of style blocks and scene records.
void WriteFloat3(CArchive& ar, const float v[3]);
void ReadFloat3(CArchive& ar, float v[3]);

void WriteFloat3(CArchive& ar, const HlsColor& c);
void ReadFloat3(CArchive& ar, HlsColor& c);
void WriteFloat3(CArchive& ar, const Vec3& v);
void ReadFloat3(CArchive& ar, Vec3& v);
