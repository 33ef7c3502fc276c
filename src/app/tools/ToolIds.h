#pragma once

#include "platform/core/WinTypes.h"

// Control ids of the tool windows' frame parts and contents.
inline constexpr UINT IDC_TITLE_CTRL = 1005;
inline constexpr UINT IDC_BORDER_CTRL1 = 1006; // left strip
inline constexpr UINT IDC_BORDER_CTRL2 = 1007; // right strip
inline constexpr UINT IDC_BORDER_CTRL3 = 1008; // bottom strip
inline constexpr UINT IDC_OBJ_LIB_CTRL = 1011;
inline constexpr UINT IDC_SCROLL_BAR1 = 1012;
inline constexpr UINT IDC_EDITBTN0 = 1240; // the edit tool's six buttons follow
inline constexpr UINT IDC_MINMAX_CTRL = 1287;
inline constexpr UINT IDC_STYLE_LIB_CTRL = 1341;
