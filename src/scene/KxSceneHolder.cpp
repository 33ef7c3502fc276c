/*
 * Adds the canvas settings to the root group: fixed size, width, height, units, dpi, background
 * and transparency. It supports deep copy, equality and the project record. The record is the
 * magic and version, the canvas, the bitmap table for the bitmaps the tree uses, then the group's
 * record. Reading validates the canvas and sends older versions to ReadLegacy.
 */
#include "scene/KxSceneHolder.h"

#include "graphics/Float3Archive.h"
#include "graphics/ReportError.h"
#include "platform/core/CArchive.h"
#include "scene/StBase.h"

#include <cmath>

void KxSceneHolder::CopyFrom(KxSceneHolder& src) {
    // The holder is cleared first, so its old objects do not stay beside the copied ones.
    Clear();
    src.KxGroup::CopyTo(this);
    fixed = src.fixed;
    width = src.width;
    height = src.height;
    units = src.units;
    dpi = src.dpi;
    bkcolor = src.bkcolor;
    transparent = src.transparent;
}

int KxSceneHolder::IsEqual(const KxObj* other) const {
    if (!KxGroup::IsEqual(other)) return 0;
    const auto* o = static_cast<const KxSceneHolder*>(other);
    // The background is compared component by component, exactly.
    return fixed == o->fixed && width == o->width && height == o->height && units == o->units && dpi == o->dpi &&
                   bkcolor.h == o->bkcolor.h && bkcolor.s == o->bkcolor.s && bkcolor.l == o->bkcolor.l &&
                   transparent == o->transparent
               ? 1
               : 0;
}

CRect KxSceneHolder::GetCanvasRect(float scale) const {
    // An unfixed canvas is the objects' extent. A fixed one is centred on the origin; example:
    // width 101 at scale 1 gives left -50 and right 51.
    if (!fixed) return GetRect(1);
    const auto w = static_cast<int32_t>(std::ceil(width * scale));
    const auto h = static_cast<int32_t>(std::ceil(height * scale));
    return {-(w / 2), -(h / 2), w - w / 2, h - h / 2};
}

int KxSceneHolder::ReadCanvas(CArchive& ar) {
    int32_t w, h;
    uint32_t f, u, d, t;
    HlsColor c;
    ar >> f >> w >> h >> u >> d;
    ReadFloat3(ar, c);
    ar >> t;
    // All values go into locals and are assigned only after every check, so a refused canvas
    // leaves the holder unchanged.
    if (w < kMinSize || w > kMaxSize || h < kMinSize || h > kMaxSize || d < 1) return 0;
    if (!std::isfinite(c.h) || !std::isfinite(c.s) || !std::isfinite(c.l)) return 0;
    fixed = f, width = w, height = h, units = u, dpi = d, bkcolor = c, transparent = t;
    return 1;
}

void KxSceneHolder::WriteCanvas(CArchive& ar) const {
    ar << fixed << width << height << units << dpi;
    WriteFloat3(ar, bkcolor);
    ar << transparent;
}

int KxSceneHolder::Write(CArchive& ar) {
    ar << kMagic << kVersion;
    WriteCanvas(ar);
    StrArray keys;
    // Only the bitmaps the tree refers to are written.
    CollectBitmaps(this, keys);
    if (!StBase::bitman.Write(ar, keys)) return 0;
    return KxGroup::Write(ar);
}

int KxSceneHolder::Read(CArchive& ar) {
    // Reading requires an empty holder.
    VERIFY_CALL_T("objs.size()==0", objs.empty());
    uint32_t magic, version;
    ar >> magic >> version;
    if (magic != kMagic || version > kVersion) return 0;
    // Older versions are read by ReadLegacy.
    if (version < kVersion) return ReadLegacy(ar, version);
    if (!ReadCanvas(ar)) return 0;
    if (!StBase::bitman.Read(ar)) return 0;
    return KxGroup::Read(ar);
}
