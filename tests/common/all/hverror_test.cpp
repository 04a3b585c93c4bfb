/*
 * Checks how errors are thrown, reported and logged. hv_assert and fatalError both throw an
 * Exception, which the tests catch and inspect field by field; without a match, the assertion logs
 * nothing while fatalError writes hv_error.log. When a finder is set, the error also goes to the
 * ErrorContext it returns, played here by FakeMatch. runMatch installs that finder and TearDown
 * takes it away again. Further tests cover the length limits of log entries, the archived form of
 * Exception and the crash reporting calls.
 */
#include "common/all/binarystream.h"
#include "common/all/crashreporting.h"
#include "common/all/errorcontext.h"
#include "common/all/exception.h"
#include "common/all/hverror.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class FakeMatch : public ErrorContext
{
public:
    void reportException(const Exception& exception) override { mReported.push_back(exception.getErrorMsg()); }
    const std::vector<std::string>& getClientCommandHistory() const override { return mClientCommands; }
    const std::vector<std::string>& getGameCommandHistory() const override { return mGameCommands; }
    void dumpStates(std::string& text) const override { text += "CurrentStateMachineState: Probe\n"; }

    std::vector<std::string> mClientCommands;
    std::vector<std::string> mGameCommands;
    std::vector<std::string> mReported;

    // The finder lambda captures nothing, so it reaches the fixture's match through this static.
    static FakeMatch* sCurrent;
};

FakeMatch* FakeMatch::sCurrent = nullptr;

class ErrorTest : public ::testing::Test
{
protected:
    // mMatch dies with the fixture, while the finder and sCurrent are static state. Both are
    // cleared here, or a later error would be reported to a destroyed object.
    void TearDown() override
    {
        ErrorContext::setFinder(nullptr);
        FakeMatch::sCurrent = nullptr;
    }

    void runMatch()
    {
        FakeMatch::sCurrent = &mMatch;
        ErrorContext::setFinder([]() -> ErrorContext* { return FakeMatch::sCurrent; });
    }

    TemporaryLogDirectory mLogs;
    FakeMatch mMatch;
};

} // namespace

