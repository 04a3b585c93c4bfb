#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/game/game.h"
#include "common/game/player.h"
#include "common/property/deck.h"
#include "testsupport/assertions.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/temporaryworkingdirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A match of two players whose entry points only note how they were called
// and accept, so that the replay's dispatch shows in the notes and in the
// general log.
class ReplayRecordingGame : public RulesTestGame
{
public:
    bool setup(int32_t seed) override { return note("setup " + numbers({seed})); }
    bool advanceTurn() override { return note("advanceTurn"); }
    bool setupDeckForPlayer(Player* player, Deck* deck) override
    {
        return note("setupDeckForPlayer " + numbers({player->getPlayerID()}) + " " + deck->getDeckID());
    }
    bool cardPlayed(int32_t playerID, int32_t cardID, bool remote, bool selectSet) override
    {
        return note("cardPlayed " + numbers({playerID, cardID, remote, selectSet}));
    }
    bool cardIntroduced(int32_t playerID, int32_t cardID) override
    {
        return note("cardIntroduced " + numbers({playerID, cardID}));
    }
    bool beginCardPlayed(int32_t playerID, int32_t cardID, IntegerList& targetIDs, bool remote) override
    {
        return note("beginCardPlayed " +
                    numbers({playerID, cardID, static_cast<int32_t>(targetIDs.size()), remote}));
    }
    bool actionPlayed(int32_t playerID, int32_t cardID, int32_t actionID, bool remote, bool selectSet) override
    {
        return note("actionPlayed " + numbers({playerID, cardID, actionID, remote, selectSet}));
    }
    bool cardSelected(int32_t playerID, int32_t cardID, bool remote, bool selectSet) override
    {
        return note("cardSelected " + numbers({playerID, cardID, remote, selectSet}));
    }
    bool cardDeselected(int32_t playerID, int32_t cardID) override
    {
        return note("cardDeselected " + numbers({playerID, cardID}));
    }
    bool playAreaSelected(int32_t playerID, int32_t playAreaID) override
    {
        return note("playAreaSelected " + numbers({playerID, playAreaID}));
    }
    bool tokensMoved(int32_t first, int32_t second, int32_t third) override
    {
        return note("tokensMoved " + numbers({first, second, third}));
    }
    bool buttonPressed(int32_t playerID, int32_t buttonID, bool remote) override
    {
        return note("buttonPressed " + numbers({playerID, buttonID, remote}));
    }
    bool dragStopped(int32_t first, int32_t second) override { return note("dragStopped " + numbers({first, second})); }
    bool synchPointReached(int32_t synchPointID) override
    {
        return note("synchPointReached " + numbers({synchPointID}));
    }
    bool stateSpecificMessage(int32_t playerID, const ValueData* first, const ValueData* second,
                              int32_t originatingClassID, int32_t phaseID, int32_t eventID, bool strict) override
    {
        return note("stateSpecificMessage " +
                    numbers({playerID, first->getValueAsInteger(), second->getValueAsInteger(), originatingClassID,
                             phaseID, eventID, strict}));
    }
    void gameLostByPlayer(int32_t playerID, int32_t reason) override
    {
        note("gameLostByPlayer " + numbers({playerID, reason}));
    }

    std::vector<std::string> mCalls;

private:
    bool note(const std::string& call)
    {
        mCalls.push_back(call);
        return true;
    }

    static std::string numbers(std::initializer_list<int32_t> values)
    {
        std::string text;
        for (int32_t value : values)
            text += (text.empty() ? "" : " ") + std::to_string(value);
        return text;
    }
};

class GameCommandLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mGame.addPlayer(new Player);
        mGame.addPlayer(new Player);
        mGame.deleteDisplayActions();
        mGame.generalLog(true);
    }

    // Executes the line and answers what it wrote to the general log.
    std::string execute(std::string line)
    {
        mGame.executeLogCommand(line.data());
        return mGame.generalLog(true);
    }

    TemporaryWorkingDirectory mWorkingDirectory;
    ReplayRecordingGame mGame;
};

