/*
 * Calls the message handler directly and reads back what it wrote to hv_error.log in a temporary
 * log directory.
 */
#include "client/startup/messagehandler.h"
#include "testsupport/logdirectory.h"

#include <QMessageLogContext>
#include <QString>

#include <gtest/gtest.h>

#include <regex>

namespace {

TEST(MessageHandlerTest, WarningsAreLoggedWithTheTimeAndDebugMessagesDropped)
{
    TemporaryLogDirectory logs;
    const QMessageLogContext context;
    messageHandler(QtDebugMsg, context, "quiet");
    messageHandler(QtWarningMsg, context, "loud");
    messageHandler(QtCriticalMsg, context, "louder");

    // regex_match must cover the whole file, so a logged "quiet" would fail it. The critical
    // message is also headed "Warning:".
    const std::regex expected("Warning: loud\n    \\w{3} \\w{3} [ \\d]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}\n\n"
                              "Warning: louder\n    \\w{3} \\w{3} [ \\d]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}\n\n");
    EXPECT_TRUE(std::regex_match(logs.read("hv_error.log"), expected)) << logs.read("hv_error.log");
}

TEST(MessageHandlerDeathTest, AFatalMessageEndsTheProcess)
{
    TemporaryLogDirectory logs;
    const QMessageLogContext context;
    // The handler runs in a child process, whose stderr the pattern is matched against.
    EXPECT_DEATH(messageHandler(QtFatalMsg, context, "broken"), "Fatal: broken");
    EXPECT_NE(logs.read("hv_error.log").find("Fatal: broken\n    "), std::string::npos);
}

} // namespace
