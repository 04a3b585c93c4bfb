/*
 * Checks the setup command of the game from its bytes to its effect on a VXGame. The fixture fills
 * mGame and builds mCommand on it; upToTheGenericSetup gives the bytes before the map and the
 * clocks, and read turns bytes back into an unbound command. The tests cover the present layout,
 * two older ones, a setup carried out on a client's own game, and one refused for its version. The
 * client application's queue of display actions is shared between tests, so it is emptied around
 * its use.
 */
#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/networking/game_command/gamecommandfactories.h"
#include "rules/game/vxgame.h"
#include "rules/networking/game_command/vxgamecommand_setupgame.h"
#include "rules/networking/game_command/vxgamecommandfactories.h"
#include "testsupport/assertions.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/streambytes.h"
#include "testsupport/temporaryworkingdirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Game 9 on map 4 with clocks of 300 seconds, 30 of grace, 10 more per
// lengthening and 60 of extra time; the setup seats accounts 501 and 502 for
// match 77, this side in seat 1.
class VXSetupGameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setTestNetworkDefaults();
        registerAllGameCommands();
        registerGameCommandFactories();
        mGame.setGameID(9);
        mGame.setMatchID(9);
        mGame.setMapID(4);
        mGame.setClassicTimer(300);
        mGame.setClassicTimerGrace(30);
        mGame.setClassicTimerLengthIncrement(10);
        mGame.setPlayerExtraTime(60);
        // No setter gives the command a map or clocks, so they can only reach it from mGame. The
        // game must therefore be filled in before the command is built on it.
        mCommand = std::make_unique<VXGameCommand_SetupGame>(&mGame);
        mCommand->setPlayerID(1);
        mCommand->setGameVersion(0);
        mCommand->setPlayerCount(2);
        mCommand->setPlayerOrderData({1, 2});
        mCommand->setOrderedAccountIDs({501, 502});
        mCommand->setMatchID(77);
    }

    // The application outlives the fixture, so an action left in its queue would be counted by a
    // later test.
    void TearDown() override { ClientApplication::instance()->clearDisplayActions(); }

    // Hands back the command even when reading failed, so callers must look at complete before
    // trusting its fields. Complete also demands an empty stream: an archive with surplus bytes
    // counts as unread.
    static std::unique_ptr<VXGameCommand_SetupGame> read(const std::vector<uint8_t>& bytes, bool& complete)
    {
        BinaryStream stream;
        load(stream, bytes);
        auto command = std::make_unique<VXGameCommand_SetupGame>();
        complete = command->reconstructComponentFromData(stream) && !stream.hasMoreData();
        return command;
    }

    // The header of class 20009 with the version four times, the common
    // fields and the generic setup.
    static std::vector<uint8_t> upToTheGenericSetup(uint8_t version)
    {
        std::vector<uint8_t> bytes;
        // A header takes four bytes, three for the class and one for the version, so the four of
        // them fill 16 bytes and the version has to be changed in all of them together.
        for (int layer = 0; layer < 4; ++layer)
            bytes.insert(bytes.end(), {0x49, 0xe2, 0x04, version});
        bytes.insert(bytes.end(), {
                                      0x01, 0x09, 0x00, 0x00, 0x00,       // player 1, game 9, time stamp, no times
                                      0x09, 0x00, 0x00, 0x02,             // game 9, servers 0 and 0, 2 players
                                      0x02, 0x01, 0x02,                   // order data 1, 2
                                      0x02, 0x25, 0x1f, 0x26, 0x1f,       // accounts 501, 502
                                      0x00, 0x2d, 0x04,                   // no version, match 77
                                      0x00, 0x00, 0x00, 0x00, 0x00,       // duration, types, flag, number
                                      0x00, 0x00,                         // no keyed lists, league 0
                                  });
        return bytes;
    }

    TemporaryWorkingDirectory mWorkingDirectory;
    // mCommand points at mGame and is declared after it, so it is destroyed while the game still
    // exists.
    VXGame mGame;
    std::unique_ptr<VXGameCommand_SetupGame> mCommand;
};

TEST_F(VXSetupGameTest, TheMapAndTheClocksFollowTheGenericSetup)
{
    std::vector<uint8_t> expected = upToTheGenericSetup(0x0b);
    expected.insert(expected.end(), {0x04, 0x2c, 0x12, 0x2e, 0x01, 0x0a, 0x2c, 0x03});  // 4, 300, 30, 10, 60
    const std::vector<uint8_t> bytes = archiveBytes(*mCommand);
    EXPECT_EQ(bytes, expected);

    BinaryStream stream;
    load(stream, bytes);
    int32_t classID = 0;
    // Peeking leaves the class in the stream, which matters because reconstructComponentFromData
    // reads the header again from its start.
    ASSERT_TRUE(stream.peekInt(classID));
    std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
    auto* setup = dynamic_cast<VXGameCommand_SetupGame*>(created.get());
    ASSERT_NE(setup, nullptr);
    ASSERT_TRUE(setup->reconstructComponentFromData(stream));
    EXPECT_EQ(archiveBytes(*setup), bytes);
    bool complete = false;
    // Stops short of the full length, unlike the read above, so every pass must fail. The command
    // is dropped at once, since just the flag is of interest.
    for (size_t length = 0; length < bytes.size(); ++length) {
        read(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)), complete);
        EXPECT_FALSE(complete) << length << " bytes";
    }
    // The generic setup's archive is not this one's.
    GameCommand_SetupGame generic(&mGame);
    read(archiveBytes(generic), complete);
    EXPECT_FALSE(complete);
}

