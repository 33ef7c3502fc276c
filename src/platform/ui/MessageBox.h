#pragma once

#include "platform/core/MessageBox.h"

#include <functional>
#include <string>

class Wnd;

inline constexpr UINT MB_ICONHAND = MB_ICONERROR;

// The application's name: the caption of message boxes.
void AfxSetAppName(const std::string& name);
const std::string& AfxGetAppName();

// A modal message box over owner (the main window when null) with the
// buttons and icon of type; answers the button's id (IDOK, IDCANCEL, IDYES,
// IDNO). Closing it answers IDCANCEL, or IDNO for MB_YESNO. Text and
// caption are UTF-8 text; the mouse capture is released first.
int MessageBox(Wnd* owner, const std::string& text, const std::string& caption, UINT type = MB_OK);

// The system's alert sound (every type sounds alike here).
BOOL MessageBeep(UINT type);

// The message box of the core's AfxMessageBox: the application's name as
// caption, over the main window. InstallMessageBox makes it the core's.
int ShowMessageBox(const std::string& text, UINT type);
void InstallMessageBox();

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
