#pragma once

#include "graphics/ReportError.h" // IDOK, IDCANCEL
#include "platform/core/WinTypes.h"

#include <functional>
#include <string>

class Wnd;

inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_ICONHAND = 0x10;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONASTERISK = 0x40;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The application's name: the caption of message boxes.
void AfxSetAppName(const std::string& name);
const std::string& AfxGetAppName();

// A modal message box over owner (the main window when null) with the
// buttons and icon of type; answers the button's id (IDOK, IDCANCEL, IDYES,
// IDNO). Closing it answers IDCANCEL, or IDNO for MB_YESNO. Text and
// caption are 8-bit ANSI text; the mouse capture is released first.
int MessageBox(Wnd* owner, const std::string& text, const std::string& caption, UINT type = MB_OK);
// The same with the application's name as caption.
int AfxMessageBox(const std::string& text, UINT type = MB_OK);

// Scripted answers for tests: while a script is set, message boxes are not
// shown; the script gets each call and gives the answer.
struct MessageBoxCall {
    Wnd* owner;
    std::string text;
    std::string caption;
    UINT type;
};
using MessageBoxScript = std::function<int(const MessageBoxCall&)>;
MessageBoxScript SetMessageBoxScript(MessageBoxScript script);
