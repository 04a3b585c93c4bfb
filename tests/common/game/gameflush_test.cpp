#include "common/all/hverror.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/networking/game_command/gamecommand.h"
#include "testsupport/logdirectory.h"
#include "testsupport/networkdefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A game command that notes the player id it was queued under when it is
// deleted, so that a test sees whose commands the flush let go.
class FlushRecordedCommand : public GameCommand
{
public:
    FlushRecordedCommand(Game* game, int32_t playerID, std::vector<int32_t>& deleted)
        : GameCommand(game), mDeleted(deleted)
    {
        setPlayerID(playerID);
    }
    ~FlushRecordedCommand() override { mDeleted.push_back(getPlayerID()); }

private:
    std::vector<int32_t>& mDeleted;
};

// A game that counts its time-limit steps, can fail in one, and notes the
// hooks of the display-state counter and whom its filter is asked about.
class FlushGame : public Game
{
public:
    bool checkTimeLimit() override
    {
        ++mTimeLimitSteps;
        if (mFailTimeLimit)
            hv_assert(!"time limit");
        return true;
    }
    void onDisplayStateFirst() override { mHooks.push_back("first"); }
    void onDisplayStateLast() override { mHooks.push_back("last"); }
    bool filterDisplayAction(int32_t playerID, DisplayAction* displayAction) override
    {
        mFiltered.push_back(playerID);
        return true;
    }

    int mTimeLimitSteps = 0;
    bool mFailTimeLimit = false;
    std::vector<std::string> mHooks;
    std::vector<int32_t> mFiltered;
};

// A client of three seated players, seen from player 1, with one command
// queued for each of them.
class GameFlushTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setTestNetworkDefaults();
        for (int seat = 0; seat < 3; ++seat)
            mGame.addPlayer(new Player);
        mGame.deleteDisplayActions();
        for (int32_t playerID : {1, 2, 3})
            mGame.sendCommandToPlayer(playerID, new FlushRecordedCommand(&mGame, playerID, mDeleted));
    }

    std::vector<size_t> queueSizes()
    {
        std::vector<size_t> sizes;
        for (int32_t playerID : {1, 2, 3})
            sizes.push_back(mGame.getOutgoingCommands(playerID).size());
        return sizes;
    }

    std::vector<int32_t> sortedDeleted()
    {
        std::vector<int32_t> deleted = mDeleted;
        std::sort(deleted.begin(), deleted.end());
        return deleted;
    }

    TemporaryLogDirectory mLogDirectory;
    std::vector<int32_t> mDeleted;
    FlushGame mGame;
};

TEST_F(GameFlushTest, BeforeTheFirstTurnNothingLeavesTheQueues)
{
    mGame.flushOutgoingCommands();
    EXPECT_EQ(queueSizes(), (std::vector<size_t>{1, 1, 1}));
    EXPECT_TRUE(mDeleted.empty());
    EXPECT_EQ(mGame.mTimeLimitSteps, 0);
}

