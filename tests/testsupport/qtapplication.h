#pragma once

#include <QApplication>

// The one application object of a test program, created on first use and
// kept until the process ends.
inline QApplication& testApplication()
{
    static int argc = 1;
    static char name[] = "vexhall-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}
