// Writes the bundled data directory beside the executable: every store the
// client reads but the font store (data/README.md lists them).
//
//   vexhall_makecontent <data directory>

#include "tools/content/contentbuilder.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data directory>\n", argv[0]);
        return 2;
    }
    // The pictures' titles are drawn with the machine's fonts, without a
    // screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int arguments = 1;
    QGuiApplication application(arguments, argv);
    const std::string failure = ContentBuilder().write(argv[1]);
    if (!failure.empty()) {
        std::fprintf(stderr, "The bundled data was not written: %s\n", failure.c_str());
        return 1;
    }
    return 0;
}
