#pragma once

#include "platform/core/WinTypes.h"

// Control ids of the main window's children.
inline constexpr UINT IDC_MVIEW = 1009;    // the canvas
inline constexpr UINT IDC_BARBTN0 = 1203;   // "File"; "Edit" and "Help" follow
inline constexpr UINT IDC_SCALEBTN0 = 1282; // the zoom display
inline constexpr UINT IDC_SCALEBTN1 = 1283; // one step in
inline constexpr UINT IDC_SCALEBTN2 = 1284; // one step out
inline constexpr UINT IDC_VIEW_HSCR = 1285;
inline constexpr UINT IDC_VIEW_VSCR = 1286;
inline constexpr UINT IDC_SIZE_GRIP = 1288;
inline constexpr UINT IDC_VIEW_HRUL = 1289;
inline constexpr UINT IDC_VIEW_VRUL = 1290;
inline constexpr UINT IDC_TMP_ZORE2 = 1401;

// The standard help command (F1), answered by the application's help.
inline constexpr UINT ID_HELP = 0xE146;