TEST_F(ErrorTest, AssertionWithoutAMatchThrowsTheRecordAndLogsNothing)
{
    // The record must carry the line of the hv_assert itself, so these two statements have to stay
    // on adjacent lines.
    const int line = __LINE__ + 1;
    const auto thrown = catchException([] { hv_assert(1 + 1 == 3); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->getErrorMsg(), "Reached a hv_assert");
    EXPECT_EQ(thrown->getExpression(), "1 + 1 == 3");
    EXPECT_EQ(thrown->getFileName(), __FILE__);
    EXPECT_EQ(thrown->getLineNumber(), line);
    EXPECT_EQ(thrown->getPlayerID(), 0);
    EXPECT_FALSE(thrown->isFromServer());
    EXPECT_EQ(mLogs.read("hv_error.log"), "");
    EXPECT_FALSE(crashReporterReady());
}

TEST_F(ErrorTest, AssertionHandsTheRecordToTheMatch)
{
    runMatch();
    const auto thrown = catchException([] { hv_assert(false); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(mMatch.mReported, (std::vector<std::string>{"Reached a hv_assert"}));
}

TEST_F(ErrorTest, FatalErrorWithoutAMatchDumpsOnlyTheHeading)
{
    // The format arguments are expanded before the message is stored and logged. With no match to
    // ask, the expression holds just its heading, and the file name and line stay empty and 0,
    // unlike those of an assertion.
    const auto thrown = catchException([] { fatalError("Couldn't get class %d", 9); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->getErrorMsg(), "Couldn't get class 9");
    EXPECT_EQ(thrown->getExpression(), "hv_error\n");
    EXPECT_EQ(thrown->getFileName(), "");
    EXPECT_EQ(thrown->getLineNumber(), 0);
    EXPECT_EQ(mLogs.read("hv_error.log"), "Couldn't get class 9\n");
}

TEST_F(ErrorTest, FatalErrorDumpsTheMatchHistoriesAndStates)
{
    mMatch.mClientCommands = {"a", "b"};
    runMatch();
    const auto thrown = catchException([] { fatalError("boom"); });
    ASSERT_NE(thrown, nullptr);
    // Commands appear in order under their heading, and the empty game history still gets its
    // heading. The text from dumpStates follows StateStack, so the line from FakeMatch comes last.
    EXPECT_EQ(thrown->getExpression(),
              "hv_error\n# clientCommands:\n#  a\n#  b\n# gameCommands:\nStateStack:\n"
              "CurrentStateMachineState: Probe\n");
    EXPECT_EQ(mMatch.mReported, (std::vector<std::string>{"boom"}));
}

TEST_F(ErrorTest, LongMessagesAreCutOnlyInTheRecord)
{
    // The record keeps the first 999 of these 1200 characters, while the log entry holds all 1200
    // and a newline.
    const std::string message(1200, 'm');
    const auto thrown = catchException([&] { fatalError("%s", message.c_str()); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->getErrorMsg(), std::string(999, 'm'));
    EXPECT_EQ(mLogs.read("hv_error.log"), message + "\n");
}

TEST_F(ErrorTest, LogEntriesAppendAndAreCutAt4999Characters)
{
    logError("first %d", 1);
    // The text is cut to 4999 characters before the newline is added, so this entry takes 5000
    // characters in the file, after the 8 of the first entry.
    appendLog("hv_error.log", "%s", std::string(6000, 'x').c_str());
    appendLog("hv_other.log", "elsewhere");
    EXPECT_EQ(mLogs.read("hv_error.log"), "first 1\n" + std::string(4999, 'x') + "\n");
    EXPECT_EQ(mLogs.read("hv_other.log"), "elsewhere\n");
}

TEST(ExceptionTest, ArchivesItsSixFieldsAndReadsAnyNonZeroFlagAsTrue)
{
    const std::vector<uint8_t> stored = {
        0x23, 0x08, 0x01,            // class id 131, version 1
        0x01, 'e', 0x00,             // ErrorMsg
        0x01, 'f', 0x00,             // FileName
        0x2C, 0x02,                  // LineNumber 44
        0x00, 0x00,                  // Expression
        0x03,                        // PlayerID
        0x07,                        // FromServer stored as 7
    };
    BinaryStream stream;
    stream.setData(stored.data(), static_cast<int32_t>(stored.size()));
    Exception exception;
    ASSERT_TRUE(exception.reconstructComponentFromData(stream));
    EXPECT_EQ(exception.getErrorMsg(), "e");
    EXPECT_EQ(exception.getFileName(), "f");
    EXPECT_EQ(exception.getLineNumber(), 44);
    EXPECT_EQ(exception.getPlayerID(), 3);
    EXPECT_TRUE(exception.isFromServer());

    BinaryStream written;
    exception.convertComponentToData(written);
    const uint8_t* data = nullptr;
    int32_t length = 0;
    written.getData(data, length);
    std::vector<uint8_t> expected = stored;
    // Reading turned the stored 7 into true and writing turns true into 1, so the output differs
    // from the input in the last byte alone.
    expected.back() = 0x01;
    EXPECT_EQ(std::vector<uint8_t>(data, data + length), expected);

    Exception copy;
    copy.copyFrom(exception);
    EXPECT_EQ(copy.getFileName(), "f");
    EXPECT_TRUE(copy.isFromServer());
}

// Installing leaves crashReporterReady false, and the calls that follow must return quietly in
// that state, even sendCrashReport with a null argument.
TEST(CrashReportingTest, WithoutTheLibraryEveryCallDoesNothing)
{
    installCrashReporter("support@example.invalid", "Crash Report");
    EXPECT_FALSE(crashReporterReady());
    reportCrash();
    sendCrashReport(nullptr);
    uninstallCrashReporter();
    EXPECT_FALSE(crashReporterReady());
}
