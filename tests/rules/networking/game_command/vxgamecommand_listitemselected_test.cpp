/*
 * Checks the message that reports which item a player chose from a list. The fixture provides a
 * game with logging on, a filled command and its expected bytes. The first test compares command
 * and bytes in both directions and cuts the bytes short; the second follows the choice through
 * description, clone and execution, which ends in a line of the game's log.
 */
#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/networking/game_command/gamecommand_acceptdraw.h"
#include "rules/game/vxgame.h"
#include "rules/networking/game_command/vxgamecommand_listitemselected.h"
#include "rules/networking/game_command/vxgamecommandfactories.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"
#include "testsupport/temporaryworkingdirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The choice 4 of list 11 by player 2 of game 9.
class ListItemSelectedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerGameCommandFactories();
        mGame.setGameID(9);
        mGame.setMatchID(9);
        // Needed for the execution test, which finds the choice in the game's log.
        mGame.setLoggingEnabled(true);
        mGame.setCurrentTurn(mGame.createGameTurn());
        mCommand = std::make_unique<VXGameCommand_ListItemSelected>(&mGame);
        mCommand->setPlayerID(2);
        mCommand->setListID(11);
        mCommand->setChoice(4);
    }

    // Reports through complete whether the bytes were read without failure and used up entirely;
    // bytes left over count as a failure too. The command comes back in either case and is not
    // attached to a game.
    static std::unique_ptr<VXGameCommand_ListItemSelected> read(const std::vector<uint8_t>& bytes, bool& complete)
    {
        BinaryStream stream;
        load(stream, bytes);
        auto command = std::make_unique<VXGameCommand_ListItemSelected>();
        complete = command->reconstructComponentFromData(stream) && !stream.hasMoreData();
        return command;
    }

    const std::vector<uint8_t> kBytes{
        0x45, 0xe5, 0x04, 0x08, 0x45, 0xe5, 0x04, 0x08, 0x45, 0xe5, 0x04, 0x08, // class 20053, version 8, three times
        0x02, 0x09, 0x00, 0x00, 0x00,                                           // player, game, time stamp, no times
        0x0b, 0x04,                                                             // list 11, choice 4
    };

    // The order of these members matters at the end of a test: the command goes first, then the
    // game it points to, then the directory that holds the game's log.
    TemporaryWorkingDirectory mWorkingDirectory;
    VXGame mGame;
    std::unique_ptr<VXGameCommand_ListItemSelected> mCommand;
};

TEST_F(ListItemSelectedTest, TheListAndTheChoiceFollowTheCommonFields)
{
    EXPECT_EQ(archiveBytes(*mCommand), kBytes);
    bool complete = false;
    std::unique_ptr<VXGameCommand_ListItemSelected> copy = read(kBytes, complete);
    ASSERT_TRUE(complete);
    EXPECT_EQ(copy->getPlayerID(), 2);
    EXPECT_EQ(copy->getListID(), 11);
    EXPECT_EQ(copy->getChoice(), 4);
    // Lengths 0 to 18 of the 19 bytes. The commands returned are dropped at once, as only complete
    // matters here.
    for (size_t length = 0; length < kBytes.size(); ++length) {
        read(std::vector<uint8_t>(kBytes.begin(), kBytes.begin() + static_cast<std::ptrdiff_t>(length)), complete);
        EXPECT_FALSE(complete) << length << " bytes";
    }
    std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(20053));
    EXPECT_NE(dynamic_cast<VXGameCommand_ListItemSelected*>(created.get()), nullptr);
}

TEST_F(ListItemSelectedTest, ItsCopiesDescriptionAndExecutionCarryTheChoice)
{
    std::string text;
    mCommand->describe(text);
    EXPECT_EQ(text, "VX Game Command ListItemSelected\nGameID: 9\nPlayerID: 2\nID: 11\nchoice: 4\n");
    std::unique_ptr<NetworkCommand> clone(mCommand->clone());
    // The clone was made with choice 4, so this later change must not reach it.
    mCommand->setChoice(5);
    auto* copy = dynamic_cast<VXGameCommand_ListItemSelected*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getGame(), &mGame);
    EXPECT_EQ(copy->getListID(), 11);
    EXPECT_EQ(copy->getChoice(), 4);
    // The game takes the choice through its entry point, which records it.
    EXPECT_TRUE(copy->execute());
    // Player, list and choice, in the order of the byte stream. The comparison is exact, so a
    // further comment line from the game would fail it.
    EXPECT_EQ(mWorkingDirectory.read("hv_game_9.log"), "listItemSelected\t2\t11\t4\n");
    GameCommand_AcceptDraw other(&mGame);
    // The game is the same, but a command of another class cannot be copied from.
    EXPECT_HV_ASSERT(mCommand->copyFrom(other), "clone");
    VXGameCommand_ListItemSelected unbound;
    EXPECT_HV_ASSERT(unbound.execute(), "mGame");
}

} // namespace
