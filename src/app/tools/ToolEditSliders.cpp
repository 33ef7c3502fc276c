#include "app/tools/ToolEdit.h"

#include "controls/ControlMessages.h"
#include "controls/SMenu.h"
#include "graphics/ReportError.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

std::string Caption(const char* format, int value) {
    char s[64];
    std::snprintf(s, sizeof s, format, value);
    return s;
}

// The scale of slider position p: 0, 50, 100, 150, 200 give 0.01, 0.5, 1, 2, 10.
float ScaleFactor(int p) {
    if (p >= 100) return (std::exp(static_cast<float>(p - 100) * std::log(64.0f) / 100) + 6) / 7;
    return 97 / (std::exp(static_cast<float>(100 - p) * std::log(9604.0f) / 100) + 96);
}

// The captions of the sliders by item id: Scale's 2 and 3, Rotate's 1 to 3.
constexpr const char* kScaleCaptions[] = {nullptr, nullptr, "Width %d%%", "Height %d%%"};
constexpr const char* kRotateCaptions[] = {nullptr, "Rotate %d", "Flip (Horizontal) %d", "Flip (Vertical) %d"};
constexpr const char* kColorsCaptions[] = {nullptr, "Hue: %d", "Saturation: %d", "Lightness: %d"};

} // namespace

int ToolEdit::FollowScene() {
    KxScene* scene = StBase::gscene;
    if (menu && menu->open && nmenu == 5) {
        // The font list ticks the font it reads from the scene as it paints.
        if (MenuButton* fonts = menu->GetItem(2)) fonts->RedrawNow();
        return 1;
    }
    if (!menu || !menu->open || nmenu < 0 || nmenu > 2 || !scene) return 1;
    if (scene->revision == (nmenu == 2 ? clrsrev : baserev)) return 1;
    // The colours are taken again at the next drag.
    if (nmenu == 2)
        hshift = sshift = lshift = 0;
    else
        StartTransform();
    const char* const* captions = nmenu == 0 ? kScaleCaptions : nmenu == 1 ? kRotateCaptions : kColorsCaptions;
    for (int id = 1; id <= 3; ++id) {
        if (!captions[id]) continue;
        menu->SetSPos(id, 100);
        menu->SetText(id, Caption(captions[id], nmenu == 0 ? 100 : 0));
    }
    return 1;
}

int ToolEdit::Scale(int id, int p) {
    if (id != 2 && id != 3) return 1;
    KxScene* scene = StBase::gscene;
    if (!menu || !scene) return 1;
    FollowScene();
    if (keepprop) {
        VERIFY_CALL_T("menu->SetSPos(2,p2)", menu->SetSPos(2, p));
        VERIFY_CALL_T("menu->SetSPos(3,p2)", menu->SetSPos(3, p));
    }
    const int percent = static_cast<int>(ScaleFactor(p) * 100 + 0.5f);
    if (id == 2 || keepprop) {
        VERIFY_CALL_T("menu->SetText(2,s3)", menu->SetText(2, Caption(kScaleCaptions[2], percent)));
        scalex = static_cast<float>(percent) / 100;
    }
    if (id == 3 || keepprop) {
        VERIFY_CALL_T("menu->SetText(3,s3)", menu->SetText(3, Caption(kScaleCaptions[3], percent)));
        scaley = static_cast<float>(percent) / 100;
    }
    scene->ScaleSel(centre, scalex, scaley);
    ToMain(WM_SCENE_CHANGED, 0);
    return 1;
}

int ToolEdit::Rotate(int id, int p) {
    KxScene* scene = StBase::gscene;
    if (!menu || !scene) return 1;
    FollowScene();
    const int a = (p - 100) * 180 / 100;
    const float rad = static_cast<float>(a) * kPi / 180;
    switch (id) {
    case 1:
        VERIFY_CALL_T("menu->SetText(1,r3)", menu->SetText(1, Caption(kRotateCaptions[1], a)));
        rotation = rad;
        break;
    case 2:
        VERIFY_CALL_T("menu->SetText(2,r3)", menu->SetText(2, Caption(kRotateCaptions[2], a)));
        flipx = rad;
        break;
    case 3:
        VERIFY_CALL_T("menu->SetText(3,r3)", menu->SetText(3, Caption(kRotateCaptions[3], a)));
        flipy = rad;
        break;
    default: return 1;
    }
    scene->TransformSel(centre, flipx, flipy, rotation, 0, 0);
    ToMain(WM_SCENE_CHANGED, 0);
    return 1;
}

int ToolEdit::Colors(int id, int p) {
    KxScene* scene = StBase::gscene;
    if (!menu || !scene) return 1;
    if (id < 1 || id > 3) return 1;
    const int d = p - 100;
    VERIFY_CALL_T("menu->SetText(id,c3)", menu->SetText(id, Caption(kColorsCaptions[id], d)));
    (id == 1 ? hshift : id == 2 ? sshift : lshift) = static_cast<float>(d) * (id == 1 ? 1.195f : 2.4f);
    // After the selection or the document changed under the menu the held
    // pointers are left alone (an object made again may sit at the same
    // address): the shift starts again from the selection's colours as they
    // are now, as a new undo step.
    ColorList now;
    scene->CollectColors(now, 1);
    if (scene->revision != clrsrev || now != clrs) {
        clrs = now;
        clrs0.clear();
        for (const HlsColor* c : clrs) clrs0.push_back(*c);
        clrsrev = scene->revision;
        clrsundo = 0;
    }
    const size_t nc = clrs.size();
    if (!VERIFY_CALL_T("clrs0.size()==nc", clrs0.size() == nc)) return 1;
    std::vector<HlsColor> shifted(nc);
    bool changes = false;
    for (size_t i = 0; i < nc; ++i) {
        HlsColor& c = shifted[i] = clrs0[i];
        c.h += hshift;
        if (c.h > 239) c.h -= 239;
        if (c.h < 0) c.h += 239;
        c.s = std::clamp(c.s + sshift, 0.0f, 240.0f);
        c.l = std::clamp(c.l + lshift, 0.0f, 240.0f);
        changes = changes || !(c == *clrs[i]);
    }
    // A step is taken only for a shift that changes a colour.
    if (!changes) return 1;
    if (!clrsundo) {
        scene->PushUndo();
        clrsrev = scene->revision;
        clrsundo = 1;
    }
    for (size_t i = 0; i < nc; ++i)
        *clrs[i] = shifted[i];
    scene->ClearCacheIfSel();
    ToMain(WM_SCENE_CHANGED, 0);
    return 1;
}
