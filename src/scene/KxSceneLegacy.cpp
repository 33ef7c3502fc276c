// Project records of versions 0 to 9: a flat list of text lines and shapes,
// converted into texts and shapes with their fill, stroke and drop shadow.
#include "graphics/Float3Archive.h"
#include "graphics/KeyHelpers.h"
#include "platform/core/CArchive.h"
#include "scene/FiFrame.h"
#include "scene/KxSceneHolder.h"
#include "scene/KxText.h"
#include "scene/LegacyObj.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

// Opacities are brought into 0..1, as the style blocks' records do.
float Opacity(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace

int KxSceneHolder::ReadLegacy(CArchive& ar, uint32_t version) {
    HlsColor colour;
    uint32_t count, ignored;
    ReadFloat3(ar, colour);
    ar >> count >> ignored;
    if (!std::isfinite(colour.h) || !std::isfinite(colour.s) || !std::isfinite(colour.l)) return 0;
    bkcolor = colour;
    if (version >= 2) {
        uint32_t f;
        int32_t w, h;
        ar >> f >> w >> h;
        // A size out of range keeps the canvas as it was, as older versions do;
        // the objects are what matters.
        if (w >= kMinSize && w <= kMaxSize && h >= kMinSize && h <= kMaxSize)
            fixed = f, width = w, height = h;
    }
    if (version >= 4) {
        uint32_t a, b;
        float c;
        ar >> a >> b >> c;
    }
    if (count > ar.BytesLeft() / LegacyObj::kMinBytes) return 0;
    for (uint32_t i = 0; i < count; ++i) {
        LegacyObj rec;
        if (!rec.Read(ar)) return 0;
        if (rec.type == KXT_BITMAP) continue;
        // An unknown code in a file is a bad file, not a program fault: no report.
        if (rec.type < KXT_GROUP || rec.type > KXT_BITMAP) return 0;
        CreateObj(this, rec.type, 1)->ImportLegacy(rec);
    }
    return 1;
}

void KxShape::ImportLegacy(const LegacyObj& rec) {
    const LegacyLine& l = rec.line;
    if (type == KXT_SHAPE) {
        const float a = l.rotated ? l.turn * 2 * kBlockPi : 0.0f;
        const Mat4 mirror = l.mirror == 1   ? MatRotateY(kBlockPi)
                            : l.mirror == 2 ? MatRotateX(kBlockPi)
                                            : MatIdentity();
        mat = mirror * MatScaleXY(l.width, l.height) * MatRotateZ(a) * MatTranslateXY(rec.x, rec.y);
        shape.CopyFrom(l.outline);
        name = l.text;
    }
    gradient.color = l.fill;
    if (!l.gradientOn) {
        gradient.fill = 0;
    } else {
        gradient.fill = 1;
        gradient.angle = static_cast<float>(l.gradientAngle) * kBlockPi / 180;
        gradient.gd.colors.clear();
        gradient.gd.opacs.clear();
        AddGradientStop(gradient.gd, 0, Opacity(l.gradientStartOpacity), l.gradientStart);
        AddGradientStop(gradient.gd, 1, Opacity(l.gradientEndOpacity), l.gradientEnd);
    }
    if (l.strokeOn) {
        stroke.enable = 1;
        stroke.color = l.strokeColor;
        stroke.size = l.strokeSize * 20;
        stroke.opacity = Opacity(l.strokeOpacity);
    }
    if (l.shadowOn) {
        outshad.enable = 1;
        outshad.color = l.shadowColor;
        outshad.size = static_cast<float>(l.shadowSize) * 0.5f;
        outshad.opacity = Opacity(l.shadowOpacity);
        outshad.angle = static_cast<float>(l.shadowAngle) * kBlockPi / 180;
        outshad.distance = static_cast<float>(l.shadowDistance);
    }
    KxObj::ClearCache();
}

void KxText::ImportLegacy(const LegacyObj& rec) {
    KxShape::ImportLegacy(rec);
    const LegacyLine& l = rec.line;
    text = l.text;
    font = l.font;
    spacing = l.height != 0 ? static_cast<float>(l.spacing) / l.height : 0.0f;
    // "(win)" and the character after it tag an installed font.
    if (KeyWordIs(std::string_view(font).substr(0, 5), "(win)")) font.erase(0, 6);
    mat = MatScaleXY(l.stretch * l.height, l.height) * MatTranslateXY(rec.x, rec.y);
}
