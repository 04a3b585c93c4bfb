#include "common/all/corefactories.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("vexhall %s\n", VEXHALL_VERSION);
            return 0;
        }
    }
    QApplication application(argc, argv);
    registerCoreFactories();
    return application.exec();
}
