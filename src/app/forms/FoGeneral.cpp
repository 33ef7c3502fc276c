/*
 * Builds the general style page: a composition list, opacity and shape-spread sliders, and a
 * one-line edit for the object ID, with no enable box and no change handling here.
 */
#include "app/forms/FoPages.h"

namespace {

const char* const kBlends[] = {"Overlay (Default)", "Knockout Mask", "Clipping Mask", "Intersection", "Addition",
                               nullptr};

} // namespace

void FoGeneral::BuildPage() {
    const FoRow rows[] = {
        {FoRow::List, "Composition:", "styles.general.blend", 0, 0, 0, kBlends},
        {FoRow::Slider, "Opacity, (%d%%)", "styles.general.opacity", 0, 100},
        {FoRow::Slider, "Shape Spread, (%d%%)", "styles.general.embolden", -100, 100},
        {FoRow::Edit, "Object ID:", "styles.general.objname"},
    };
    AddRows(*this, rows);
}
