/*
 * Checks which outgoing queues of a match a sent command lands in, and who owns the command object
 * afterwards. The tests send a command class that counts its live objects, compare the queue sizes
 * per id with an expected map, and compare the live count with the number of commands that should
 * still exist. Clones are counted like originals, so a leaked or wrongly kept command shows up as
 * a number that is too high. The last test covers the command that introduces a card to a player.
 */
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/player.h"
#include "common/networking/game_command/gamecommand.h"
#include "common/networking/game_command/gamecommand_introducecard.h"
#include "common/networking/game_command/gamecommand_readyforstartofgame.h"
#include "testsupport/assertions.h"
#include "cardfixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

// A game command that counts the live commands of its kind, so that a test
// sees which were deleted.
class CountedCommand : public GameCommand
{
public:
    explicit CountedCommand(Game* game) : GameCommand(game) { ++sLive; }
    ~CountedCommand() override { --sLive; }
    // The copy is built with the counting constructor, so clones raise the live count as well.
    // copyFrom is called on the source and fills its argument, which is how a clone keeps the
    // sender's player id.
    NetworkCommand* clone() const override
    {
        auto* copy = new CountedCommand(getGame());
        copyFrom(*copy);
        return copy;
    }

    // Shared by all tests of the process, so each test has to bring it back to 0 or the next one
    // starts with a wrong count.
    static int sLive;
};

int CountedCommand::sLive = 0;

// A match of three seated players and the observers 10 and 11.
class GameRoutingTest : public ::testing::Test
{
protected:
    // Players get the ids 1 to 3 in the order they are added; the tests rely on these numbers.
    void SetUp() override
    {
        for (int seat = 0; seat < 3; ++seat)
            mGame->addPlayer(new Player);
        mGame->addObserver(10);
        mGame->addObserver(11);
    }

    void TearDown() override
    {
        // The game still owns what it queued; once it is gone, nothing of
        // the kind may be left.
        mGame.reset();
        EXPECT_EQ(CountedCommand::sLive, 0);
    }

    // The caller owns the result until it is passed to one of the game's send methods.
    CountedCommand* command(int32_t playerID = 2)
    {
        auto* made = new CountedCommand(mGame.get());
        made->setPlayerID(playerID);
        return made;
    }

    // The number of queued commands per player id that has any.
    std::map<int32_t, size_t> queued()
    {
        std::map<int32_t, size_t> counts;
        // Ids with an empty queue are left out, so an expected map names just the receivers.
        for (int32_t playerID : {1, 2, 3, 10, 11}) {
            if (const size_t count = mGame->getOutgoingCommands(playerID).size())
                counts[playerID] = count;
        }
        return counts;
    }

    // Held by pointer so that TearDown can destroy the game before it counts the commands.
    std::unique_ptr<Game> mGame = std::make_unique<Game>();
};

TEST_F(GameRoutingTest, TheAuthorityRelaysAPlayersCommandToEverybodyElse)
{
    mGame->setServerMode(true);
    mGame->sendGameCommand(2, command());
    EXPECT_EQ(queued(), (std::map<int32_t, size_t>{{1, 1}, {3, 1}, {10, 1}, {11, 1}}));
    // Each queue holds a clone of its own, still from player 2.
    GameCommand* first = mGame->peekOutgoingCommand(1);
    GameCommand* third = mGame->peekOutgoingCommand(3);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, third);
    EXPECT_NE(dynamic_cast<CountedCommand*>(first), nullptr);
    EXPECT_EQ(first->getPlayerID(), 2);
    // Five ids less the sender make four clones; a fifth live command would be the one passed in.
    EXPECT_EQ(CountedCommand::sLive, 4);
}

TEST_F(GameRoutingTest, AClientQueuesACommandUnderItsPlayerAndPlayerZeroReachesEverybody)
{
    mGame->sendGameCommand(2, command());
    EXPECT_EQ(queued(), (std::map<int32_t, size_t>{{2, 1}}));
    mGame->sendGameCommand(0, command());
    EXPECT_EQ(queued(), (std::map<int32_t, size_t>{{1, 1}, {2, 2}, {3, 1}, {10, 1}, {11, 1}}));
    // The command passed in is gone: only the clones live.
    EXPECT_EQ(CountedCommand::sLive, 6);
    // Player 0 means everybody here too: five more clones on top of the six.
    mGame->sendCommandToPlayer(0, command());
    EXPECT_EQ(CountedCommand::sLive, 11);
}

