#pragma once

#include "platform/ui/Wnd.h"

#include <string>

inline constexpr DWORD CBS_SIMPLE = 0x0001;
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD CBS_SORT = 0x0100;
inline constexpr int CB_ERR = -1;

// A combo box: a drop-down list (CBS_DROPDOWNLIST) or an editable one
// (CBS_DROPDOWN); CBS_SORT keeps the items sorted without regard to case.
// CBN_SELCHANGE reaches the parent only when the user picks an item, never
// for SetCurSel; typing in the editable box sends CBN_EDITCHANGE, and the
// editable box sends CBN_KILLFOCUS when it loses the keyboard focus. Adding
// items selects none of them.
class CComboBox : public Wnd {
public:
    int AddString(const std::string& s);
    int InsertString(int index, const std::string& s);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetLBText(int index, std::string& out) const;
    // A value carried by an item (it moves with the item); CB_ERR for an
    // index out of range.
    int SetItemData(int index, uintptr_t data);
    uintptr_t GetItemData(int index) const;
    // The first item from start + 1 on (wrapping) equal to s, or beginning
    // with s, ignoring case; CB_ERR when none.
    int FindStringExact(int start, const std::string& s) const;
    int FindString(int start, const std::string& s) const;
    void SetWindowText(const std::string& text) override;
    std::string GetWindowText() const override;

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    bool OwnScrollBar() const override { return true; }
};
