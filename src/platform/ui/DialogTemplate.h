#pragma once

#include "platform/core/CRect.h"
#include "platform/core/WinTypes.h"

#include <QFont>

#include <string>
#include <vector>

// Dialog styles.
inline constexpr DWORD DS_MODALFRAME = 0x0080;
inline constexpr DWORD DS_SETFONT = 0x0040;
inline constexpr DWORD DS_CONTROL = 0x0400;
inline constexpr DWORD DS_CENTER = 0x0800;
// A window whose children take part in its parent dialog's keyboard
// navigation; a DS_CONTROL dialog is made with it.
inline constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;

// One control of a dialog template; position and size in dialog units.
struct DialogItem {
    std::string className; // "Button", "Edit", "Static", "ComboBox", "ListBox",
                           // "msctls_trackbar32", "msctls_progress32", "msctls_updown32"
                           // or a registered window class
    int id;
    std::string text;
    int x, y, cx, cy;
    DWORD style;
    DWORD exStyle = 0;
};

// A dialog template: caption, size in dialog units, styles, font, and the
// controls in creation order, which is also the tab order.
struct DialogTemplate {
    std::string caption;
    int x, y, cx, cy;
    DWORD style;
    DWORD exStyle;
    std::string fontName;
    int pointSize;
    std::vector<DialogItem> items;
};

// The font dialogs draw their texts with: the application's font at the
// template's point size (8 when not above 0), 96 pixels to the inch.
QFont DialogFont(int pointSize);

// The base units of that font, measured: the average width of the 52 Latin
// letters (rounded up) and the line height, in pixels.
CSize DialogBaseUnits(int pointSize);

// Dialog units to pixels: x * width / 4 and y * height / 8, rounded.
CRect DialogUnitsToPixels(const CRect& r, CSize baseUnits);
