/*
 * A form row with a label and a drop-down list filled from an item table that ends at a null or
 * empty string. Its value is the selected position, or in string mode a pointer to the selected
 * item's text, and a selection change is reported through TakeChange.
 */
#include "app/forms/FcControls.h"
#include "app/forms/VuForm.h"
#include "graphics/ReportError.h"

int FcComboBox::Create(VuForm* page, CFont* font, CRect row, int szx, int32_t* cid) {
    form = page;
    VERIFY_CALL_T("AddLabel(label,font,r1,cid)", AddLabel(label, font, cid, row));
    // For a drop-down combo box the created height is the room of the opened list, so 300 pixels
    // here sets how far the list drops, not the row's height.
    rects[0] = CRect(row.left, row.top, row.right, row.top + 300);
    wnds[0] = &combo;
    id = static_cast<UINT>((*cid)++);
    VERIFY_CALL_T("combo.Create(WS_CHILD|WS_VISIBLE|WS_TABSTOP|CBS_DROPDOWNLIST|WS_VSCROLL,GetRect(0,szx),form,cid)",
                  combo.Create("ComboBox", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL,
                               GetRect(0, szx), form, id));
    if (font) combo.SetFont(font, TRUE);
    if (VERIFY_CALL_T("plist!=NULL", plist != nullptr))
        for (const char* const* p = plist; *p && **p; ++p)
            VERIFY_CALL_T("combo.AddString(*p)>=0", combo.AddString(*p) >= 0);
    return 1;
}

PropValue FcComboBox::GetValue() {
    // With no selection GetCurSel gives a negative value, so position 0 is used instead.
    const int sel = std::max(combo.GetCurSel(), 0);
    if (!strmode) return sel;
    text.clear();
    combo.GetLBText(sel, text);
    return PropFromPtr(&text);
}

void FcComboBox::SetValue(PropValue value) {
    busy = 1;
    if (!strmode) {
        VERIFY_CALL_T("combo.SetCurSel(v)>=0", combo.SetCurSel(static_cast<int>(value)) >= 0);
    } else {
        const auto* name = PropToPtr<const std::string>(value);
        // A null name or a text not in the list selects the first item.
        const int found = name ? combo.FindStringExact(-1, *name) : CB_ERR;
        combo.SetCurSel(found >= 0 ? found : 0);
    }
    busy = 0;
}

int FcComboBox::OnCommand(UINT cmdId, UINT code) {
    return TakeChange(id, CBN_SELCHANGE, cmdId, code);
}

void FcComboBox::Enable(int flag) {
    combo.EnableWindow(flag);
    stat.EnableWindow(flag);
}
