/*
 * Turns a table of FoRow entries into page controls: each entry's kind picks the control class,
 * and the control goes, with its width and key, into a fresh row of the page, which owns it from
 * then on.
 */
#include "app/forms/FcControls.h"
#include "app/forms/FoPages.h"

void AddRows(VuForm& page, const FoRow* rows, int count) {
    for (int n = 0; n < count; ++n) {
        const FoRow& r = rows[n];
        FcCtrl* c = nullptr;
        switch (r.kind) {
        case FoRow::Check: c = new FcCheckBox(r.label); break;
        case FoRow::Color: c = new FcColorSel(r.label, 0); break;
        case FoRow::Gradient: c = new FcColorSel(r.label, 1); break;
        case FoRow::Slider: c = new FcSlider(r.label, r.minv, r.maxv); break;
        case FoRow::List:
        case FoRow::Names: {
            auto* list = new FcComboBox(r.label);
            list->plist = r.list;
            list->strmode = r.kind == FoRow::Names;
            c = list;
            break;
        }
        case FoRow::Edit: c = new FcEditLine(r.label); break;
        case FoRow::Gloss: c = new FcGloss; break;
        }
        // The row is opened first because AddCtrl places the control at the current row's top and
        // height.
        page.NextRow(r.kind == FoRow::Gloss ? 4 : 1);
        page.AddCtrl(c, r.width, r.key);
    }
}
