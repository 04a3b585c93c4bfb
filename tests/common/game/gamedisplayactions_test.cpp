#include "common/game/game.h"
#include "testsupport/assertions.h"

#include <gtest/gtest.h>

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

} // namespace
