/*
 * Drives the client's application singleton through its calls and checks what comes out: display
 * actions in a queue, commands passed to an observer, and state read back. Time is a fixed clock
 * that moves just when a test sets it, so a timer test sets the time, calls updateTimers() and
 * then inspects the queue. Silent seconds are not read from that clock but passed in by the
 * caller. The application, the lobby service, the account registry and the clock are shared by the
 * whole process, so the fixture prepares them before a test and tears down what would carry over.
 */
#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/clock.h"
#include "common/client/clientapplication.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"
#include "common/networking/networkcommand_ping.h"
#include "testsupport/assertions.h"
#include "testsupport/networkdefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// In milliseconds, the unit setTime() adds to it. The value is far beyond the range of int32_t, so
// sums with it have to stay in 64 bits.
constexpr int64_t kStart = 1'700'000'000'000;
constexpr int32_t kLobbyID = 42;
constexpr int32_t kAccountID = 7;

class ClientApplicationTest : public ::testing::Test
{
protected:
    // The clock is fixed before a test body can start a timer, so elapsed time is counted from
    // exactly kStart. Registering mLobby lets a lookup by id 42 find a lobby of type 6, which the
    // tournament test relies on.
    void SetUp() override
    {
        setTestNetworkDefaults();
        setTime(0);
        mLobby.setGroupID(kLobbyID);
        mLobby.setLobbyType(6);
        LobbyService::instance()->addLobby(&mLobby);
    }

    // Deleting the application drops its counters, timers, observer and queued actions, so the
    // next test starts from nothing. This runs before the fixture's members are destroyed, so
    // mLobby still exists while the application that may point to it goes away.
    void TearDown() override
    {
        delete ClientApplication::instance();
        AccountRegistry::destroyInstance();
        Clock::useSystemTime();
    }

    static ClientApplication& application() { return *ClientApplication::instance(); }

    // Milliseconds after the start of the test.
    static void setTime(int64_t milliseconds) { Clock::setFixedTime(kStart + milliseconds); }

    // Match timer ticks carry both ids, and without a lobby no tick is queued, so timer tests call
    // this before the clock moves.
    static void makeLobbyAndAccountCurrent(Lobby& lobby)
    {
        application().setLobby(&lobby);
        application().setCurrentAccount(kAccountID);
    }

    // Takes the queue: each action's type and integer arguments.
    static std::vector<std::vector<int32_t>> takeActions()
    {
        // Values are copied out before the queue is cleared, so a row stays usable afterwards.
        // Arguments that are not integers are skipped, so a position in a row is not an argument
        // index: a draft timer action with "draftTimer" first and 45 after it becomes {79, 45}.
        std::vector<std::vector<int32_t>> taken;
        for (DisplayAction* action : application().getDisplayActionQueue()) {
            std::vector<int32_t> row{action->getType()};
            for (size_t i = 0; i < action->getNumArgs(); ++i) {
                if (action->getArg(i).isIntegerValue())
                    row.push_back(action->getArg(i).getValueAsInteger());
            }
            taken.push_back(row);
        }
        application().clearDisplayActions();
        return taken;
    }

    Lobby mLobby;
};

// The warning depends on the total being equal to 60, not on passing it. Steps of 10 reach 60 at
// call 6 and stay silent at 70; steps of 25 go 50, 75 and never warn; a single step of 60 warns at
// once and not again at 120.
TEST_F(ClientApplicationTest, WarnsOnceWhenTheSilenceReachesExactlyAMinute)
{
    struct Case {
        int32_t seconds;
        int calls;
        int warnedAtCall;
    };
    const Case cases[] = {{10, 7, 6}, {25, 3, 0}, {60, 2, 1}};
    for (const Case& c : cases) {
        // Without the reset the first case would leave 70 behind, and no later total could equal
        // 60 again.
        application().resetNoResponseCounter();
        for (int call = 1; call <= c.calls; ++call) {
            application().addNoResponseSeconds(c.seconds);
            const auto actions = takeActions();
            const size_t expected = call == c.warnedAtCall ? 1 : 0;
            ASSERT_EQ(actions.size(), expected) << c.seconds << " seconds, call " << call;
        }
    }
}

TEST_F(ClientApplicationTest, NoResponseWarningTellsTheUserToReconnect)
{
    application().addNoResponseSeconds(60);
    // Read directly from the queue, since takeActions() would drop the text argument.
    const DisplayActionList& queue = application().getDisplayActionQueue();
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue.front()->getType(), 24);
    EXPECT_EQ(queue.front()->getArg(0).getValueAsString(),
              "60 seconds have elapsed without a response from the server, you may have lost your connection, "
              "in which case you will need to reconnect.");
}