TEST_F(VXSetupGameTest, OlderStoredSetupsLackTheClocksOrTheExtraTime)
{
    // The version decides how many fields follow the generic setup: 0x09 has the map alone, 0x0a
    // adds 300 and 30, 0x0b adds 10 and 60 as well. A field the version lacks reads as 0, except
    // the grace, which reads as -1; a reader can so tell a missing grace from a grace of 0.
    const struct {
        uint8_t version;
        std::vector<uint8_t> own;
        int32_t classicTimer;
        int32_t grace;
        int32_t increment;
        int32_t extraTime;
    } cases[] = {
        {0x09, {0x04}, 0, -1, 0, 0},
        {0x0a, {0x04, 0x2c, 0x12, 0x2e, 0x01}, 300, 30, 0, 0},
        {0x0b, {0x04, 0x2c, 0x12, 0x2e, 0x01, 0x0a, 0x2c, 0x03}, 300, 30, 10, 60},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testing::Message() << "version " << int(testCase.version));
        std::vector<uint8_t> bytes = upToTheGenericSetup(testCase.version);
        bytes.insert(bytes.end(), testCase.own.begin(), testCase.own.end());
        bool complete = false;
        std::unique_ptr<VXGameCommand_SetupGame> setup = read(bytes, complete);
        ASSERT_TRUE(complete);
        EXPECT_EQ(setup->getMatchID(), 77);
        EXPECT_EQ(setup->getMapID(), 4);
        EXPECT_EQ(setup->getClassicTimer(), testCase.classicTimer);
        EXPECT_EQ(setup->getClassicTimerGrace(), testCase.grace);
        EXPECT_EQ(setup->getClassicTimerLengthIncrement(), testCase.increment);
        EXPECT_EQ(setup->getPlayerExtraTime(), testCase.extraTime);
    }
}

TEST_F(VXSetupGameTest, AReceivedSetupSetsUpTheGameWithItsMapAndClocksButKeepsTheServer)
{
    VXGame client;
    client.setGameID(12);
    client.setServerID(1);
    // Servers 1 and 2 differ on purpose: the client must still have 1 after the setup, while match
    // 77, player 1, the map and the clocks are taken over.
    mCommand->setServerID(2);
    std::unique_ptr<NetworkCommand> copy(mCommand->clone());
    auto& setup = dynamic_cast<VXGameCommand_SetupGame&>(*copy);
    // As the client receives it: bound to its own game.
    setup.bindToGame(&client);
    EXPECT_TRUE(setup.execute());
    EXPECT_TRUE(client.isGameSetup());
    EXPECT_EQ(client.getMatchID(), 77);
    EXPECT_EQ(client.getServerID(), 1);
    EXPECT_EQ(client.getMyPlayerID(), 1);
    EXPECT_EQ(client.getMapID(), 4);
    EXPECT_EQ(client.getClassicTimer(), 300);
    EXPECT_EQ(client.getClassicTimerGrace(), 30);
    EXPECT_EQ(client.getClassicTimerLengthIncrement(), 10);
    EXPECT_EQ(client.getPlayerExtraTime(), 60);

    std::string text;
    setup.describe(text);
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix. The text names game 12, the client's, because the description follows the game the
    // command is bound to and not game 9 it was built on.
    EXPECT_EQ(text.rfind("Setup VXGame Game Command\nSetup Game Game Command\nGameID: 12\nPlayerID: 1\n", 0), 0u);
    EXPECT_NE(text.find("LeagueID: 0\nMap ID: 4\nclassicTimer: 300\nclassicTimerGrace: 30\n"
                        "classicTimerLengthIncrement: 10\nplayerExtraTime: 60\n"),
              std::string::npos);
}

TEST_F(VXSetupGameTest, ASetupOfAnotherVersionPostsTheNoticeAndSetsNothing)
{
    mGame.setGameVersion(14);
    // The fixture left map 4 here, the same map the setup carries. With 0 in its place, a setup
    // that wrote anything before noticing the version would show.
    mGame.setMapID(0);
    mCommand->setGameVersion(15);
    ClientApplication::instance()->clearDisplayActions();
    std::unique_ptr<Exception> thrown = catchException([&] { mCommand->execute(); });
    ASSERT_NE(thrown, nullptr);
    // The game's own version stands first in the message and the setup's second, so 14 != 15 means
    // a game of 14 that received a setup of 15.
    EXPECT_EQ(thrown->getErrorMsg(), "ERROR! GAME HAS WRONG VERSION! 14 != 15");
    DisplayActionList& actions = ClientApplication::instance()->getDisplayActionQueue();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions.front()->getType(), 20);
    EXPECT_FALSE(mGame.isGameSetup());
    EXPECT_EQ(mGame.getMapID(), 0);
    // Match 9 is the fixture's value; a setup that had gone through would have put 77 here.
    EXPECT_EQ(mGame.getMatchID(), 9);
}

} // namespace
