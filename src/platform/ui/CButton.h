#pragma once

#include "platform/ui/Wnd.h"

inline constexpr DWORD BS_PUSHBUTTON = 0x0;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
inline constexpr DWORD BS_CHECKBOX = 0x2;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x3;
inline constexpr DWORD BS_GROUPBOX = 0x7;
inline constexpr DWORD BS_TYPEMASK = 0xF;
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;

// Push button, check box (BS_CHECKBOX, BS_AUTOCHECKBOX) or group box. A
// click by the user sends BN_CLICKED to the parent; SetCheck sends nothing.
// A BS_CHECKBOX box does not change on a click: its owner sets it.
class CButton : public Wnd {
public:
    void SetWindowText(const std::string& text) override;
    std::string GetWindowText() const override;
    int GetCheck() const;
    void SetCheck(int check);
    // A click as the user makes it.
    void Click();

protected:
    QWidget* CreateWidget(QWidget* parent) override;
};
