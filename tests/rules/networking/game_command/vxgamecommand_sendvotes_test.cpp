/*
 * Checks how the votes command is archived, read back, cloned and executed. The fixture supplies
 * game 9 with a current turn, and headers gives the bytes that stand before the votes, so a case
 * lists just its own fields. A case goes out through archiveBytes and comes back through
 * reconstructComponentFromData, once whole and once for every shorter prefix.
 */
#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "rules/game/vxgame.h"
#include "rules/networking/game_command/vxgamecommand_sendvotes.h"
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

class SendVotesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerGameCommandFactories();
        mGame.setGameID(9);
        mGame.setMatchID(9);
        mGame.setCurrentTurn(mGame.createGameTurn());
    }

    static std::vector<uint8_t> headers()
    {
        std::vector<uint8_t> bytes;
        for (int layer = 0; layer < 3; ++layer)
            bytes = bytes + compactInteger(20056) + compactInteger(8);
        return bytes + std::vector<uint8_t>{0x00, 0x09, 0x00, 0x00, 0x00}; // player, game, no time
    }

    // Declared before mGame, so the directory exists before the game is built and goes only after
    // the game is destroyed.
    TemporaryWorkingDirectory mWorkingDirectory;
    VXGame mGame;
};

TEST_F(SendVotesTest, ThePlayersComeFirstThenEachPlayersCategories)
{
    // The second case enters player 2 before player 1, yet its bytes put 1 first: the archive
    // follows the order of the keys, not of entry. A category without votes keeps its place, as
    // 20004 is written with a count of 0.
    const struct {
        VXGameCommand_SendVotes::VoteMap votes;
        std::vector<uint8_t> fields;
    } cases[] = {
        {{}, {0x00}},
        {{{2, {{20002, {300, 301}}, {20004, {}}}}, {1, {{20003, {7}}}}},
         std::vector<uint8_t>{0x02, 0x01, 0x02}                                           // players 1 and 2
             + std::vector<uint8_t>{0x01} + compactInteger(20003) + std::vector<uint8_t>{0x01, 0x07} // 1: 20003 [7]
             + std::vector<uint8_t>{0x02} + compactInteger(20002) + std::vector<uint8_t>{0x02}
             + compactInteger(300) + compactInteger(301) + compactInteger(20004) + std::vector<uint8_t>{0x00}},
    };
    for (const auto& testCase : cases) {
        VXGameCommand_SendVotes command(&mGame);
        command.setVotes(testCase.votes);
        const std::vector<uint8_t> bytes = headers() + testCase.fields;
        EXPECT_EQ(archiveBytes(command), bytes);
        // The full length is part of the loop: each cut must fail, and only the whole archive may
        // read with nothing left over.
        for (size_t length = 0; length <= bytes.size(); ++length) {
            BinaryStream stream;
            load(stream, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
            VXGameCommand_SendVotes copy;
            const bool complete = copy.reconstructComponentFromData(stream) && !stream.hasMoreData();
            EXPECT_EQ(complete, length == bytes.size()) << length << " bytes";
            if (complete) {
                EXPECT_EQ(copy.getVotes(), testCase.votes);
            }
        }
    }
    std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(20056));
    EXPECT_NE(dynamic_cast<VXGameCommand_SendVotes*>(created.get()), nullptr);
}

TEST_F(SendVotesTest, ItsCopiesCarryTheVotesAndOutsideTheVoteItChangesNothing)
{
    VXGameCommand_SendVotes command(&mGame);
    command.setVotes({{1, {{20002, {5}}}}});
    std::string text;
    command.describe(text);
    EXPECT_EQ(text, "VX Game Command SendVotes\nGameID: 9\nPlayerID: 0\n");
    // Emptying the original after cloning shows that the clone holds votes of its own.
    std::unique_ptr<NetworkCommand> clone(command.clone());
    command.setVotes({});
    auto* copy = dynamic_cast<VXGameCommand_SendVotes*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getVotes(), (VXGameCommand_SendVotes::VoteMap{{1, {{20002, {5}}}}}));
    EXPECT_TRUE(copy->execute());
    // Reading needs no game, but executing does: a command built without one stops at the
    // assertion on mGame.
    VXGameCommand_SendVotes unbound;
    EXPECT_HV_ASSERT(unbound.execute(), "mGame");
}

} // namespace
