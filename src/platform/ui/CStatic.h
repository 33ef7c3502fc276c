#pragma once

#include "platform/ui/Wnd.h"

inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD SS_RIGHT = 0x0002;
inline constexpr DWORD SS_CENTERIMAGE = 0x0200;
inline constexpr DWORD SS_SUNKEN = 0x1000;

// A static text; SS_CENTERIMAGE centres it vertically; SS_SUNKEN gives it a
// sunken frame (one unit high: a horizontal rule).
class CStatic : public Wnd {
public:
    void SetWindowText(const std::string& text) override;

protected:
    QWidget* CreateWidget(QWidget* parent) override;
};
