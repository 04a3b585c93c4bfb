/*
 * Checks the message by which a player drags a voter into a category. The fixture sets up a game
 * with logging on and a filled command; one test follows the fields through the byte stream, the
 * other through description, clone and execution. Execution is judged by the line that the game
 * writes to its log in the temporary working directory.
 */
#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "rules/game/vxgame.h"
#include "rules/networking/game_command/vxgamecommand_dragvoter.h"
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

// Player 2 of game 9 moves voter 300 into alien support (20003).
class DragVoterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerGameCommandFactories();
        mGame.setGameID(9);
        mGame.setMatchID(9);
        // The execution test reads the game's log, so logging has to be on before the command
        // runs.
        mGame.setLoggingEnabled(true);
        mGame.setCurrentTurn(mGame.createGameTurn());
        mCommand = std::make_unique<VXGameCommand_DragVoter>(&mGame);
        mCommand->setPlayerID(2);
        mCommand->setEntityID(300);
        mCommand->setCategory(20003);
    }

    // Declared before the game and therefore destroyed after it, so the directory outlasts the
    // game that logs into it.
    TemporaryWorkingDirectory mWorkingDirectory;
    VXGame mGame;
    std::unique_ptr<VXGameCommand_DragVoter> mCommand;
};

TEST_F(DragVoterTest, TheVoterAndTheCategoryFollowTheCommonFields)
{
    const std::vector<uint8_t> bytes = compactInteger(20055) + compactInteger(8) + compactInteger(20055)
                                       + compactInteger(8) + compactInteger(20055) + compactInteger(8)
                                       + std::vector<uint8_t>{0x02, 0x09, 0x00, 0x00, 0x00} // player, game, no time
                                       + compactInteger(300) + compactInteger(20003);
    EXPECT_EQ(archiveBytes(*mCommand), bytes);
    // The loop includes the full length, so one body covers both outcomes: each shorter prefix
    // must fail, and only the whole message may read as complete.
    for (size_t length = 0; length <= bytes.size(); ++length) {
        BinaryStream stream;
        load(stream, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
        VXGameCommand_DragVoter copy;
        const bool complete = copy.reconstructComponentFromData(stream) && !stream.hasMoreData();
        EXPECT_EQ(complete, length == bytes.size()) << length << " bytes";
        if (complete) {
            EXPECT_EQ(copy.getPlayerID(), 2);
            EXPECT_EQ(copy.getEntityID(), 300);
            EXPECT_EQ(copy.getCategory(), 20003);
        }
    }
    std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(20055));
    EXPECT_NE(dynamic_cast<VXGameCommand_DragVoter*>(created.get()), nullptr);
}

TEST_F(DragVoterTest, ItsCopiesDescriptionAndExecutionCarryTheMove)
{
    std::string text;
    mCommand->describe(text);
    EXPECT_EQ(text, "VX Game Command DragVoter\nGameID: 9\nPlayerID: 2\nentityID: 300\ncategory: 20003\n");
    std::unique_ptr<NetworkCommand> clone(mCommand->clone());
    // Changed after cloning, so the 20003 expected below can only come from the clone's own value.
    mCommand->setCategory(20004);
    auto* copy = dynamic_cast<VXGameCommand_DragVoter*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getEntityID(), 300);
    EXPECT_EQ(copy->getCategory(), 20003);
    // The game takes the move through its entry point, which records it.
    EXPECT_TRUE(copy->execute());
    // The record names the category before the voter, the reverse of the byte stream. The game
    // rejects this move, yet execute returned true: its result does not tell whether the move was
    // accepted.
    EXPECT_EQ(mWorkingDirectory.read("hv_game_9.log"), "voterDrag\t2\t20003\t300\n# voterDrag rejected.\n");
    VXGameCommand_DragVoter unbound;
    EXPECT_HV_ASSERT(unbound.execute(), "mGame");
}

} // namespace
