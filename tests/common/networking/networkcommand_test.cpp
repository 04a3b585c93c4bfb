/*
 * Tests the network commands one at a time, with no connection: their archive bytes, reading them
 * back, refusing another class's data, defaults for version 1 archives, translating IDs between
 * servers, and what executing them does. Effects show up either as display actions, which
 * takeActions turns into text and removes from the queue, or as lines in hv_error.log when
 * executeSafely meets a failure.
 */
#include "common/all/binarystream.h"
#include "common/all/clock.h"
#include "common/all/componentfactory.h"
#include "common/all/hverror.h"
#include "common/networking/game_command/gamecommand.h"
#include "common/networking/networkcommand_connectiontimedout.h"
#include "common/networking/networkcommand_disconnect.h"
#include "common/networking/networkcommand_errormsg.h"
#include "common/networking/networkcommand_ping.h"
#include "common/networking/networkcommand_querydisconnect.h"
#include "common/networking/networkcommand_systemmessage.h"
#include "common/networking/networkcommand_time.h"
#include "common/networking/networkcommand_updatelag.h"
#include "common/networking/networkingfactories.h"
#include "commandarchive.h"
#include "networkfixture.h"
#include "networkframes.h"
#include "testsupport/logdirectory.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A control command of every class, its fields set.
std::vector<std::unique_ptr<NetworkCommand>> filledControlCommands()
{
    std::vector<std::unique_ptr<NetworkCommand>> commands;
    commands.emplace_back(new NetworkCommand);
    commands.emplace_back(new NetworkCommand_ConnectionTimedout);
    // The vector owns a command once it is added; the plain pointer is there to set fields through
    // the derived type.
    auto* disconnect = new NetworkCommand_Disconnect;
    disconnect->setMessage("logout");
    commands.emplace_back(disconnect);
    auto* error = new NetworkCommand_ErrorMsg;
    error->setErrorMsg("no such room");
    error->setErrorCode(-3);
    commands.emplace_back(error);
    auto* ping = new NetworkCommand_Ping;
    ping->setSpoofValue(300);
    commands.emplace_back(ping);
    commands.emplace_back(new NetworkCommand_QueryDisconnect);
    auto* message = new NetworkCommand_SystemMessage;
    message->setMessage("The server restarts at noon.");
    commands.emplace_back(message);
    auto* time = new NetworkCommand_Time;
    time->setServerTime(12, 31, 2026, 23, 59, 58, "PST");
    time->setLoginDuration(90061).setGroupID(17);
    commands.emplace_back(time);
    auto* lag = new NetworkCommand_UpdateLag;
    lag->setLag(9, 120);
    lag->setLag(-4, 7);
    commands.emplace_back(lag);
    return commands;
}

class NetworkCommandTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        // Rebuilding a command from its class ID needs a factory for that class, so registration
        // comes before each test body.
        registerNetworkingFactories();
    }

    TemporaryLogDirectory mLogs;
};

TEST_F(NetworkCommandTest, ArchivesArePinnedByteForByte)
{
    EXPECT_EQ(archiveBytes(NetworkCommand()), (Bytes{0x26, 0x03, 0x01}));
    NetworkCommand_Disconnect logout;
    logout.setMessage("logout");
    // The class header appears twice here but once for the plain command and the ping. The text
    // follows as its length 6, its characters and a closing zero.
    EXPECT_EQ(archiveBytes(logout),
              (Bytes{0x26, 0x11, 0x01, 0x26, 0x11, 0x01, 0x06, 0x6C, 0x6F, 0x67, 0x6F, 0x75, 0x74, 0x00}));
    EXPECT_EQ(archiveBytes(NetworkCommand_Ping()), (Bytes{0x20, 0x07, 0x01, 0x00}));
    EXPECT_EQ(describedText(logout), "Disconnect Network Command\nMessage: logout\n");
}

TEST_F(NetworkCommandTest, EveryControlCommandRoundTripsThroughTheFactory)
{
    for (const auto& command : filledControlCommands()) {
        expectRoundTrip(*command);
        // Control commands share this one key whatever their fields hold; a game command has a
        // different first number and carries its game ID.
        EXPECT_EQ(command->getRoutingKey(), (CommandRoutingKey{1000000000, 0, 0}));
    }
}

