/*
 * Checks which display actions end up in a game's queue. An action passed to queueDisplayAction or
 * sendDisplayAction has to be valid, arrive before the game is over and pass filterDisplayAction
 * before it can be read back from getDisplayActions. Two subclasses override the filter to refuse
 * actions; a refusing override deletes the action itself, since the tests keep no pointer to it.
 */
#include "common/game/game.h"
#include "testsupport/assertions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(GameDisplayActionsTest, QueuesValidActionsInOrder)
{
    Game game;
    game.queueDisplayAction(new DisplayAction(21));
    game.queueDisplayAction(new DisplayAction(96));
    ASSERT_EQ(game.getDisplayActions().size(), 2u);
    EXPECT_EQ(game.getDisplayActions().front()->getType(), 21);
    EXPECT_EQ(game.getDisplayActions().back()->getType(), 96);
}

TEST(GameDisplayActionsTest, AnInvalidActionIsNotQueued)
{
    Game game;
    // A DisplayAction built without a type is not valid, so the assertion fires before anything
    // reaches the queue.
    EXPECT_HV_ASSERT(game.queueDisplayAction(new DisplayAction), "displayAction->isValid()");
    EXPECT_TRUE(game.getDisplayActions().empty());
}

// A game that shows its player nothing.
class SilentGame : public Game
{
public:
    bool filterDisplayAction(int32_t playerID, DisplayAction* displayAction) override
    {
        delete displayAction;
        return false;
    }
};

TEST(GameDisplayActionsTest, RefusedActionsAreLeftToTheFilter)
{
    SilentGame game;
    game.queueDisplayAction(new DisplayAction(21));
    EXPECT_TRUE(game.getDisplayActions().empty());
}

TEST(GameDisplayActionsTest, NothingIsQueuedOnceTheGameIsOver)
{
    Game game;
    game.setGameOver();
    game.queueDisplayAction(new DisplayAction(21));
    game.sendDisplayAction(0, new DisplayAction(21));
    EXPECT_TRUE(game.getDisplayActions().empty());
}

TEST(GameDisplayActionsTest, AnActionForAPlayerIsShownOnlyToTheLocalUserOfAClient)
{
    // An action is shown when the game is a client or standalone and the id is 0 or the game's
    // own, here 2. Id 2 in plain server mode queues nothing, while the same id in a standalone
    // server game queues one action.
    const struct {
        bool serverMode, standalone;
        int32_t playerID;
        bool shown;
    } cases[] = {
        {false, false, 0, true}, {false, false, 2, true},  {false, false, 1, false},
        {true, false, 2, false}, {true, false, 0, false},  {true, true, 2, true},
        {false, true, 3, false},
    };
    for (const auto& testCase : cases) {
        Game game;
        game.setMyPlayerID(2);
        game.setServerMode(testCase.serverMode);
        game.setStandaloneGame(testCase.standalone);
        game.sendDisplayAction(testCase.playerID, new DisplayAction(96));
        EXPECT_EQ(game.getDisplayActions().size(), testCase.shown ? 1u : 0u)
            << testCase.serverMode << testCase.standalone << testCase.playerID;
    }
    Game game;
    EXPECT_HV_ASSERT(game.sendDisplayAction(0, new DisplayAction), "displayAction->isValid()");
}

// A game that shows nothing to player 3 and notes whom it was asked about.
class PickyGame : public Game
{
public:
    bool filterDisplayAction(int32_t playerID, DisplayAction* displayAction) override
    {
        mAsked.push_back(playerID);
        if (playerID != 3)
            return true;
        delete displayAction;
        return false;
    }

    std::vector<int32_t> mAsked;
};

TEST(GameDisplayActionsTest, AnAddressedActionIsFilteredForItsPlayerThenForTheLocalUser)
{
    PickyGame game;
    game.setStandaloneGame(true);
    game.sendDisplayAction(3, new DisplayAction(96));
    game.sendDisplayAction(0, new DisplayAction(96));
    // Id 3 is refused at the first question, so the filter is not asked again about an action it
    // has deleted. Id 0 passes and is then asked about as the local user 1, which leaves one
    // queued action.
    EXPECT_EQ(game.mAsked, (std::vector<int32_t>{3, 0, 1}));
    EXPECT_EQ(game.getDisplayActions().size(), 1u);
}

} // namespace
