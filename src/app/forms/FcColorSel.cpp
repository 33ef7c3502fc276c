/*
 * A form row with a label and a swatch button that edits either a solid colour or a gradient,
 * fixed by the button's gradient flag. The value travels as a pointer to the button's own colour
 * or gradient data, and the button's WM_VALUE_CHANGED is reported to the page.
 */
#include "app/forms/FcControls.h"
#include "app/forms/VuForm.h"
#include "controls/ControlMessages.h"
#include "graphics/ReportError.h"

int FcColorSel::Create(VuForm* page, CFont* font, CRect row, int szx, int32_t* cid) {
    form = page;
    VERIFY_CALL_T("AddLabel(label,font,r1,cid)", AddLabel(label, font, cid, row));
    rects[0] = row;
    wnds[0] = &cbtn;
    id = static_cast<UINT>((*cid)++);
    VERIFY_CALL_T("cbtn.Create(form,GetRect(0,szx),cid)", cbtn.Create(form, GetRect(0, szx), id));
    return 1;
}

PropValue FcColorSel::GetValue() {
    return cbtn.gradient ? PropFromPtr(&cbtn.gd) : PropFromPtr(&cbtn.color);
}

void FcColorSel::SetValue(PropValue value) {
    // A null value leaves the swatch unchanged.
    if (!value) return;
    busy = 1;
    if (cbtn.gradient)
        cbtn.gd = *PropToPtr<const GradDef>(value);
    else
        cbtn.color = *PropToPtr<const HlsColor>(value);
    // A value set from outside shows at once.
    cbtn.RedrawNow();
    busy = 0;
}

int FcColorSel::OnCommand(UINT cmdId, UINT code) {
    return TakeChange(id, WM_VALUE_CHANGED, cmdId, code);
}

void FcColorSel::Enable(int flag) {
    cbtn.Enable(flag);
    stat.EnableWindow(flag);
}