TEST_F(NetworkCommandTest, ReadsOnlyItsOwnClass)
{
    NetworkCommand_SystemMessage message;
    message.setMessage("x");
    BinaryStream stream;
    load(stream, archiveBytes(message));
    NetworkCommand_Disconnect disconnect;
    EXPECT_FALSE(disconnect.reconstructComponentFromData(stream));
    EXPECT_NE(mLogs.read("hv_error.log").find("Wanted classID 278, but got 136"), std::string::npos);

    // The ping's single header is no other command's.
    for (const auto& command : filledControlCommands()) {
        // The ping is left out because it is the one class that should accept this archive.
        if (command->getClassID() == NetworkCommand_Ping::kClassID)
            continue;
        // A fresh stream for each command keeps one refused read from affecting where the next one
        // starts.
        BinaryStream ping;
        load(ping, archiveBytes(NetworkCommand_Ping()));
        EXPECT_FALSE(command->reconstructComponentFromData(ping)) << command->getClassName();
    }
}

TEST_F(NetworkCommandTest, OlderVersionsReadWithDefaults)
{
    // Error message version 1: the text alone.
    const Bytes errorV1 = compactInteger(107) + compactInteger(1) + compactInteger(107) + compactInteger(1) +
                          Bytes{0x02, 'n', 'o', 0x00};
    NetworkCommand_ErrorMsg error;
    BinaryStream errorStream;
    load(errorStream, errorV1);
    ASSERT_TRUE(error.reconstructComponentFromData(errorStream));
    // The code that version 1 lacks becomes 0, and with code 0 execution shows the text: the
    // action below is "9 no". A code such as 5 gives "86 5" without the text.
    EXPECT_EQ(error.getErrorCode(), 0);
    EXPECT_TRUE(error.execute());

    // Time version 1: two texts in place of the time values, the text and
    // the duration, which are dropped.
    const Bytes timeV1 = compactInteger(312) + compactInteger(1) + compactInteger(312) + compactInteger(1) +
                         Bytes{0x01, 'a', 0x00, 0x01, 'b', 0x00} + compactInteger(33);
    NetworkCommand_Time time;
    BinaryStream timeStream;
    load(timeStream, timeV1);
    ASSERT_TRUE(time.reconstructComponentFromData(timeStream));
    EXPECT_EQ(time.getGroupID(), 33);
    EXPECT_TRUE(time.execute());

    // The two spaces in a row surround the empty time zone text, since takeActions puts a space
    // before every argument. The 0 after it is the dropped login duration, and 33 is the group ID,
    // the one value kept from the old archive.
    EXPECT_EQ(takeActions(), (std::vector<std::string>{"9 no", "85 0 0 0 0 0 0  0 33"}));
}

TEST_F(NetworkCommandTest, ExecutingTellsTheUserInterface)
{
    NetworkCommand_ErrorMsg coded;
    coded.setErrorMsg("ignored");
    coded.setErrorCode(5);
    NetworkCommand_SystemMessage message;
    message.setMessage("Maintenance");
    NetworkCommand_Time time;
    time.setServerTime(12, 31, 2026, 23, 59, 58, "PST");
    time.setLoginDuration(61).setGroupID(4);
    NetworkCommand_ConnectionTimedout timedOut;
    NetworkCommand_QueryDisconnect query;
    NetworkCommand_Disconnect disconnect;
    NetworkCommand_UpdateLag lag;
    lag.setLag(1, 2);
    for (NetworkCommand* command : std::initializer_list<NetworkCommand*>{
             &coded, &message, &time, &timedOut, &query, &disconnect, &lag})
        EXPECT_TRUE(command->execute()) << command->getClassName();
    // The time action lists hour, minute and second before month, day and year, unlike the
    // arguments of setServerTime. Code 5 replaces the text "ignored". The last four commands
    // account for no more than "23" and "22", so some of them succeed without telling the user
    // interface anything.
    EXPECT_EQ(takeActions(), (std::vector<std::string>{"86 5", "24 Maintenance", "85 23 59 58 12 31 2026 PST 61 4",
                                                       "23", "22"}));

    // The counter is raised first so that the 0 below proves that the ping reset it.
    ClientApplication::instance()->addNoResponseSeconds(20);
    EXPECT_TRUE(NetworkCommand_Ping().execute());
    EXPECT_EQ(ClientApplication::instance()->getNoResponseSeconds(), 0);
}

