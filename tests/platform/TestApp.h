#pragma once

#include <QApplication>

// The one application object of the test program (offscreen), made on first
// use and kept to the end.
inline QApplication& TestApp() {
    static int argc = 1;
    static char name[] = "test_platform";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
