// The program's entry: the application object, its start-up, the message
// loop and the end.
#include "app/ZoreApp.h"
#include "graphics/ReportError.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/VeriDlg.h"

#include <QApplication>

#include <clocale>

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // Only the main window's end ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallMessageBox();
    SetErrorDialog(ShowErrorDialog);
    ZoreApp theApp;
    theApp.InitInstance();
    RunMessageLoop();
    return theApp.ExitInstance();
}
