#include "commandfixture.h"
#include "storedcommand.h"

#include "common/command/commandobject.h"
#include "common/game/game.h"
#include "common/game/playelement.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using CommandElementIDTest = CommandTest;

constexpr int32_t kPlayerElementIDs = 100000;

} // namespace

// Commands count downwards from -1 under a key of their own, so building
// them changes no player's numbering and a later card of a player gets the
// number it would have got without them.
TEST_F(CommandElementIDTest, CommandsAreNumberedApartFromThePlayersElements)
{
    const std::map<int32_t, int32_t> playerCounters = mGame.getElementCounters();
    std::vector<std::unique_ptr<StoredCommand>> commands;
    for (int count = 0; count < 3; ++count)
        commands.push_back(std::make_unique<StoredCommand>(&mEnvironment));
    EXPECT_EQ(commands[0]->getElementID(), -1);
    EXPECT_EQ(commands[1]->getElementID(), -2);
    EXPECT_EQ(commands[2]->getElementID(), -3);
    EXPECT_EQ(mGame.getPlayElement(-2), commands[1].get());

    std::map<int32_t, int32_t> expected = playerCounters;
    expected[Game::kCommandElementCounterKey] = 3;
    EXPECT_EQ(mGame.getElementCounters(), expected);
    Card* card = mGame.addCard(1);
    EXPECT_EQ(card->getElementID(), kPlayerElementIDs + playerCounters.at(1) + 1);
}

// However long a match runs, its commands never reach a player's range: the
// ids of the first player's elements stay theirs.
TEST_F(CommandElementIDTest, ALongMatchsCommandsNeverMeetAPlayersElements)
{
    mGame.setElementCounter(Game::kCommandElementCounterKey, kPlayerElementIDs - 1);
    mGame.setElementCounter(0, kPlayerElementIDs - 1);
    PlayElement* holder = mGame.getPlayElement(kPlayerElementIDs + 1);
    ASSERT_NE(holder, nullptr);
    StoredCommand last(&mEnvironment);
    StoredCommand beyond(&mEnvironment);
    EXPECT_EQ(last.getElementID(), -kPlayerElementIDs);
    EXPECT_EQ(beyond.getElementID(), -kPlayerElementIDs - 1);
    EXPECT_EQ(mGame.getPlayElement(kPlayerElementIDs + 1), holder);
    EXPECT_EQ(mGame.getPlayElement(beyond.getElementID()), &beyond);
    EXPECT_EQ(mGame.getElementCounter(0), kPlayerElementIDs - 1);
}

// A restore may bring commands numbered beyond the count it brings (an older
// save): a new command passes over their ids.
TEST_F(CommandElementIDTest, AnIdStillRegisteredIsPassedOver)
{
    PlayElement restored;
    mGame.setPlayElement(-1, &restored);
    mGame.setPlayElement(-2, &restored);
    StoredCommand command(&mEnvironment);
    EXPECT_EQ(command.getElementID(), -3);
    EXPECT_EQ(mGame.getPlayElement(-1), &restored);
    mGame.removePlayElement(-1);
    mGame.removePlayElement(-2);
}

// An element leaves the registry only where the entry is its own: one whose
// id another element took over, or whose id was refused, leaves that other
// element registered.
TEST_F(CommandElementIDTest, AnElementRemovesOnlyItsOwnEntry)
{
    auto* replaced = new StoredCommand(&mEnvironment);
    const int32_t replacedID = replaced->getElementID();
    StoredCommand successor;
    successor.setGame(&mGame);
    successor.setElementID(replacedID);
    mGame.setPlayElement(replacedID, &successor);
    delete replaced;
    EXPECT_EQ(mGame.getPlayElement(replacedID), &successor);

    PlayElement* holder = mGame.getPlayElement(kPlayerElementIDs + 1);
    ASSERT_NE(holder, nullptr);
    auto* refused = new PlayElement;
    refused->setPlayerID(1);
    mGame.setElementCounter(1, 0);
    refused->addToGame(&mGame);
    EXPECT_EQ(refused->getElementID(), kPlayerElementIDs + 1);
    EXPECT_EQ(mGame.getPlayElement(kPlayerElementIDs + 1), holder);
    delete refused;
    EXPECT_EQ(mGame.getPlayElement(kPlayerElementIDs + 1), holder);
    mGame.removePlayElement(replacedID);
}
