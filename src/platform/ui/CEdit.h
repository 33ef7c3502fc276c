#pragma once

#include "platform/ui/Wnd.h"

inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD ES_WANTRETURN = 0x1000;
inline constexpr DWORD ES_NUMBER = 0x2000;

// An edit by the user was refused: the text's code page lacks characters it
// brought in (see CEdit::SetCodePage).
inline constexpr UINT EN_REFUSED = 0x0900;

// The edit control: one line, or several with ES_MULTILINE (lines end in
// CR LF in its text). EN_CHANGE reaches the parent after every change of the
// text, by the user or by SetWindowText, and EN_KILLFOCUS when the edit
// loses the keyboard focus. ES_NUMBER takes only digits from
// the keyboard; text set by code is kept as it is.
class CEdit : public Wnd {
public:
    void SetWindowText(const std::string& text) override;
    std::string GetWindowText() const override;
    void SetReadOnly(BOOL readOnly = TRUE);
    void SetSel(int start, int end);
    // The code page of the text of a one-line edit (the ANSI one until set):
    // GetWindowText and SetWindowText convert through it, and an edit by the
    // user, typed, pasted or dropped, that brings in characters the code
    // page lacks is refused whole: the text stays as it was, no EN_CHANGE
    // comes, and the parent gets EN_REFUSED with RefusedChars naming them.
    // The text shown is not converted again: set it after.
    void SetCodePage(int codePage);
    const std::u16string& RefusedChars() const { return refused_; }

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    bool OwnScrollBar() const override { return true; }

private:
    class CodePageGuard;
    int codePage_ = -1;
    bool setting_ = false; // the text is being set by code
    std::u16string refused_;
};
