/*
 * Lays out the stroke page from one row table and keeps its rows enabled to match the enable box
 * and the chosen fill type.
 */
#include "app/forms/FoPages.h"
#include "graphics/KeyHelpers.h"

namespace {

const char* const kStyles[] = {"Center", "Outside", "Inside", nullptr};
const char* const kFills[] = {"Solid Color", "Linear Gradient", "Radial Gradient", nullptr};

} // namespace

void FoStroke::BuildPage() {
    const FoRow rows[] = {
        {FoRow::Check, "Enable Stroke", "styles.stroke.enable"},
        {FoRow::List, "Style:", "styles.stroke.style", 0, 0, 80, kStyles},
        {FoRow::Slider, "Opacity, (%d%%)", "styles.stroke.opacity", 0, 100},
        {FoRow::Slider, "Size, (%d%%)", "styles.stroke.size", 1, 100},
        {FoRow::List, "Fill Type:", "styles.stroke.fill", 0, 0, 0, kFills},
        {FoRow::Color, "Solid Color:", "styles.stroke.color", 0, 0, 80},
        {FoRow::Gradient, "Gradient:", "styles.stroke.gd"},
        {FoRow::Slider, "Gradient Angle, (%d')", "styles.stroke.gangle", 0, 360},
        {FoRow::Slider, "Gradient Scale, (%d%%)", "styles.stroke.gscale", 50, 150},
    };
    AddRows(*this, rows);
}

void FoStroke::OnChange(const std::string& name, PropValue, int) {
    // Only the enable box and the fill list decide which rows are live. LoadValues sends every row
    // here, so the state also follows loaded values.
    if (!KeyWordIs(name, "enable") && !KeyWordIs(name, "fill")) return;
    const bool e = GetCtrlValue("enable") != 0;
    const PropValue f = GetCtrlValue("fill");
    EnableCtrls("style,opacity,size,fill", e);
    // Fill indexes follow kFills. With fill 2, a radial gradient, the color and angle rows go grey
    // while the gradient and scale rows stay live.
    EnableCtrls("color", e && f == 0);
    EnableCtrls("gangle", e && f == 1);
    EnableCtrls("gd,gscale", e && f != 0);
}
