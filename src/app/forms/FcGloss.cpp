/*
 * A form row holding the gloss shape editor button with no label. Its value is a pointer to the
 * first coordinate of the button's point array, read as twelve floats, and the button's
 * WM_VALUE_CHANGED is reported to the page.
 */
#include "app/forms/FcControls.h"
#include "app/forms/VuForm.h"
#include "controls/ControlMessages.h"
#include "graphics/ReportError.h"

int FcGloss::Create(VuForm* page, CFont*, CRect row, int szx, int32_t* cid) {
    form = page;
    rects[0] = row;
    wnds[0] = &gbtn;
    id = static_cast<UINT>((*cid)++);
    VERIFY_CALL_T("gbtn.Create(form,GetRect(0,szx),cid)", gbtn.Create(form, GetRect(0, szx), id));
    return 1;
}

PropValue FcGloss::GetValue() { return PropFromPtr(&gbtn.points[0].x); }

void FcGloss::SetValue(PropValue value) {
    busy = 1;
    gbtn.SetShape(PropToPtr<const float>(value));
    busy = 0;
}

int FcGloss::OnCommand(UINT cmdId, UINT code) {
    return TakeChange(id, WM_VALUE_CHANGED, cmdId, code);
}

void FcGloss::Enable(int flag) { gbtn.Enable(flag); }
