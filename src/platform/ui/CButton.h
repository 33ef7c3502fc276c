#pragma once

#include "platform/ui/Wnd.h"

inline constexpr DWORD BS_PUSHBUTTON = 0x0;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
inline constexpr DWORD BS_CHECKBOX = 0x2;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x3;
inline constexpr DWORD BS_GROUPBOX = 0x7;
inline constexpr DWORD BS_OWNERDRAW = 0xB;
inline constexpr DWORD BS_TYPEMASK = 0xF;
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;

class CDC;

inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODA_DRAWENTIRE = 1;
inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_DISABLED = 0x0004;
inline constexpr UINT ODS_FOCUS = 0x0010;
// With ODS_FOCUS: the keyboard has not been used in the window yet, so no
// focus mark is drawn.
inline constexpr UINT ODS_NOFOCUSRECT = 0x0200;

// What an owner-drawn button is to paint.
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    Wnd* hwndItem;
    CDC* hDC;
    CRect rcItem;
    uintptr_t itemData;
};

// Push button, check box (BS_CHECKBOX, BS_AUTOCHECKBOX), group box or
// owner-drawn button (BS_OWNERDRAW). A click by the user sends BN_CLICKED to
// the parent; SetCheck sends nothing. A BS_CHECKBOX box does not change on a
// click: its owner sets it. An owner-drawn button paints through DrawItem
// (by default WM_DRAWITEM to the parent); a left press takes the focus and
// the capture, and the release over the button clicks it.
class CButton : public Wnd {
public:
    virtual void DrawItem(DRAWITEMSTRUCT* dis);
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void SetWindowText(const std::string& text) override;
    std::string GetWindowText() const override;
    int GetCheck() const;
    void SetCheck(int check);
    // A click as the user makes it.
    void Click();

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    bool OwnerDrawn() const { return (GetStyle() & BS_TYPEMASK) == BS_OWNERDRAW; }
    bool pressed_ = false;
};
