/*
 * Gives every form row control its shared behaviour: do-nothing defaults for the virtuals, the
 * rule that turns stored rectangles into window positions for a page width, label creation that
 * shifts the row's left edge, and the change path that posts WM_FORM_CHANGE to the page. The busy
 * flag guards that path, so a value shown by code, or a notification raised while one is being
 * handled, is not reported again.
 */
#include "app/forms/FcCtrl.h"

#include "app/forms/VuForm.h"
#include "controls/ControlMessages.h"
#include "graphics/ReportError.h"
#include "platform/core/CDC.h"

FcCtrl::~FcCtrl() = default;

int FcCtrl::Create(VuForm*, CFont*, CRect, int, int32_t*) { return 0; }

int FcCtrl::OnCommand(UINT, UINT) { return 1; }

int FcCtrl::TakeChange(UINT ctrlId, UINT change, UINT cmdId, UINT code) {
    // -1 means the notification came while busy, such as one a control raises when code writes its
    // value; it is dropped. 0 means this row's change was reported, 1 that the notification was
    // not this row's.
    if (busy) return -1;
    busy = 1;
    int taken = 1;
    if (cmdId == ctrlId && code == change) {
        Notify(GetValue());
        taken = 0;
    }
    busy = 0;
    return taken;
}

void FcCtrl::SetValue(PropValue) {}

PropValue FcCtrl::GetValue() { return 0; }

void FcCtrl::Enable(int) {}

void FcCtrl::Reposition(int width) {
    // Only filled slots are moved; kinds with fewer windows leave the rest null.
    for (int n = 0; n < 3; ++n)
        if (wnds[n]) wnds[n]->MoveWindow(GetRect(n, width), TRUE);
}

CRect FcCtrl::GetRect(int column, int width) const {
    CRect res = rects[column];
    // Example: with width 400, a stored rectangle of (-80, 0, 0, 20) becomes (320, 0, 400, 20).
    if (res.left < 0) res.left += width;
    if (res.right <= 0) res.right += width;
    VERIFY_CALL_T("IsRectEmpty(res)==0", !res.IsRectEmpty());
    return res;
}

void FcCtrl::Notify(PropValue value) {
    if (!VERIFY_CALL_T("form!=NULL", form != nullptr)) return;
    // The message carries the address of key, not its text, and is posted, so the page reads the
    // key later when it handles the message.
    form->PostMessage(WM_FORM_CHANGE, reinterpret_cast<WPARAM>(&key), value);
}

CSize FcCtrl::GetTextSize(const std::string& text, CFont* font) {
    CSize size;
    CDC* dc = form->GetDC();
    if (!VERIFY_CALL_T("dc!=NULL", dc != nullptr)) return size;
    // The previous font is put back before the DC is released.
    CFont* of = dc->SelectObject(font);
    if (VERIFY_CALL_T("of!=NULL", of != nullptr)) {
        size = dc->GetTextExtent(text);
        VERIFY_CALL_T("dc->SelectObject(of)!=NULL", dc->SelectObject(of) != nullptr);
    }
    VERIFY_CALL_T("form->ReleaseDC(dc)", form->ReleaseDC(dc));
    return size;
}

int FcCtrl::AddLabel(const std::string& text, CFont* font, int32_t* cid, CRect& row) {
    const CSize size = GetTextSize(text, font);
    // Five horizontal dialog units, mapped to pixels, are added to the text width as padding.
    CRect unit(0, 0, 5, 0);
    form->MapDialogRect(&unit);
    CRect r1(row.left, row.top, row.left + size.cx + unit.Width(), row.bottom);
    VERIFY_CALL_T("stat.Create(str,SS_CENTER|WS_CHILD|WS_VISIBLE|SS_CENTERIMAGE,r1,form,cid++)",
                  stat.Create("Static", text, SS_CENTER | WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, r1, form,
                              static_cast<UINT>((*cid)++)));
    if (font) stat.SetFont(font, TRUE);
    row.left = r1.right;
    return 1;
}
