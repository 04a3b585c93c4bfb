/*
 * Checks the command that prepares a game for a match: its archived layout, the reading of older
 * stored layouts, its effect on a game and its translation between servers. One helper fills a
 * command with fixed values, another writes by hand the stream an older version would have stored,
 * and the same numbers recur in the expectations. Executing compares the rules version first, so a
 * refused setup must leave the game as it was and report the refusal both by an exception and by a
 * display action.
 */
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "gamecommandfixture.h"
#include "testsupport/assertions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class SetupGameTest : public GameCommandTest
{
protected:
    void TearDown() override
    {
        // A refused setup puts its message in the queue of the application, which is shared
        // between tests, so it is emptied before the base cleans up.
        ClientApplication::instance()->clearDisplayActions();
        GameCommandTest::TearDown();
    }

    // A setup of seats 1 and 2 for match 77 at the rules version.
    static void fill(GameCommand_SetupGame& command, int32_t gameVersion)
    {
        // The game id and the times used are not set here; they come from the game the command was
        // made on.
        command.setPlayerID(1);
        command.setGameServerID(3);
        command.setServerID(2);
        command.setPlayerCount(2);
        command.setPlayerOrderData({1, 2});
        command.setOrderedAccountIDs({501, 502});
        command.setGameVersion(gameVersion);
        command.setMatchID(77);
        command.addKeyedIntList(4, {8, 9});
        command.setLeagueID(6);
    }
};

TEST_F(SetupGameTest, ASetupIsArchivedWithTheGameIdAgainAndEveryItemOfItsVersion)
{
    GameCommand_SetupGame command(&mGame);
    fill(command, 14);
    // Small numbers take one byte. Larger ones here take two: 0x20 plus the low four bits, then
    // the rest. So 501, which is 31 * 16 + 5, becomes 0x25 0x1f, and 77, which is 4 * 16 + 13,
    // becomes 0x2d 0x04. Lists start with their count. The five zeros are items that fill leaves
    // unset.
    const std::vector<uint8_t> expected = {
        0x23, 0x04, 0x09, 0x23, 0x04, 0x09, 0x23, 0x04, 0x09, // class id 67, version 9, three times
        0x01, 0x09, 0x00, 0x00,                                // PlayerID, GameID, TimeStamp halves
        0x02, 0x03, 0x28, 0x02, 0x05, 0x0c,                    // time used: 3 -> 40, 5 -> 12
        0x09,                                                  // Game ID again
        0x03, 0x02, 0x02,                                      // game server 3, server 2, 2 players
        0x02, 0x01, 0x02,                                      // order data 1, 2
        0x02, 0x25, 0x1f, 0x26, 0x1f,                          // accounts 501, 502
        0x0e, 0x2d, 0x04,                                      // version 14, match 77
        0x00, 0x00, 0x00, 0x00, 0x00,                          // duration, game type, play type, flag, number
        0x01, 0x04, 0x02, 0x08, 0x09,                          // keyed lists: 4 -> {8, 9}
        0x06,                                                  // league 6
    };
    EXPECT_EQ(archiveBytes(command), expected);
}

// A stored setup of the version, with the items that version has: game
// server 3, server 2, seats 1 and 2, duration 30, game type 4, play type 5,
// flag 1, game number 8, keyed lists 4 -> {8}, league 6.
std::vector<uint8_t> storedSetup(int32_t version)
{
    BinaryStream stream;
    for (int header = 0; header < 3; ++header) {
        stream.writeInt(GameCommand_SetupGame::kClassID);
        stream.writeInt(version);
    }
    // Player 1, game 9, two halves of the time stamp, an empty time table, the game id again and
    // game server 3. The time items are written regardless of the version, so the helper suits
    // versions from 2 on.
    for (int32_t value : {1, 9, 0, 0, 0, 9, 3})
        stream.writeInt(value);
    // The server id arrived last but stands in the middle of the record, before the player count.
    // A reader that expected it in an older record would take the count for it and shift what
    // follows.
    if (version >= 9)
        stream.writeInt(2);
    // Two players, then two lists each led by its count of 2: the order 1, 2 and the accounts 501,
    // 502. Rules version 14 and match 77 close the group.
    for (int32_t value : {2, 2, 1, 2, 2, 501, 502, 14, 77})
        stream.writeInt(value);
    // Maps each value to the version that introduced its item, so the values must stay distinct. A
    // version 4 record, for example, gets 30 and 4 but not 5, 1 or 8.
    const std::map<int32_t, int32_t> since = {{30, 3}, {4, 4}, {5, 5}, {1, 6}, {8, 7}};
    for (int32_t value : {30, 4, 5, 1, 8}) {
        if (version >= since.at(value))
            stream.writeInt(value);
    }
    if (version >= 8) {
        // One keyed list with key 4, its length 1 and its value 8, followed by league 6.
        for (int32_t value : {1, 4, 1, 8, 6})
            stream.writeInt(value);
    }
    return bytesOf(stream);
}