TEST_F(ClientApplicationTest, PingsTheServerOnlyWhileAnAccountIsLoggedIn)
{
    std::vector<int32_t> pings;
    // The assertion returns from the lambda alone, not from the test, but it keeps a command of
    // another kind from being dereferenced as a null ping.
    application().setCommandObserver([&pings](const NetworkCommand& command) {
        const auto* ping = dynamic_cast<const NetworkCommand_Ping*>(&command);
        ASSERT_NE(ping, nullptr);
        pings.push_back(ping->getSpoofValue());
    });
    application().addNoResponseSeconds(10);
    EXPECT_TRUE(pings.empty());
    application().setCurrentAccount(kAccountID);
    application().addNoResponseSeconds(10);
    EXPECT_EQ(pings, std::vector<int32_t>{0});
}

// Every count of silent seconds sends one ping, before, at and after the
// warning alike.
TEST_F(ClientApplicationTest, EachCountOfSilentSecondsSendsOnePing)
{
    int32_t pings = 0;
    application().setCommandObserver([&pings](const NetworkCommand& command) {
        EXPECT_NE(dynamic_cast<const NetworkCommand_Ping*>(&command), nullptr);
        ++pings;
    });
    application().setCurrentAccount(kAccountID);
    // The running totals are 1, 59, 60, 61 and 91. A step of 58 seconds still adds a single ping,
    // because pings follow calls and not seconds.
    const struct {
        int32_t seconds;
        int32_t pingsSoFar;
    } steps[] = {{1, 1}, {58, 2}, {1, 3}, {1, 4}, {30, 5}};
    for (const auto& step : steps) {
        application().addNoResponseSeconds(step.seconds);
        EXPECT_EQ(pings, step.pingsSoFar) << application().getNoResponseSeconds();
    }
}

TEST_F(ClientApplicationTest, AnAnswerOfTheServerStartsTheCountAgain)
{
    application().addNoResponseSeconds(30);
    // Executing a ping received as an answer is what resets the count, here from 30 to 0.
    NetworkCommand_Ping answer;
    EXPECT_TRUE(answer.execute());
    EXPECT_EQ(application().getNoResponseSeconds(), 0);
}

TEST_F(ClientApplicationTest, MatchTimerCountsDownOneTickPerSecond)
{
    makeLobbyAndAccountCurrent(mLobby);
    application().setMatchTimer(30);

    std::vector<int32_t> remaining;
    // Four updates fall into each second, so this also shows that repeated updates within one
    // second add no tick. The first action comes at 1000 ms with 29 left.
    for (int64_t milliseconds = 0; milliseconds <= 32'000; milliseconds += 250) {
        setTime(milliseconds);
        application().updateTimers();
        for (const auto& action : takeActions()) {
            ASSERT_EQ(action.size(), 4u);
            EXPECT_EQ(action[0], 74);
            EXPECT_EQ(action[1], kLobbyID);
            EXPECT_EQ(action[2], kAccountID);
            remaining.push_back(action[3]);
        }
    }
    std::vector<int32_t> expected;
    for (int32_t left = 29; left >= 0; --left)
        expected.push_back(left);
    // The loop runs through second 32, two past the end of the timer. Those seconds still queue
    // actions, with the remaining time held at 0 instead of going negative.
    expected.insert(expected.end(), {0, 0});
    EXPECT_EQ(remaining, expected);
}

// The remaining time follows the clock, not the number of actions sent. After five seconds without
// a lobby, the first update with one reports 30 - 5 = 25 in a single action, and the second update
// at the same instant adds nothing.
TEST_F(ClientApplicationTest, TicksMissedWithoutALobbyAreNotMadeUp)
{
    application().setCurrentAccount(kAccountID);
    application().setMatchTimer(30);
    for (int64_t second = 1; second <= 5; ++second) {
        setTime(second * 1000);
        application().updateTimers();
    }
    EXPECT_TRUE(takeActions().empty());

    application().setLobby(&mLobby);
    application().updateTimers();
    application().updateTimers();
    EXPECT_EQ(takeActions(), (std::vector<std::vector<int32_t>>{{74, kLobbyID, kAccountID, 25}}));
}