TEST_F(GameRoutingTest, TheBroadcastFamilySkipsTheGivenPlayers)
{
    // Every command comes from player 2, and queue 2 still receives it in each case: only the ids
    // given to the method are skipped, not the sender.
    const struct {
        std::function<void(Game&, GameCommand*)> send;
        std::map<int32_t, size_t> expected;
    } cases[] = {
        {[](Game& game, GameCommand* sent) { game.broadcastCommand(sent); },
         {{1, 1}, {2, 1}, {3, 1}, {10, 1}, {11, 1}}},
        {[](Game& game, GameCommand* sent) { game.sendCommandToAllPlayers(sent); },
         {{1, 1}, {2, 1}, {3, 1}, {10, 1}, {11, 1}}},
        {[](Game& game, GameCommand* sent) { game.sendCommandToAllExcept(10, sent); },
         {{1, 1}, {2, 1}, {3, 1}, {11, 1}}},
        {[](Game& game, GameCommand* sent) { game.sendCommandToAllExceptTwo(3, 1, sent); },
         {{2, 1}, {10, 1}, {11, 1}}},
    };
    for (const auto& testCase : cases) {
        testCase.send(*mGame, command());
        EXPECT_EQ(queued(), testCase.expected);
        // The cases share one game, so the queues are emptied in between or the counts would add
        // up. No queue has the id 0, so no command is spared.
        mGame->discardOutgoingCommands(0);
        EXPECT_EQ(CountedCommand::sLive, 0);
    }
}

TEST_F(GameRoutingTest, AnObserversClientKeepsOnlyTheReadyForStartCommand)
{
    mGame->setObserverMode(true);
    mGame->sendCommandToPlayer(1, command());
    // A dropped command is deleted at once, not left to the caller.
    EXPECT_EQ(CountedCommand::sLive, 0);
    mGame->sendCommandToPlayer(1, new GameCommand_ReadyForStartOfGame(mGame.get()));
    EXPECT_EQ(queued(), (std::map<int32_t, size_t>{{1, 1}}));
    EXPECT_NE(dynamic_cast<GameCommand_ReadyForStartOfGame*>(mGame->peekOutgoingCommand(1)), nullptr);
}

TEST_F(GameRoutingTest, AGameOverOrStandaloneQueuesNothing)
{
    for (const bool standalone : {true, false}) {
        // A new game for each pass, so that just one of the two conditions holds at a time.
        Game game;
        game.addPlayer(new Player);
        if (standalone)
            game.setStandaloneGame(true);
        else
            game.setGameOver();
        game.sendCommandToPlayer(1, new CountedCommand(&game));
        game.sendGameCommand(0, new CountedCommand(&game));
        EXPECT_EQ(CountedCommand::sLive, 0);
        EXPECT_EQ(game.peekOutgoingCommand(1), nullptr);
    }
}

TEST_F(GameRoutingTest, QueuesHandOutTheirCommandsInOrder)
{
    // Nobody has the id 7; asking for its commands gives null and is no error.
    EXPECT_EQ(mGame->popOutgoingCommand(7), nullptr);
    EXPECT_EQ(mGame->peekOutgoingCommand(7), nullptr);
    CountedCommand* first = command();
    CountedCommand* second = command();
    // Sent to a single player, the object itself is queued and not a clone, which is why the
    // pointers can be compared below.
    mGame->sendCommandToPlayer(2, first);
    mGame->sendCommandToPlayer(2, second);
    EXPECT_EQ(mGame->peekOutgoingCommand(2), first);
    // Popping hands ownership to the caller; without the unique_ptr the command would still be
    // counted in TearDown.
    std::unique_ptr<GameCommand> popped(mGame->popOutgoingCommand(2));
    EXPECT_EQ(popped.get(), first);
    popped.reset(mGame->popOutgoingCommand(2));
    EXPECT_EQ(popped.get(), second);
    EXPECT_EQ(mGame->popOutgoingCommand(2), nullptr);
}

TEST_F(GameRoutingTest, DiscardingKeepsTheCommandsOfTheGivenIdAlive)
{
    CountedCommand* mine = command(1);
    mGame->sendCommandToPlayer(1, mine);
    mGame->sendCommandToPlayer(2, command());
    mGame->sendCommandToPlayer(3, command());
    // All three queues are emptied, but of the three commands the one for id 1 is not deleted.
    mGame->discardOutgoingCommands(1);
    EXPECT_EQ(queued(), (std::map<int32_t, size_t>{}));
    // The caller has handed the local player's command on and deletes it.
    EXPECT_EQ(CountedCommand::sLive, 1);
    delete mine;
}

// A card with a definition, introduced to player 2.
class CardIntroductionTest : public CardTest
{
};

TEST_F(CardIntroductionTest, ACardIsIntroducedOnBehalfOfItsOwner)
{
    mGame.addPlayer(new Player);
    const int32_t archetypeID = addDefinition(5, "Scout")->getArchetypeID();
    Card* card = mGame.addCard(1);
    card->setArchetypeID(archetypeID);
    mGame.introduceCard(2, card);
    auto* introduction = dynamic_cast<GameCommand_IntroduceCard*>(mGame.peekOutgoingCommand(2));
    ASSERT_NE(introduction, nullptr);
    // The command names the card's owner, player 1, although it lies in the queue of player 2.
    EXPECT_EQ(introduction->getPlayerID(), 1);
    EXPECT_EQ(introduction->getIntroducedCardID(), card->getElementID());
    EXPECT_EQ(introduction->getIntroducedPropertyInstanceID().first, archetypeID);

    EXPECT_HV_ASSERT(mGame.introduceCard(2, nullptr), "card");
    // Never added to a game, so it has no player id and fails the second precondition.
    Card ownerless;
    EXPECT_HV_ASSERT(mGame.introduceCard(2, &ownerless), "card->getPlayerID()");
}

} // namespace
