#pragma once

// The reference scene of the render benchmarks, laid out for a 1600 x 900
// canvas: 5 x 4 rounded squares on a 310 x 220 grid, each with a linear
// gradient fill at its own angle, gloss and a reflection; with allStyles
// also emboss, drop and inner shadow, outer and inner glow and a stroke at
// their default sizes; with texts two styled lines of text along the bottom
// (they need a font in the font library). scale enlarges the whole layout
// (2.5: a 4000 x 2250 picture).

#include "graphics/CuShape.h"
#include "graphics/Mat4.h"
#include "scene/KxGroup.h"
#include "scene/KxShape.h"
#include "scene/KxText.h"

struct ReferenceScene {
    float size = 200;       // the squares' size in pixels
    bool allStyles = true;  // all nine styles, else fill, gloss and reflection
    bool texts = false;     // the two lines of text
    float dx = 0, dy = 0;   // moves the whole scene (a canvas centred on 0,0)
    float scale = 1;        // of the positions and sizes
};

inline void StyleReferenceObject(KxShape& s, int index, bool allStyles) {
    s.gradient.fill = 1;
    s.gradient.angle = 0.3f * static_cast<float>(index);
    s.glitter.enable = 1;
    s.reflect.enable = 1;
    s.reflect.size = 0.3f;
    if (!allStyles) return;
    s.emboss.enable = 1;
    s.outshad.enable = 1;
    s.inshad.enable = 1;
    s.outglow.enable = 1;
    s.inglow.enable = 1;
    s.stroke.enable = 1;
}

inline void BuildReferenceScene(KxGroup& scene, const ReferenceScene& how) {
    CuShape rr;
    rr.BuildRoundRect(100, 30);
    for (int i = 0; i < 20; ++i) {
        auto* s = static_cast<KxShape*>(KxGroup::CreateObj(&scene, KXT_SHAPE, 1));
        s->SetOutline(rr);
        const float x = (170.0f + 310.0f * static_cast<float>(i % 5)) * how.scale + how.dx;
        const float y = (130.0f + 220.0f * static_cast<float>(i / 5)) * how.scale + how.dy;
        s->mat = MatScale(how.size * how.scale) * MatRotateZ(0.05f * static_cast<float>(i)) * MatTranslateXY(x, y);
        StyleReferenceObject(*s, i, how.allStyles);
    }
    if (!how.texts) return;
    for (int i = 0; i < 2; ++i) {
        auto* t = static_cast<KxText*>(KxGroup::CreateObj(&scene, KXT_TEXT, 1));
        t->text = i ? "Vumo" : "Logo Design";
        t->mat = MatScale(90 * how.scale) * MatTranslateXY((500.0f + 600.0f * static_cast<float>(i)) * how.scale + how.dx,
                                                      800.0f * how.scale + how.dy);
        StyleReferenceObject(*t, 20 + i, how.allStyles);
    }
}