TEST_F(SetupGameTest, OlderStoredSetupsReadOnlyTheItemsTheirVersionHas)
{
    // Version 2 has none of the later items, so they read as 0 or empty. Version 8 has them but
    // lacks the server id, which version 9 adds.
    const struct {
        int32_t version;
        int32_t serverID;
        int32_t duration;
        int32_t leagueID;
        size_t keyedLists;
    } cases[] = {
        {2, 0, 0, 0, 0},
        {8, 0, 30, 6, 1},
        {9, 2, 30, 6, 1},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testing::Message() << "version " << testCase.version);
        bool complete = false;
        std::unique_ptr<GameCommand> read = readBack(storedSetup(testCase.version), complete);
        ASSERT_TRUE(complete);
        auto& setup = dynamic_cast<GameCommand_SetupGame&>(*read);
        EXPECT_EQ(setup.getGameServerID(), 3);
        EXPECT_EQ(setup.getServerID(), testCase.serverID);
        EXPECT_EQ(setup.getOrderedAccountIDs(), (std::vector<int32_t>{501, 502}));
        // Match 77 comes after the optional server id, so reading it correctly shows that the
        // reader stayed in step with the record.
        EXPECT_EQ(setup.getMatchID(), 77);
        EXPECT_EQ(setup.getDuration(), testCase.duration);
        EXPECT_EQ(setup.getLeagueID(), testCase.leagueID);
        EXPECT_EQ(setup.getKeyedIntLists().size(), testCase.keyedLists);
    }
}

TEST_F(SetupGameTest, ASetupWithoutVersionSetsTheGameUpWhateverItsVersion)
{
    RulesTestGame game;
    game.setGameVersion(14);
    GameCommand_SetupGame command(&game);
    // Version 0 in the command skips the comparison, so the game with version 14 accepts it.
    fill(command, 0);
    // Set after fill, which sets player 1; the seat given here becomes the game's own seat.
    command.setPlayerID(2);
    EXPECT_TRUE(command.execute());
    EXPECT_TRUE(game.isGameSetup());
    EXPECT_EQ(game.getMyPlayerID(), 2);
    EXPECT_EQ(game.getMatchID(), 77);
    EXPECT_EQ(game.getServerID(), 2);
    EXPECT_EQ(game.getGameServerID(), 3);
    EXPECT_EQ(game.getLeagueID(), 6);
    EXPECT_EQ(game.getOrderedAccountIDs(), (std::vector<int32_t>{501, 502}));
}

TEST_F(SetupGameTest, ASetupOfAnotherVersionIsRefusedBeforeAnythingIsSet)
{
    RulesTestGame game;
    game.setGameVersion(14);
    GameCommand_SetupGame command(&game);
    fill(command, 15);
    // Leaves an empty queue, so the one action counted below is the refusal's.
    ClientApplication::instance()->clearDisplayActions();
    std::unique_ptr<Exception> thrown = catchException([&] { command.execute(); });
    ASSERT_NE(thrown, nullptr);
    // The game's own version stands first and the command's second.
    EXPECT_EQ(thrown->getErrorMsg(), "ERROR! GAME HAS WRONG VERSION! 14 != 15");
    DisplayActionList& actions = ClientApplication::instance()->getDisplayActionQueue();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions.front()->getType(), 20);
    ASSERT_EQ(actions.front()->getNumArgs(), 2u);
    EXPECT_EQ(actions.front()->getArg(0).getValueAsString(),
              "ERROR! GAME HAS VERSION NUMBER DIFFERENT THAN SERVER VERSION!");
    EXPECT_FALSE(actions.front()->getArg(1).getValueAsBoolean());
    // The command carried match 77, server 2 and two accounts. Finding the game's initial values
    // here shows that the version was compared before any of them was stored.
    EXPECT_FALSE(game.isGameSetup());
    EXPECT_EQ(game.getMatchID(), RulesTestGame::kMatchID);
    EXPECT_EQ(game.getServerID(), 0);
    EXPECT_TRUE(game.getOrderedAccountIDs().empty());
}

TEST_F(SetupGameTest, TheSeatsAccountIdsFollowTheServersAndTheMatchIdIsOnlyQualified)
{
    // The server number is held from bit 29 up: account 5 of server 1 is 536870917, and of server
    // 2 it is 1073741829.
    constexpr int32_t kServer1 = 1 << 29;
    constexpr int32_t kServer2 = 2 << 29;
    // From 1 to 2, a bare account gains server 1 and one of server 2 becomes bare, but match id
    // kServer2 + 7 keeps its server, unlike an account. Between equal servers nothing changes, not
    // even kServer2 + 5. A sender of -1 leaves bare ids bare, while accounts of the receiving
    // server still lose their mark.
    const struct {
        int32_t fromServer;
        int32_t toServer;
        std::vector<int32_t> accountIDs;
        int32_t matchID;
        std::vector<int32_t> translatedAccountIDs;
        int32_t translatedMatchID;
    } cases[] = {
        {1, 2, {5, kServer2 + 5, kServer1 + 5}, 7, {kServer1 + 5, 5, kServer1 + 5}, kServer1 + 7},
        {1, 2, {5}, kServer2 + 7, {kServer1 + 5}, kServer2 + 7},
        {2, 2, {5, kServer2 + 5}, 7, {5, kServer2 + 5}, 7},
        {-1, 2, {5, kServer2 + 5}, 7, {5, 5}, 7},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testing::Message() << "from " << testCase.fromServer << " to " << testCase.toServer);
        GameCommand_SetupGame command(&mGame);
        command.setOrderedAccountIDs(testCase.accountIDs);
        command.setMatchID(testCase.matchID);
        command.translateServerIDs(testCase.fromServer, testCase.toServer);
        EXPECT_EQ(command.getOrderedAccountIDs(), testCase.translatedAccountIDs);
        EXPECT_EQ(command.getMatchID(), testCase.translatedMatchID);
    }
}

} // namespace
