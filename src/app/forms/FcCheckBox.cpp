/*
 * A form row that edits a 0-or-1 property with an auto check box whose own text is the row label.
 * A click is reported through TakeChange, while values set by code are shown under the busy flag
 * so they are not reported back.
 */
#include "app/forms/FcControls.h"
#include "app/forms/VuForm.h"
#include "graphics/ReportError.h"

int FcCheckBox::Create(VuForm* page, CFont* font, CRect row, int szx, int32_t* cid) {
    form = page;
    rects[0] = row;
    wnds[0] = &btn;
    // The id comes from the page's shared counter, which is advanced so the next window gets a
    // fresh one.
    id = static_cast<UINT>((*cid)++);
    VERIFY_CALL_T("btn.Create(label,WS_CHILD|WS_VISIBLE|WS_TABSTOP|BS_AUTOCHECKBOX,GetRect(0,szx),form,cid)",
                  btn.Create("Button", label, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                             GetRect(0, szx), form, id));
    if (font) btn.SetFont(font, TRUE);
    return 1;
}

PropValue FcCheckBox::GetValue() { return btn.GetCheck(); }

void FcCheckBox::SetValue(PropValue value) {
    busy = 1;
    btn.SetCheck(static_cast<int>(value));
    busy = 0;
}

int FcCheckBox::OnCommand(UINT cmdId, UINT code) {
    return TakeChange(id, BN_CLICKED, cmdId, code);
}

void FcCheckBox::Enable(int flag) { btn.EnableWindow(flag); }
