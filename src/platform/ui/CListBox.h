#pragma once

#include "platform/ui/Wnd.h"

#include <string>

inline constexpr DWORD LBS_NOTIFY = 0x0001;
inline constexpr DWORD LBS_SORT = 0x0002;
inline constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
inline constexpr int LB_ERR = -1;

// A single-selection list box; LBS_SORT keeps the items sorted without
// regard to case. With LBS_NOTIFY, LBN_SELCHANGE reaches the parent when the
// user changes the selection, never for SetCurSel or SelectString.
class CListBox : public Wnd {
public:
    int AddString(const std::string& s);
    int InsertString(int index, const std::string& s);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetText(int index, std::string& out) const;
    // Selects the first item from start + 1 on (wrapping) that begins with s,
    // ignoring case; answers its index or LB_ERR (the selection unchanged).
    int SelectString(int start, const std::string& s);
    int FindString(int start, const std::string& s) const;
    int FindStringExact(int start, const std::string& s) const;

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    bool OwnScrollBar() const override { return true; }

private:
    bool quiet_ = false; // set while code changes the selection
};
