/*
 * A form row with a label and a one-line edit field whose value is a pointer to a copy of its
 * text. The field starts in the ANSI code page; HoldCodePage switches it to a font's text code
 * page and shows the held text again in it. A refused-characters notification makes the row tell
 * the user which characters were refused, and an ordinary edit is reported through TakeChange.
 */
#include "app/forms/FcControls.h"
#include "app/forms/VuForm.h"
#include "graphics/ReportError.h"
#include "platform/core/CodePage.h"
#include "platform/ui/CharsRefused.h"
#include "scene/FtLib.h"

int FcEditLine::Create(VuForm* page, CFont* font, CRect row, int szx, int32_t* cid) {
    form = page;
    VERIFY_CALL_T("AddLabel(label,font,r1,cid)", AddLabel(label, font, cid, row));
    rects[0] = row;
    wnds[0] = &edit;
    id = static_cast<UINT>((*cid)++);
    VERIFY_CALL_T("edit.Create(WS_CHILD|WS_VISIBLE|WS_TABSTOP|WS_BORDER|ES_AUTOHSCROLL,GetRect(0,szx),form,cid)",
                  edit.Create("Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL,
                              GetRect(0, szx), form, id));
    if (font) edit.SetFont(font, TRUE);
    edit.SetCodePage(CP_ACP);
    return 1;
}

PropValue FcEditLine::GetValue() {
    // The text is copied into the member so the returned pointer stays valid after the call.
    text = edit.GetWindowText();
    return PropFromPtr(&text);
}

void FcEditLine::SetValue(PropValue value) {
    const auto* s = PropToPtr<const std::string>(value);
    if (!s) return;
    busy = 1;
    text = *s;
    edit.SetWindowText(text);
    busy = 0;
}

int FcEditLine::OnCommand(UINT cmdId, UINT code) {
    if (cmdId == id && code == EN_REFUSED) {
        CRect r;
        edit.GetClientRect(&r);
        // The note appears just below the field, at its client area's bottom-left; with no held
        // font the ANSI code page is named.
        TellCharsRefused(edit, CPoint(0, r.bottom), edit.RefusedChars(), font,
                         font.empty() ? CP_ACP : FtLib::TextCodePage(font));
        return 0;
    }
    return TakeChange(id, EN_CHANGE, cmdId, code);
}

void FcEditLine::HoldCodePage(const std::string& fontName) {
    font = fontName;
    edit.SetCodePage(FtLib::TextCodePage(font));
    // Setting the held text again makes the field show it as the new code page keeps it;
    // SetValue's busy flag stops this from being reported.
    SetValue(PropFromPtr(&text));
}

void FcEditLine::Enable(int flag) {
    edit.EnableWindow(flag);
    stat.EnableWindow(flag);
}
