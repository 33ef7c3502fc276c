/*
 * A form row for an integer in minv..maxv shown three ways: an owner-drawn slider carrying the
 * caption, a number field, and a spin attached to the field. Dragging the slider or typing a
 * number updates the other and reports the value; applied keeps the value last in force so leaving
 * the field can restore it. busy stops the notifications that the code's own writes into the
 * slider or field would raise from being reported again.
 */
#include "app/forms/FcControls.h"
#include "app/forms/VuForm.h"
#include "graphics/ReportError.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Converts a horizontal size in dialog units to pixels for this page.
int Units(const VuForm* form, int dx) {
    CRect r(0, 0, dx, 0);
    form->MapDialogRect(&r);
    return r.Width();
}

} // namespace

int FcSlider::Create(VuForm* page, CFont* font, CRect row, int szx, int32_t* cid) {
    form = page;
    // The number column by its text: a field for a sign and three digits
    // (the longest number of any page's range) with 2 units of edge and
    // margin on each side, and the spin; the slider takes the rest, so that
    // its caption has the room.
    const int number = GetTextSize("-000", font).cx + Units(form, 4) + Units(form, 10);
    // The number column sits at the row's right edge; the slider fills the space before it.
    rects[0] = CRect(row.right - number, row.top, row.right, row.bottom);
    wnds[0] = &edit;
    eid = static_cast<UINT>((*cid)++);
    VERIFY_CALL_T("edit.CreateEx(WS_EX_CLIENTEDGE,_T(\"EDIT\"),\"\",WS_CHILD|WS_VISIBLE|WS_TABSTOP|ES_AUTOHSCROLL,"
                  "GetRect(0,szx),form,cid)",
                  edit.CreateEx(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                                GetRect(0, szx), form, eid));
    if (font) edit.SetFont(font, TRUE);
    // This rectangle is only a start: UDS_AUTOBUDDY attaches the spin to the field created just
    // before it, and UDS_ALIGNRIGHT places it at that field's right edge.
    CRect r1(0, 0, 10, 12);
    form->MapDialogRect(&r1);
    pid = static_cast<UINT>((*cid)++);
    VERIFY_CALL_T("spin.Create(WS_CHILD|WS_VISIBLE|UDS_ARROWKEYS|UDS_SETBUDDYINT|UDS_ALIGNRIGHT|UDS_AUTOBUDDY|"
                  "UDS_NOTHOUSANDS,r1,form,cid)",
                  spin.Create("msctls_updown32", "",
                              WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS | UDS_SETBUDDYINT | UDS_ALIGNRIGHT |
                                  UDS_AUTOBUDDY | UDS_NOTHOUSANDS,
                              r1, form, pid));
    spin.SetRange32(minv, maxv);
    // A gap of 5 dialog units separates the slider from the number column.
    rects[1] = CRect(row.left, row.top, row.right - number - Units(form, 5), row.bottom);
    wnds[1] = &slider;
    sid = static_cast<UINT>((*cid)++);
    const CRect sr = GetRect(1, szx);
    slider.SetRange(&sr, label, minv, maxv, font);
    VERIFY_CALL_T("slider.Create(label,v1,v2,font,1,0,GetRect(1,szx),form,cid)",
                  slider.Create("Button", label, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, sr, form, sid));
    return 1;
}

int32_t FcSlider::FieldValue() const {
    // Only the first nine characters are read, so the number fits in 32 bits; text with no leading
    // digits gives 0.
    return static_cast<int32_t>(std::strtol(edit.GetWindowText().substr(0, 9).c_str(), nullptr, 10));
}

PropValue FcSlider::GetValue() {
    int32_t v = FieldValue();
    // A field value out of range falls back to the slider's position. Example: with 0..100 and the
    // field holding 250, the slider's value is returned.
    if (v < minv || v > maxv) v = slider.GetValue();
    return v;
}

void FcSlider::SetValue(PropValue value) {
    busy = 1;
    // The value is clamped before it is shown: 150 on a 0..100 slider shows 100, and applied
    // becomes 100.
    const int32_t v = static_cast<int32_t>(std::clamp<PropValue>(value, minv, maxv));
    applied = v;
    slider.SetPos(v);
    edit.SetWindowText(std::to_string(v));
    busy = 0;
}

int FcSlider::OnCommand(UINT cmdId, UINT code) {
    if (busy) return -1;
    busy = 1;
    int taken = 1;
    // The slider reports its moves with code 0; the field is rewritten to match before the value
    // is reported.
    if (cmdId == sid && code == 0) {
        const int32_t v = slider.GetValue();
        edit.SetWindowText(std::to_string(v));
        applied = v;
        Notify(v);
        taken = 0;
    } else if (cmdId == eid && code == EN_CHANGE) {
        const int32_t v = FieldValue();
        // A number out of range, such as 250 in 0..100, neither moves the slider nor is reported;
        // it stays in the field until focus leaves.
        if (v >= minv && v <= maxv) {
            slider.SetPos(v);
            applied = v;
            Notify(v);
        }
        taken = 0;
    } else if (cmdId == eid && code == EN_KILLFOCUS) {
        // A number left out of the range, or text around it, gives way to
        // the value in force.
        const std::string shown = std::to_string(applied);
        if (edit.GetWindowText() != shown) edit.SetWindowText(shown);
        taken = 0;
    }
    busy = 0;
    return taken;
}

void FcSlider::Enable(int flag) {
    slider.EnableWindow(flag);
    edit.EnableWindow(flag);
    spin.EnableWindow(flag);
}

void FcSlider::Reposition(int width) {
    FcCtrl::Reposition(width);
    // The windows have just been moved, so the spin is attached to the field again to follow its
    // new place.
    spin.SetBuddy(&edit);
}
