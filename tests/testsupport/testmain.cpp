#include "testsupport/processstateguard.h"

#include <gtest/gtest.h>

// Fontconfig, which Qt asks the first time a widget measures text, keeps a
// cache it never frees, and D-Bus, which Qt's X11 platform opens, keeps its
// connection's buffers: not leaks of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateGuard);
    return RUN_ALL_TESTS();
}
