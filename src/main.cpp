// The program's entry: the application object, its start-up, the message
// loop and the end.
#include "app/ZoreApp.h"
#include "platform/ui/Wnd.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    ZoreApp::SetUpProcess();
    ZoreApp theApp;
    if (theApp.InitInstance()) RunMessageLoop();
    return theApp.ExitInstance();
}