TEST_F(GameCommandLogTest, EachLineKindReachesItsEntryPoint)
{
    const struct {
        std::string line;
        std::vector<std::string> calls;
        std::string logged;
    } cases[] = {
        {"setup\t1234", {"setup 1234", "advanceTurn"}, "setup(1234) => 1\n"},
        {"stop\t", {}, "stop()\n"},
        {"cardPlayed\t1\t100006", {"cardPlayed 1 100006 0 0"}, "cardPlayed(1, 100006) => 1\n"},
        {"cardIntroduced\t2\t200007", {"cardIntroduced 2 200007"}, "cardIntroduced(2, 200007) => 1\n"},
        {"beginCardPlayed\t1\t100006", {"beginCardPlayed 1 100006 0 0"}, "beginCardPlayed(1, 100006, ...) => 1\n"},
        {"actionPlayed\t1\t100006\t9", {"actionPlayed 1 100006 9 0 0"}, "actionPlayed(1, 100006, 9) => 1\n"},
        {"cardSelected\t2\t200008", {"cardSelected 2 200008 0 0"}, "cardSelected(2, 200008) => 1\n"},
        {"cardDeselected\t2\t200008", {"cardDeselected 2 200008"}, "cardDeselected(2, 200008) => 1\n"},
        {"playAreaSelected\t1\t100002", {"playAreaSelected 1 100002"}, "playAreaSelected(1, 100002) => 1\n"},
        {"tokensMoved\t4\t5\t6", {"tokensMoved 4 5 6"}, "tokensMoved(4, 5, 6) => 1\n"},
        {"stateSpecificMessage\t1\t-3\t8", {"stateSpecificMessage 1 -3 8 0 0 0 0"},
         "stateSpecificMessage(1, -3, 8) => 1\n"},
        {"buttonPressed\t1\t4", {"buttonPressed 1 4 0"}, "buttonPressed(1, 4) => 1\n"},
        {"synchPointReached\t3", {"synchPointReached 3"}, "synchPointReached(3) => 1\n"},
        {"dragStopped\t10\t20", {"dragStopped 10 20"}, "dragStopped(10,20) => 1\n"},
        {"concede\t2", {"gameLostByPlayer 2 1"}, "Player 2 has conceded!\nconcede\t2\nconcedeGame(2)\n"},
        // Missing fields repeat the last one; a line of its name alone reads
        // the name as its numbers.
        {"cardPlayed\t1", {"cardPlayed 1 1 0 0"}, "cardPlayed(1, 1) => 1\n"},
        {"cardPlayed", {"cardPlayed 0 0 0 0"}, "cardPlayed(0, 0) => 1\n"},
        {"tokensMoved\t 7\tx", {"tokensMoved 7 0 0"}, "tokensMoved(7, 0, 0) => 1\n"},
        {"buttonPressed\t99999999999\t-99999999999", {"buttonPressed 2147483647 -2147483648 0"},
         "buttonPressed(2147483647, -2147483648) => 1\n"},
        // Written by the game, but not read back.
        {"buttonPressedWithText\t1\t2\tOK", {}, "Unknown command: 'buttonPressedWithText'\n"},
        {"CardPlayed\t1\t2", {}, "Unknown command: 'CardPlayed'\n"},
        {"", {}, "Unknown command: ''\n"},
        {"#cardPlayed\t1\t2", {}, ""},
        {"# AI player move ahead!", {}, ""},
    };
    for (const auto& testCase : cases) {
        mGame.mCalls.clear();
        EXPECT_EQ(execute(testCase.line), testCase.logged) << testCase.line;
        EXPECT_EQ(mGame.mCalls, testCase.calls) << testCase.line;
    }
    mGame.executeLogCommand(nullptr);
    EXPECT_EQ(mGame.generalLog(), "");
}

TEST_F(GameCommandLogTest, LinesOfTheMatchParametersSetTheGameUp)
{
    EXPECT_EQ(execute("playerCount\t3"), "playercount set.\n");
    EXPECT_EQ(mGame.getPlayerCount(), 3);
    EXPECT_EQ(mGame.getOriginalPlayerCount(), 3);
    EXPECT_EQ(execute("leagueID\t5"), "setting LeagueID: 5\n");
    EXPECT_EQ(mGame.getLeagueID(), 5);
    EXPECT_EQ(execute("playFormat\t20002"), "setting playFormat: 20002\n");
    EXPECT_EQ(mGame.getPlayType(), 20002);
    EXPECT_EQ(execute("prepass\t2"), "prepass\t2\nprepass(2) => 1\n");
    EXPECT_EQ(mGame.getPrePass(2), 1);
    EXPECT_EQ(execute("cancelprepass\t2"), "cancelprepass(2) => 1\n");
    EXPECT_EQ(mGame.getPrePass(2), 0);
    EXPECT_NE(execute("addLeagueCardAction\t1\t2\t3\t4").find("setting leagueCardAction: 1, 2, 3, 4\n"),
              std::string::npos);
    // Only the order of the order lines counts.
    EXPECT_EQ(execute("Player2 Order\t2"), "Player 2 Order set.\n");
    EXPECT_EQ(execute("Player1 Order\t1"), "Player 1 Order set.\n");
    EXPECT_EQ(mGame.getPlayerOrderData(), (std::vector<int32_t>{2, 1}));
    execute("Player1 Account\t4711");
    execute("Player6 Account\t815");
    EXPECT_EQ(mGame.getOrderedAccountIDs(), (std::vector<int32_t>{4711, 815}));
    // The match id names the logs that follow.
    std::string line = "matchID\t12";
    mGame.executeLogCommand(line.data());
    EXPECT_EQ(mGame.getMatchID(), 12);
}

