#pragma once

#include "platform/core/CRect.h"
#include "platform/ui/CStatic.h"
#include "scene/PropValue.h"

#include <cstdint>
#include <string>

class CFont;
class VuForm;
class Wnd;

// A bound editor of one row of a style page: an optional label, up to three
// windows, the dotted property key it edits and the value it shows. A change
// the user makes is reported to the page (Notify); a value shown by code
// (SetValue) is never reported.
class FcCtrl {
  public:
    std::string key; // dotted property key, or a one-part page-local key
    VuForm* form = nullptr;
    CStatic stat; // the row label, when the kind has one
    // Layout of the windows in page pixels: a left edge below 0 or a right
    // edge of 0 or less counts from the width GetRect is given.
    CRect rects[3];
    Wnd* wnds[3] = {nullptr, nullptr, nullptr}; // moved by Reposition; not owned
    std::string label;
    int32_t busy = 0; // 1 while a value is shown or a notification handled

    FcCtrl() = default;
    virtual ~FcCtrl();
    FcCtrl(const FcCtrl&) = delete;
    FcCtrl& operator=(const FcCtrl&) = delete;

    // Makes the windows in the row rectangle; ids come from *cid, which is
    // advanced. Non-zero on success.
    virtual int Create(VuForm* page, CFont* font, CRect row, int szx, int32_t* cid);
    // 0 when the notification was this control's and it took it.
    virtual int OnCommand(UINT id, UINT code);
    virtual void SetValue(PropValue value);
    virtual PropValue GetValue();
    virtual void Enable(int flag);
    // Lays the windows out again for a new page width.
    virtual void Reposition(int width);

    CRect GetRect(int column, int width) const;
    // Reports a value the user chose to the page (WM_FORM_CHANGE).
    void Notify(PropValue value);
    // OnCommand of a row with one control (ctrlId): its notification change
    // sends the row's value to the page.
    int TakeChange(UINT ctrlId, UINT change, UINT cmdId, UINT code);
    // Makes the label at the row's left and moves the row's left edge past it.
    int AddLabel(const std::string& text, CFont* font, int32_t* cid, CRect& row);
    // The text's size in the font on the page.
    CSize GetTextSize(const std::string& text, CFont* font);
};
