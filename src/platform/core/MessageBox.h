#pragma once

#include "platform/core/WinTypes.h"

#include <string>

// Message boxes, as a service the window layer installs: the core only asks
// and takes the answer. Buttons and icons as the window code names them.

inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_ICONERROR = 0x0010;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONWARNING = 0x0030;
inline constexpr UINT MB_ICONINFORMATION = 0x0040;

// Answers of dialogs and message boxes.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows text (UTF-8: a path in it as DisplayPath shows it) with the buttons and icon of type and
// answers the button pressed.
using MessageBoxFn = int (*)(const std::string& text, UINT type);

// Installs the message box; returns the previous one. Without one the text
// goes to stderr and the answer is 1 (OK).
MessageBoxFn SetMessageBoxHandler(MessageBoxFn fn);

// Shows a message box with the application's name as caption.
int AfxMessageBox(const std::string& text, UINT type = MB_OK);