TEST_F(ClientApplicationTest, TournamentAndDraftTimersAnnounceThemselvesAndTick)
{
    makeLobbyAndAccountCurrent(mLobby);
    // The action orders these values differently from the call: the lobby id moves up behind 900,
    // giving {76, 900, 42, 3, 600}. The 600 is the time that counts down.
    application().setTournamentInfo(900, 3, 600, kLobbyID);
    application().setDraftTimer(45);
    EXPECT_EQ(application().getTournamentLobbyType(), 6);
    // The draft timer's actions name the timer in their first argument.
    EXPECT_EQ(application().getDisplayActionQueue().back()->getArg(0).getValueAsString(), "draftTimer");
    EXPECT_EQ(takeActions(), (std::vector<std::vector<int32_t>>{{76, 900, kLobbyID, 3, 600}, {79, 45}}));

    setTime(2000);
    application().updateTimers();
    // The last action has to be inspected before takeActions() empties the queue. One update after
    // two seconds gives one action per timer, with 598 and 43 left, not one for each second.
    EXPECT_EQ(application().getDisplayActionQueue().back()->getArg(0).getValueAsString(), "draftTimer");
    EXPECT_EQ(takeActions(), (std::vector<std::vector<int32_t>>{{77, 900, kLobbyID, 3, 598}, {80, 45, 43}}));
    EXPECT_EQ(application().getTournamentTimeRemaining(), 598);
}

TEST_F(ClientApplicationTest, UnknownTournamentLobbyHasTypeZero)
{
    // No lobby with id 555 is registered by the fixture, so the lookup falls back to 0 instead of
    // failing.
    application().setTournamentInfo(900, 1, 0, 555);
    EXPECT_EQ(application().getTournamentLobbyType(), 0);
}

TEST_F(ClientApplicationTest, ReconnectionIsAnnouncedAndEnded)
{
    application().setReconnecting(true);
    application().setReconnecting(false);
    const DisplayActionList& queue = application().getDisplayActionQueue();
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue.front()->getType(), 92);
    EXPECT_EQ(queue.front()->getArg(0).getValueAsString(), "Please wait while you are reconnected to your game.");
    EXPECT_EQ(queue.front()->getArg(1).getValueAsInteger(), 1);
    EXPECT_EQ(queue.back()->getType(), 93);
    EXPECT_FALSE(application().isReconnecting());
}

TEST_F(ClientApplicationTest, LobbyOperationsRefuseMissingLobbies)
{
    EXPECT_HV_ASSERT(application().setLobby(nullptr), "lobby");
    EXPECT_HV_ASSERT(application().clearLobbyIfCurrent(nullptr), "lobby");
    EXPECT_HV_ASSERT(application().addJoinedLobby(nullptr), "lobby");
    EXPECT_HV_ASSERT(application().removeJoinedLobby(nullptr), "lobby");
    // Id 0 is refused on the id itself, while 9999 passes that check and fails because no joined
    // lobby has it.
    EXPECT_HV_ASSERT(application().removeJoinedLobbyByGroupID(0), "groupid");
    EXPECT_HV_ASSERT(application().removeJoinedLobbyByGroupID(9999), "lobby");
}

TEST_F(ClientApplicationTest, JoinedLobbiesAreRemovedByGroupID)
{
    Lobby other;
    other.setGroupID(43);
    LobbyService::instance()->addLobby(&other);
    application().addJoinedLobby(&mLobby);
    application().addJoinedLobby(&other);
    application().removeJoinedLobbyByGroupID(kLobbyID);
    EXPECT_EQ(application().getJoinedLobbies(), std::vector<Lobby*>{&other});

    application().setLobby(&other);
    // Clearing takes effect just for the lobby that is current, so naming mLobby leaves the other
    // one in place.
    application().clearLobbyIfCurrent(&mLobby);
    EXPECT_EQ(application().getLobby(), &other);
    application().clearLobbyIfCurrent(&other);
    EXPECT_EQ(application().getLobby(), nullptr);
}

TEST_F(ClientApplicationTest, CurrentAccountComesFromTheRegistry)
{
    application().setCurrentAccount(kAccountID);
    // Compares pointers, so the application must hand out the registry's own object and not a
    // copy.
    EXPECT_EQ(application().getCurrentAccount(), AccountRegistry::instance()->find(kAccountID));
    EXPECT_EQ(application().getCurrentAccount()->getID(), kAccountID);
}

TEST_F(ClientApplicationTest, ClientLogLinesAreAppendedInTheWorkingDirectory)
{
    QTemporaryDir directory;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(directory.path());
    application().logClient("first %d", 1);
    application().logClient("second %s", "line");
    // The working directory belongs to the whole process and the log name is resolved against it.
    // It is restored before the assertion below, which could leave the test early, and before the
    // temporary directory is removed.
    QDir::setCurrent(previous);

    QFile log(directory.filePath("hv_client.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().toStdString(), "first 1\nsecond line\n");
}

} // namespace
