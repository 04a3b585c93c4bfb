#include "gamecommandfixture.h"

#include "common/networking/game_command/gamecommand_batchcontrol.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using BatchControlTest = GameCommandTest;

// The status of a match's archive: after the header (4 bytes), the game,
// match, server and first player, and the started, computer, ended and
// out-of-sync flags, one byte each here.
constexpr size_t kBatchStatusPosition = 12;

} // namespace

TEST_F(BatchControlTest, TheStatusIsKeptByTheGameAndSavedWithIt)
{
    for (const bool given : {false, true}) {
        SCOPED_TRACE(given);
        GameCommand_BatchControl command(&mGame);
        EXPECT_EQ(command.getStatus(), GameCommand_BatchControl::kNoStatus);
        if (given)
            command.setStatus(3);
        EXPECT_TRUE(command.execute());
        EXPECT_EQ(mGame.getBatchControlStatus(), given ? 3 : -1);
        BinaryStream stream;
        mGame.convertComponentToData(stream);
        const std::vector<uint8_t> bytes = bytesOf(stream);
        ASSERT_GT(bytes.size(), kBatchStatusPosition);
        // -1 is stored as its complement 0 with the complement bit.
        EXPECT_EQ(bytes[kBatchStatusPosition], given ? 0x03 : 0x10);
    }
    EXPECT_EQ(GameCommand_BatchControl().getStatus(), -1);
}