TEST_F(NetworkCommandTest, LagLinesAreInAscendingAccountOrder)
{
    NetworkCommand_UpdateLag lag;
    lag.setLag(30, 3);
    lag.setLag(10, 1);
    lag.setLag(20, 2);
    // Asking for an unknown account returns 0 and also adds that account, which is why 99 is
    // listed below. The call must therefore stay ahead of describedText.
    EXPECT_EQ(lag.getLag(99), 0);
    EXPECT_EQ(describedText(lag), "Update Lag Network Command\nAccountID: 10, lag: 1\nAccountID: 20, lag: 2\n"
                                  "AccountID: 30, lag: 3\nAccountID: 99, lag: 0\n");
}

TEST_F(NetworkCommandTest, TranslatesServerQualifiedIDs)
{
    // The server number sits above the low 29 bits of an ID, so this value marks an ID as
    // belonging to server 1.
    constexpr int32_t kServer1 = 1 << 29;
    struct Case {
        int32_t fromServer;
        int32_t toServer;
        int32_t id;
        int32_t expected;
    };
    // An ID is bare on its own server and qualified elsewhere. Sent from 1 to 2, a bare 5 becomes
    // kServer1 | 5, while an ID marked with server 2 arrives there as 5. Equal servers, or a
    // server 0 or -1 paired with a bare 5, change nothing. In the last case -1 has every bit set,
    // and the low 29 remain.
    const Case cases[] = {
        {1, 1, 5, 5},                  {1, 1, kServer1 | 5, kServer1 | 5},
        {-1, 0, 5, 5},                 {1, 0, 5, 5},
        {2, 1, kServer1 | 5, 5},       {1, 2, 5, kServer1 | 5},
        {1, 2, (2 << 29) | 5, 5},      {1, -1, -1, 0x1fffffff},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NetworkCommand::translateServerID(c.id, c.fromServer, c.toServer), c.expected)
            << c.fromServer << " -> " << c.toServer << " id " << c.id;
    }
}

TEST_F(NetworkCommandTest, SafeExecutionLogsWhatExecutionThrew)
{
    // In milliseconds this is the middle of November 2023, so the logged year is 2023 in any time
    // zone. It must be set before the failures below, whose log lines contain the date.
    Clock::setFixedTime(1'700'000'000'000);
    // A game command without a game fails its assertion.
    GameCommand gameCommand;
    gameCommand.setGameID(77);
    EXPECT_FALSE(gameCommand.executeSafely());
    EXPECT_EQ(gameCommand.getRoutingKey(), (CommandRoutingKey{1000000001, 0, 77}));

    // Runs whatever failure currently holds, so one object can fail in different ways. The return
    // value is not reached in this test, because both failures leave execute early.
    struct FailingCommand : NetworkCommand {
        std::function<void()> failure;
        bool execute() override
        {
            failure();
            return true;
        }
    } failing;
    failing.failure = [] { hv_assert(1 == 2); };
    EXPECT_FALSE(failing.executeSafely());
    // An int carries no message, so this failure ends up as the UNKNOWN ERROR line checked last.
    failing.failure = [] { throw 7; };
    EXPECT_FALSE(failing.executeSafely());

    const std::string log = mLogs.read("hv_error.log");
    // The date ends in a line break; the game id follows it.
    const std::string gameLine = "NETWORKCOMMAND: ERROR: Reached a hv_assert : mGame : ";
    const size_t game = log.find(gameLine);
    // This has to stop the test: with npos as the start, the search for the line break also gives
    // npos, and substr would throw.
    ASSERT_NE(game, std::string::npos) << log;
    // Six characters from the date's own line break cover the break, a colon, a space, 77 and the
    // closing break.
    EXPECT_EQ(log.substr(log.find('\n', game), 6), "\n: 77\n");
    const size_t failed = log.find("NETWORKCOMMAND: ERROR: Reached a hv_assert : 1 == 2 : ");
    ASSERT_NE(failed, std::string::npos) << log;
    // The clock set to a known time gives its date text.
    const std::string year = "2023";
    // Stepping back four characters from the date's line break reaches the year. A second break
    // follows at once because this command has no game ID to add.
    EXPECT_EQ(log.substr(log.find('\n', failed) - year.size(), year.size() + 2), year + "\n\n");
    EXPECT_NE(log.find("NETWORKCOMMAND: UNKNOWN ERROR\n"), std::string::npos);
}

} // namespace
