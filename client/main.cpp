#include "client/startup/clientstartup.h"
#include "common/all/exception.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Runs the whole start-up and ends the event loop at its first pass; the exit
// status tells whether the main window was shown. Used by the start-up test.
constexpr const char* kQuitAfterStartSwitch = "--quit-after-start";

bool hasArgument(int argc, char* argv[], const char* argument)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], argument) == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    if (hasArgument(argc, argv, "--version")) {
        std::printf("vexhall %s\n", VEXHALL_VERSION);
        return 0;
    }
    try {
        return runClient(argc, argv, hasArgument(argc, argv, kQuitAfterStartSwitch));
    } catch (Exception* thrown) {
        std::unique_ptr<Exception> exception(thrown);
        std::fprintf(stderr, "vexhall: %s: %s\n", exception->getErrorMsg().c_str(),
                     exception->getExpression().c_str());
        return 1;
    }
}