TEST_F(GameFlushTest, OnceStartedEveryQueueIsEmptiedAndTheTimeLimitRuns)
{
    mGame.setGameStarted();
    mGame.flushOutgoingCommands();
    // The local player's command was handed to the network service, which
    // keeps nothing; the others are dropped.
    EXPECT_EQ(sortedDeleted(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(queueSizes(), (std::vector<size_t>{0, 0, 0}));
    EXPECT_EQ(mGame.mTimeLimitSteps, 1);

    mGame.sendCommandToPlayer(2, new FlushRecordedCommand(&mGame, 2, mDeleted));
    mGame.flushOutgoingCommands();
    EXPECT_EQ(sortedDeleted(), (std::vector<int32_t>{1, 2, 2, 3}));
    EXPECT_EQ(mGame.mTimeLimitSteps, 2);
}

TEST_F(GameFlushTest, TheQueueSentIsThatOfTheLocalPlayer)
{
    mGame.setMyPlayerID(2);
    mGame.setGameStarted();
    mGame.sendCommandToPlayer(2, new FlushRecordedCommand(&mGame, 2, mDeleted));
    mGame.flushOutgoingCommands();
    EXPECT_EQ(sortedDeleted(), (std::vector<int32_t>{1, 2, 2, 3}));
    EXPECT_EQ(queueSizes(), (std::vector<size_t>{0, 0, 0}));
}

TEST_F(GameFlushTest, AnErrorInTheFlushIsHandledByTheGame)
{
    mGame.setGameStarted();
    mGame.mFailTimeLimit = true;
    EXPECT_NO_THROW(mGame.flushOutgoingCommands());
    EXPECT_TRUE(mGame.isGameOver());
    EXPECT_EQ(sortedDeleted(), (std::vector<int32_t>{1, 2, 3}));
    // Each queue now holds the report of the error to that seat.
    EXPECT_EQ(queueSizes(), (std::vector<size_t>{1, 1, 1}));
}

TEST(GameDisplayStateTest, EachDeliveryStepsTheCounterDownThroughItsHooks)
{
    const struct {
        int32_t start;
        std::vector<std::string> hooks;
    } cases[] = {
        {0, {}},
        {1, {"last"}},
        {2, {"first", "last"}},
        {4, {"first", "last"}},
    };
    for (const auto& testCase : cases) {
        FlushGame game;
        game.setDisplayState(testCase.start);
        for (int delivery = 0; delivery < 5; ++delivery)
            game.getDisplayActions();
        EXPECT_EQ(game.mHooks, testCase.hooks) << testCase.start;
        EXPECT_EQ(game.getDisplayState(), 0) << testCase.start;
    }

    FlushGame game;
    game.setDisplayState(3);
    game.getDisplayActions();
    EXPECT_TRUE(game.mHooks.empty());
    EXPECT_EQ(game.getDisplayState(), 2);
    game.getDisplayActions();
    EXPECT_EQ(game.mHooks, std::vector<std::string>{"first"});
}

// A turn in a broad phase of the game layer's.
class FlushPhaseTurn : public GameTurn
{
public:
    explicit FlushPhaseTurn(int32_t broadPhaseID) : mBroadPhaseID(broadPhaseID) {}
    int32_t getCurrentBroadPhaseID() const override { return mBroadPhaseID; }

private:
    int32_t mBroadPhaseID;
};

// The board shortens or skips the pauses of some phases, so the pause names
// the broad phase of the current turn.
TEST(GameDisplayStateTest, APauseCarriesItsLengthAndThePhase)
{
    const struct {
        int32_t broadPhaseID;
        int32_t milliseconds;
    } cases[] = {{0, 1500}, {20031, 250}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.broadPhaseID);
        FlushGame game;
        game.setGameID(42);
        if (testCase.broadPhaseID)
            game.setCurrentTurn(new FlushPhaseTurn(testCase.broadPhaseID));
        game.queuePause(testCase.milliseconds);
        ASSERT_EQ(game.getDisplayActions().size(), 1u);
        const DisplayAction* pause = game.getDisplayActions().front();
        EXPECT_EQ(pause->getType(), 95);
        ASSERT_EQ(pause->getNumArgs(), 3u);
        EXPECT_EQ(pause->getArg(0).getValueAsInteger(), 42);
        EXPECT_EQ(pause->getArg(1).getValueAsInteger(), testCase.milliseconds);
        EXPECT_EQ(pause->getArg(2).getValueAsInteger(), testCase.broadPhaseID);
        EXPECT_EQ(game.mFiltered, std::vector<int32_t>{1});
    }

    FlushGame game;
    game.queuePause(1500);
    game.deleteDisplayActions();
    EXPECT_TRUE(game.getDisplayActions().empty());
    game.resetQueueMode();
    EXPECT_EQ(game.getQueueMode(), 3);
}

TEST(GameDisplayStateTest, AnActionForAllButSomeIsFilteredForEachOtherSeat)
{
    const struct {
        std::vector<int32_t> skipped;
        std::vector<int32_t> filtered;
        size_t shown;
    } cases[] = {
        // The local player 1 gets its copy through the filter a second time.
        {{2}, {1, 1, 3, 10}, 1},
        {{1, 10}, {2, 3}, 0},
    };
    for (const auto& testCase : cases) {
        FlushGame game;
        for (int seat = 0; seat < 3; ++seat)
            game.addPlayer(new Player);
        game.addObserver(10);
        // Seating tells the display; those actions do not count.
        game.deleteDisplayActions();
        game.mFiltered.clear();
        auto* action = new DisplayAction(96);
        action->addArg(7);
        if (testCase.skipped.size() == 1)
            game.sendDisplayActionToAllExcept(testCase.skipped[0], action);
        else
            game.sendDisplayActionToAllExcept(testCase.skipped[0], testCase.skipped[1], action);
        EXPECT_EQ(game.mFiltered, testCase.filtered);
        ASSERT_EQ(game.getDisplayActions().size(), testCase.shown);
        if (testCase.shown) {
            EXPECT_EQ(game.getDisplayActions().front()->getArg(0).getValueAsInteger(), 7);
        }
    }
}

} // namespace
