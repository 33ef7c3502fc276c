#pragma once

#include "app/MainWnd.h"
#include "platform/core/WinTypes.h"

#include <cstdint>
#include <string>

class ResManager;

// The application: makes the document, runs the start-up sequence that
// brings up the main window and loads the libraries, and releases the
// application-wide objects at the end.
class ZoreApp {
  public:
    MainWnd mwnd;
    ResManager& resman; // the interface images (the store the controls read)
    HICON icon = nullptr; // the main window's icon, from start-up on

    // What the process sets up once its QApplication exists and before the
    // start-up: the C number format, an end only by the main window's end,
    // the application's message boxes, failure report dialog and the report's
    // rescue of the open document.
    static void SetUpProcess();

    ZoreApp();
    ~ZoreApp();
    ZoreApp(const ZoreApp&) = delete;
    ZoreApp& operator=(const ZoreApp&) = delete;

    // The start-up sequence for the running program file. Returns TRUE,
    // or FALSE when the main window could not be made: the program ends.
    BOOL InitInstance();
    // The same for the program file at moduleFile (its folder is the
    // program folder). Failed steps are reported and passed, except the
    // main window's.
    BOOL InitInstance(const std::string& moduleFile);
    // After the main window is gone: the document and the fonts are released.
    // Returns the exit code.
    int ExitInstance();

    // The help command's end, whatever help it is given: the web page "help".
    void WinHelp(uintptr_t data, UINT command);

    // Two working-font sections of the profile for face, regular then bold,
    // from section number counter on; counter advances by 2.
    static void SeedWorkingFont(const char* face, int& counter);
};
