/*
 * Builds the fill style page and enables only the rows that apply to the chosen fill type.
 */
#include "app/forms/FoPages.h"
#include "graphics/KeyHelpers.h"

namespace {

const char* const kFills[] = {"Solid Color", "Linear Gradient", "Radial Gradient", nullptr};

} // namespace

void FoGradient::BuildPage() {
    const FoRow rows[] = {
        {FoRow::List, "Fill Type:", "styles.gradient.fill", 0, 0, 0, kFills},
        {FoRow::Color, "Solid Color:", "styles.gradient.color", 0, 0, 80},
        {FoRow::Slider, "Opacity, (%d%%)", "styles.gradient.opacity", 0, 100},
        {FoRow::Slider, "Angle, (%d')", "styles.gradient.angle", 0, 360},
        {FoRow::Gradient, "Gradient:", "styles.gradient.gd"},
        {FoRow::Slider, "Scale, (%d%%)", "styles.gradient.scale", 50, 150},
        {FoRow::Slider, "Origin (H), (%d%%)", "styles.gradient.horg", -100, 100},
        {FoRow::Slider, "Origin (V), (%d%%)", "styles.gradient.vorg", -100, 100},
    };
    AddRows(*this, rows);
}

void FoGradient::OnChange(const std::string& name, PropValue value, int) {
    if (!KeyWordIs(name, "fill")) return;
    // Fill 0 (solid) enables only the colour; fill 1 (linear) enables angle, gradient, scale and
    // origins; fill 2 (radial) enables the same rows without angle.
    EnableCtrls("scale,horg,vorg,gd", value > 0);
    EnableCtrls("angle", value == 1);
    EnableCtrls("color", value == 0);
}
