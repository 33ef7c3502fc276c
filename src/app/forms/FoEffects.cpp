/*
 * Builds the style pages for outer shadow, outer glow, inner shadow, inner glow, emboss and
 * reflection from row tables, each headed by an enable check box. Each page lists in dependents
 * the page-local keys of the rows after its check box, and the shared OnChange enables or disables
 * those rows when the enable value changes. A row gives its kind, caption and dotted property key,
 * then a slider's minimum and maximum, and on colour and list rows a sixth number and, for lists,
 * an item table.
 */
#include "app/forms/FoPages.h"
#include "graphics/KeyHelpers.h"

namespace {

// Item tables end at a null entry, where the list row's filling loop stops.
const char* const kGlowStyles[] = {"Edge", "Center", nullptr};
const char* const kContours[] = {"Linear", "Exponent", "Logarithm", "U-shape",
                                 "W-shape", "Sine",     "Stairs",    "Gaussian", nullptr};

} // namespace

void FoEffect::OnChange(const std::string& name, PropValue value, int) {
    // Only the enable key is handled here: 0 disables every dependent row, any other value enables
    // them all.
    if (KeyWordIs(name, "enable")) EnableCtrls(dependents, value != 0);
}

void FoOutShad::BuildPage() {
    dependents = "color,opacity,size,spread,distance,angle";
    const FoRow rows[] = {
        {FoRow::Check, "Enable Shadow", "styles.outshad.enable"},
        {FoRow::Color, "Color:", "styles.outshad.color", 0, 0, 60},
        {FoRow::Slider, "Opacity, (%d%%)", "styles.outshad.opacity", 0, 100},
        {FoRow::Slider, "Size, (%d%%)", "styles.outshad.size", 0, 100},
        {FoRow::Slider, "Spread, (%d%%)", "styles.outshad.spread", 0, 100},
        {FoRow::Slider, "Distance, (%d%%)", "styles.outshad.distance", 0, 100},
        {FoRow::Slider, "Angle, (%d')", "styles.outshad.angle", 0, 360},
    };
    AddRows(*this, rows);
}

void FoOutGlow::BuildPage() {
    dependents = "color,opacity,size,spread";
    const FoRow rows[] = {
        {FoRow::Check, "Enable Glow", "styles.outglow.enable"},
        {FoRow::Color, "Color:", "styles.outglow.color", 0, 0, 60},
        {FoRow::Slider, "Opacity, (%d%%)", "styles.outglow.opacity", 0, 100},
        {FoRow::Slider, "Size, (%d%%)", "styles.outglow.size", 0, 100},
        {FoRow::Slider, "Spread, (%d%%)", "styles.outglow.spread", 0, 100},
    };
    AddRows(*this, rows);
}

void FoInShad::BuildPage() {
    dependents = "opacity,size,choke,color,distance,angle";
    const FoRow rows[] = {
        {FoRow::Check, "Enable Inner Shadow", "styles.inshad.enable"},
        {FoRow::Slider, "Opacity, (%d%%)", "styles.inshad.opacity", 0, 100},
        {FoRow::Slider, "Size, (%d%%)", "styles.inshad.size", 0, 100},
        {FoRow::Slider, "Choke, (%d%%)", "styles.inshad.choke", 0, 100},
        {FoRow::Color, "Color:", "styles.inshad.color", 0, 0, 60},
        {FoRow::Slider, "Distance, (%d%%)", "styles.inshad.distance", 0, 100},
        {FoRow::Slider, "Angle, (%d')", "styles.inshad.angle", 0, 360},
    };
    AddRows(*this, rows);
}

void FoInGlow::BuildPage() {
    dependents = "color,opacity,size,choke,style";
    const FoRow rows[] = {
        {FoRow::Check, "Enable Inner Glow", "styles.inglow.enable"},
        {FoRow::Slider, "Opacity, (%d%%)", "styles.inglow.opacity", 0, 100},
        {FoRow::Slider, "Size, (%d%%)", "styles.inglow.size", 0, 100},
        {FoRow::Slider, "Choke, (%d%%)", "styles.inglow.choke", 0, 100},
        {FoRow::List, "Style:", "styles.inglow.style", 0, 0, 70, kGlowStyles},
        {FoRow::Color, "Color:", "styles.inglow.color", 0, 0, 70},
    };
    AddRows(*this, rows);
}

void FoEmboss::BuildPage() {
    dependents = "depth,size,soften,angle,contour";
    const FoRow rows[] = {
        {FoRow::Check, "Enable Emboss", "styles.emboss.enable"},
        {FoRow::Slider, "Depth, (%d%%)", "styles.emboss.depth", 0, 150},
        {FoRow::Slider, "Size, (%d)", "styles.emboss.size", 1, 10},
        {FoRow::Slider, "Soften, (%d)", "styles.emboss.soften", 1, 10},
        {FoRow::Slider, "Angle, (%d')", "styles.emboss.angle", 0, 360},
        {FoRow::List, "Contour:", "styles.emboss.contour", 0, 0, 100, kContours},
    };
    AddRows(*this, rows);
    // Of these pages only emboss sets its rows' enabled state right after building, from the
    // enable box's current value.
    EnableCtrls(dependents, GetCtrlValue("enable") != 0);
}

void FoReflect::BuildPage() {
    dependents = "opacity,pos,size";
    const FoRow rows[] = {
        {FoRow::Check, "Enable Reflections", "styles.reflect.enable"},
        {FoRow::Slider, "Opacity, (%d%%)", "styles.reflect.opacity", 0, 100},
        {FoRow::Slider, "Distance, (%d%%)", "styles.reflect.pos", -100, 100},
        {FoRow::Slider, "Size, (%d%%)", "styles.reflect.size", 0, 100},
    };
    AddRows(*this, rows);
}