TEST_F(GameCommandLogTest, AccountPreferencesRoundTripThroughTheLog)
{
    const int32_t accountID = 4711;
    AccountRegistry::instance()->remove(accountID);
    Account* account = AccountRegistry::instance()->findOrCreate(accountID);
    ValueData count;
    count.setInteger(7);
    account->getPropertySet().setProperty(4094, count);
    ValueData text;
    text.setString("left\tright\\ and\nbelow");
    account->getPropertySet().setProperty(30, text);
    mGame.getPlayer(1)->setAccountID(accountID);
    mGame.setLoggingEnabled(true);
    mGame.getPlayer(1)->logAccountPreferences();
    const std::string log = mWorkingDirectory.read("hv_game_7.log");

    // Replayed where the registry lacks the account, the lines create it
    // with the same values.
    AccountRegistry::instance()->remove(accountID);
    ASSERT_TRUE(mGame.replayCommandLog(log));
    account = AccountRegistry::instance()->find(accountID);
    ASSERT_NE(account, nullptr);
    ValueData replayed;
    ASSERT_TRUE(account->getPropertySet().getProperty(4094, replayed));
    EXPECT_EQ(replayed.getValueAsInteger(), 7);
    ASSERT_TRUE(account->getPropertySet().getProperty(30, replayed));
    EXPECT_EQ(replayed.getValueAsString(), "left\tright\\ and\nbelow");

    mGame.generalLog(true);

    EXPECT_EQ(execute("AccountPref\t1\t 4711\t31\t99\tx"),
              "Setting AccontPref: playerID: 1, accountID: 4711, key: 31, type: 99, value: x\n"
              "AccountPref refused: 99 is no value type.\n");
    EXPECT_FALSE(account->getPropertySet().hasKey(31));
    AccountRegistry::instance()->remove(accountID);
}

TEST_F(GameCommandLogTest, ADeckLineHandsOnTheDeckSelectedForThePlayer)
{
    std::string line = "setupDeckForPlayer\t1\tdeck\\t7";
    EXPECT_HV_ASSERT(mGame.executeLogCommand(line.data()), "deck");
    EXPECT_TRUE(mGame.mCalls.empty());
    mGame.generalLog(true);

    auto* deck = new Deck;
    deck->setDeckID("deck\t7");
    mGame.setSelectedDeck(1, deck);
    EXPECT_EQ(execute("setupDeckForPlayer\t1\tdeck\\t7"), "setupDeckForPlayer(1, deck\t7) -> 1\n");
    EXPECT_EQ(mGame.mCalls, std::vector<std::string>{"setupDeckForPlayer 1 deck\t7"});

    mGame.setSelectedDeck(3, new Deck);
    EXPECT_EQ(execute("setupDeckForPlayer\t3\tdeck\\t7"), "setupDeckForPlayer refused: there is no player 3.\n");
    EXPECT_EQ(mGame.mCalls.size(), 1u);
}

TEST_F(GameCommandLogTest, APickedListIsReadAsItsCountOfEscapedTexts)
{
    const struct {
        std::string line, logged;
    } cases[] = {
        {"receiveList\t2\tAlpha\tBeta", "receiveList(2, AlphaBeta) => 0\n"},
        {"receiveList\t1\tA\\tB", "receiveList(1, A\tB) => 0\n"},
        {"receiveList\t0", "receiveList(0, ) => 0\n"},
        {"receiveList\t3\tAlpha", "receiveList refused: 3 texts announced, 1 given.\n"},
        {"receiveList\t2000000000", "receiveList refused: 2000000000 texts announced, 0 given.\n"},
        {"receiveList\t-1\tAlpha", "receiveList refused: -1 texts announced, 1 given.\n"},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(execute(testCase.line), testCase.logged) << testCase.line;
}

TEST_F(GameCommandLogTest, AReplaySkipsTheLinesItCannotExecute)
{
    EXPECT_FALSE(mGame.replayCommandLog("cardPlayed\t1\t2\r\nsetupDeckForPlayer\t1\tx\n\n#done\nbuttonPressed\t1\t3"));
    EXPECT_EQ(mGame.mCalls, (std::vector<std::string>{"cardPlayed 1 2 0 0", "buttonPressed 1 3 0"}));
    // The failed assertion is reported in between.
    const std::string log = mGame.generalLog(true);
    EXPECT_EQ(log.rfind("cardPlayed(1, 2) => 1\n", 0), 0u) << log;
    const std::string end = "Command log line 2 skipped: deck failed.\n"
                            "Unknown command: ''\n"
                            "buttonPressed(1, 3) => 1\n";
    EXPECT_TRUE(log.ends_with(end)) << log;
    EXPECT_TRUE(mGame.replayCommandLog(""));

    EXPECT_FALSE(mGame.replayCommandLogFile(mWorkingDirectory.path("missing.log")));
    EXPECT_EQ(mGame.generalLog(), "Can't read the command log " + mWorkingDirectory.path("missing.log") + ".\n");
}

} // namespace
