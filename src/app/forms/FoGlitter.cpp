/*
 * Builds the gloss style page and keeps its rows in step. A presets list, which edits no scene
 * property, writes a stored shape, opacity, angle and gradient values into the scene and reloads
 * the page; a later user edit of those rows sets the list back to Custom. Opacity and gradient
 * changes are also copied into the shape editor so its drawing matches.
 */
#include "app/forms/FcControls.h"
#include "app/forms/FoPages.h"
#include "graphics/KeyHelpers.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"

namespace {

const char* const kPresetNames[] = {"Custom", "Line 1", "Line 2", "Arc 1", "Arc 2",
                                    "Wave 1", "Wave 2", "Zigzag", nullptr};

struct Preset {
    float points[4][2];
    int32_t opacity, rotate, grad, grada;
};

// By list position, from 1.
const Preset kPresets[] = {
    {{{-1000, 0}, {-333, 0}, {333, 0}, {1000, 0}}, 75, 0, 100, 0},
    {{{-1000, 0}, {-333, 0}, {333, 0}, {1000, 0}}, 50, 180, 100, 0},
    {{{-1000, 0}, {-500, 500}, {500, 500}, {1000, 0}}, 50, 0, 100, 0},
    {{{-1000, 0}, {-500, 500}, {500, 500}, {1000, 0}}, 50, -180, 75, 0},
    {{{-1000, 0}, {-500, -500}, {500, 500}, {1000, 0}}, 100, 0, 100, 0},
    {{{-1000, 0}, {-500, 200}, {500, -200}, {1000, 0}}, 75, 180, 75, 0},
    {{{-1000, 0}, {250, 1000}, {-250, -1000}, {1000, 0}}, 75, 0, 75, 0},
};

} // namespace

void FoGlitter::BuildPage() {
    const FoRow rows[] = {
        {FoRow::Check, "Enable Gloss", "styles.glitter.enable"},
        {FoRow::Slider, "Opacity, (%d%%)", "styles.glitter.opacity", 0, 100},
        {FoRow::List, "Shape Presets:", "presets", 0, 0, 0, kPresetNames},
        {FoRow::Slider, "Angle, (%d')", "styles.glitter.rotate", -180, 180},
        {FoRow::Gloss, nullptr, "styles.glitter.shape"},
        {FoRow::Slider, "Gradient, (%d%%)", "styles.glitter.grad", 0, 100},
        {FoRow::Slider, "Gradient Angle, (%d')", "styles.glitter.grada", 0, 360},
    };
    // The first three rows are made, the presets list is set to Custom, and only then are the
    // other four rows added.
    AddRows(*this, rows, 3);
    if (FcCtrl* presets = FindCtrl("presets")) presets->SetValue(0);
    AddRows(*this, rows + 3, 4);
}

void FoGlitter::OnChange(const std::string& name, PropValue value, int user) {
    auto* editor = dynamic_cast<FcGloss*>(FindCtrl("shape"));
    FcCtrl* presets = FindCtrl("presets");
    const auto toCustom = [&] {
        // Changes not made by the user leave the list as it is.
        if (user && presets) presets->SetValue(0);
    };
    if (KeyWordIs(name, "enable")) {
        EnableCtrls("opacity,presets,rotate,shape,grad,grada", value != 0);
    } else if (KeyWordIs(name, "grada") || KeyWordIs(name, "grad") || KeyWordIs(name, "opacity")) {
        const auto v = static_cast<int32_t>(GetCtrlValue(name));
        if (editor) {
            // One reference selects the editor field matching the key, so one assignment serves
            // all three keys.
            int32_t& field = KeyWordIs(name, "grada") ? editor->gbtn.grada
                             : KeyWordIs(name, "grad") ? editor->gbtn.grad
                                                       : editor->gbtn.opacity;
            field = v;
            editor->gbtn.RedrawNow();
        }
        toCustom();
    } else if (KeyWordIs(name, "shape")) {
        toCustom();
    } else if (KeyWordIs(name, "presets") && value >= 1 && value <= 7) {
        const Preset& p = kPresets[value - 1];
        float shape[12];
        // The editor's shape is four points of three floats each; each preset point gets a third
        // coordinate of 0, so shape holds x0, y0, 0, x1, y1, 0 and so on.
        for (int i = 0; i < 4; ++i) {
            shape[3 * i] = p.points[i][0];
            shape[3 * i + 1] = p.points[i][1];
            shape[3 * i + 2] = 0;
        }
        KxScene* scene = StBase::gscene;
        scene->SetProp("styles.glitter.shape", PropFromPtr(shape));
        scene->SetProp("styles.glitter.opacity", p.opacity);
        scene->SetProp("styles.glitter.rotate", p.rotate);
        scene->SetProp("styles.glitter.grad", p.grad);
        scene->SetProp("styles.glitter.grada", p.grada);
        // The page reloads its rows from the scene so the preset's values show, then the main
        // window is told of the change.
        LoadValues();
        NotifyMainWnd();
    }
}
