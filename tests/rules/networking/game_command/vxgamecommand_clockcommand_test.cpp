/*
 * Checks the message that carries three maps keyed by player: which clocks run, the time and the
 * extra time. The fixture builds one filled command and the bytes expected for it, and the tests
 * compare the two in both directions, cut the bytes short, and look at the description, the clone
 * and the behaviour without a game. A command read from bytes has no game, whereas the fixture's
 * command points to mGame.
 */
#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/networking/game_command/gamecommand_acceptdraw.h"
#include "rules/game/vxgame.h"
#include "rules/networking/game_command/vxgamecommand_clockcommand.h"
#include "rules/networking/game_command/vxgamecommandfactories.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Running = std::map<int32_t, bool>;
using Seconds = std::map<int32_t, int32_t>;

// The command of player 2 of game 9 with the clocks of two players.
class ClockCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Done before each test, since the first test asks the component factory for class 20092.
        registerGameCommandFactories();
        mGame.setGameID(9);
        mCommand = std::make_unique<VXGameCommand_ClockCommand>(&mGame);
        mCommand->setPlayerID(2);
        // The maps differ in size and values, so a swap of two of them would change the bytes.
        mCommand->setClockData({{1, true}, {2, false}}, {{1, 90}, {2, 3}}, {{2, 30}});
    }

    // Sets complete only if the fields were read and no byte is left over. The command is returned
    // either way, so a caller must look at complete before it relies on the values.
    static std::unique_ptr<VXGameCommand_ClockCommand> read(const std::vector<uint8_t>& bytes, bool& complete)
    {
        BinaryStream stream;
        load(stream, bytes);
        auto command = std::make_unique<VXGameCommand_ClockCommand>();
        complete = command->reconstructComponentFromData(stream) && !stream.hasMoreData();
        return command;
    }

    static std::string describe(const GameCommand& command)
    {
        std::string text;
        command.describe(text);
        return text;
    }

    const std::vector<uint8_t> kBytes{
        0x4c, 0xe7, 0x04, 0x08, 0x4c, 0xe7, 0x04, 0x08, 0x4c, 0xe7, 0x04, 0x08, // class 20092, version 8, three times
        0x02, 0x09, 0x00, 0x00, 0x00,                                           // player, game, time stamp, no times
        0x02, 0x01, 0x01, 0x02, 0x00,                                           // running: 1 yes, 2 no
        0x02, 0x01, 0x2a, 0x05, 0x02, 0x03,                                     // time: 1 -> 90, 2 -> 3
        0x01, 0x02, 0x2e, 0x01,                                                 // extra: 2 -> 30
    };

    // The game is declared before the command that points to it, so the command is destroyed
    // first.
    VXGame mGame;
    std::unique_ptr<VXGameCommand_ClockCommand> mCommand;
};

TEST_F(ClockCommandTest, TheThreeMapsFollowTheCommonFieldsInAscendingPlayerID)
{
    EXPECT_EQ(archiveBytes(*mCommand), kBytes);
    bool complete = false;
    // The local variable hides the fixture's function of the same name, hence the qualified call.
    std::unique_ptr<VXGameCommand_ClockCommand> read = ClockCommandTest::read(kBytes, complete);
    ASSERT_TRUE(complete);
    EXPECT_EQ(read->getPlayerID(), 2);
    EXPECT_EQ(read->getRunning(), (Running{{1, true}, {2, false}}));
    EXPECT_EQ(read->getTime(), (Seconds{{1, 90}, {2, 3}}));
    EXPECT_EQ(read->getExtra(), (Seconds{{2, 30}}));
    // The factory makes the class by its id.
    std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(20092));
    EXPECT_NE(dynamic_cast<VXGameCommand_ClockCommand*>(created.get()), nullptr);
}

TEST_F(ClockCommandTest, EveryShortReadFails)
{
    // Runs from 0 bytes to one byte less than the whole, so a cut inside the headers, the common
    // fields and each map is covered.
    for (size_t length = 0; length < kBytes.size(); ++length) {
        bool complete = true;
        read(std::vector<uint8_t>(kBytes.begin(), kBytes.begin() + static_cast<std::ptrdiff_t>(length)), complete);
        EXPECT_FALSE(complete) << length << " bytes";
    }
}

TEST_F(ClockCommandTest, TheDescriptionHasNoLinesOfItsOwn)
{
    const std::string expected = "VXGame Command Clock Command\nGameID: 9\nPlayerID: 2\n";
    EXPECT_EQ(describe(*mCommand), expected);
    // This command has no clock data but the same description, which shows that the maps add
    // nothing to the text.
    VXGameCommand_ClockCommand request(&mGame);
    request.setPlayerID(2);
    EXPECT_EQ(describe(request), expected);
}

TEST_F(ClockCommandTest, AClonesMapsAreItsOwn)
{
    std::unique_ptr<NetworkCommand> clone(mCommand->clone());
    // Emptying the original after the clone was made would empty the clone too if they shared
    // their maps.
    mCommand->setClockData({}, {}, {});
    auto* clocks = dynamic_cast<VXGameCommand_ClockCommand*>(clone.get());
    ASSERT_NE(clocks, nullptr);
    EXPECT_EQ(clocks->getGame(), &mGame);
    EXPECT_EQ(clocks->getPlayerID(), 2);
    EXPECT_EQ(clocks->getTime(), (Seconds{{1, 90}, {2, 3}}));
    EXPECT_EQ(clocks->getExtra(), (Seconds{{2, 30}}));
    // Another command class is no valid source for a copy, even with the same game.
    GameCommand_AcceptDraw other(&mGame);
    EXPECT_HV_ASSERT(mCommand->copyFrom(other), "clone");
}

TEST_F(ClockCommandTest, ACommandWithoutAGameFailsItsExecutionAndItsClone)
{
    VXGameCommand_ClockCommand unbound;
    EXPECT_HV_ASSERT(unbound.execute(), "mGame");
    // The delete frees the clone in case the call returns one instead of asserting.
    EXPECT_HV_ASSERT(delete unbound.clone(), "mGame");
}

} // namespace
