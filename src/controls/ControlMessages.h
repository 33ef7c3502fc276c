#pragma once

#include "platform/core/WinMessages.h"

// The messages the controls and windows post to one another. Unless noted,
// wParam is the sender's control id and lParam 0.
inline constexpr UINT WM_BUTTON_CLICK = WM_USER + 1;  // left press; auto-repeat ticks 11 to 99
inline constexpr UINT WM_BUTTON_DBLCLK = WM_USER + 2; // classes with CS_DBLCLKS
inline constexpr UINT WM_BUTTON_DRAG = WM_USER + 3;   // lParam: 0 at the press, else MAKELONG(dx, dy)
inline constexpr UINT WM_BUTTON_HOVER = WM_USER + 4;
inline constexpr UINT WM_BUTTON_UP = WM_USER + 5; // the release of a captured press
inline constexpr UINT WM_SCROLL_CHANGED = WM_USER + 6; // 0 / 0
inline constexpr UINT WM_COMBO_CHANGED = WM_USER + 8;
inline constexpr UINT WM_LIB_CLICK = WM_USER + 9;     // objects: MAKELONG(category, item)
inline constexpr UINT WM_MENU_COMMAND = WM_USER + 11; // item id / the menu's opening (SMenu::Sent)
inline constexpr UINT WM_MENU_SLIDER = WM_USER + 12;  // item id / position 0 to 200
inline constexpr UINT WM_SEL_CHANGED = WM_USER + 13;
inline constexpr UINT WM_SCENE_CHANGED = WM_USER + 14; // 1: a new document (reset zoom and caption)
inline constexpr UINT WM_CANVAS_CLICK = WM_USER + 15;
inline constexpr UINT WM_MENU_CLOSED = WM_USER + 17;
inline constexpr UINT WM_FORM_CHANGE = WM_USER + 18;   // the control's key string / the new value
inline constexpr UINT WM_VALUE_CHANGED = WM_USER + 19;
inline constexpr UINT WM_STYLE_DIALOG = WM_USER + 20;  // the page id to open
inline constexpr UINT WM_MENU_EDIT = WM_USER + 22;     // command / 0
inline constexpr UINT WM_SAVE_STYLE_TEMPLATE = WM_USER + 23;
inline constexpr UINT WM_MENU_FILE = WM_USER + 24; // command / 1 when the save question was asked for it
inline constexpr UINT WM_BUTTON_RDOWN = WM_USER + 25;
