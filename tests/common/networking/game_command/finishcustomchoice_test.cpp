/*
 * Pins down the archived form of the command that ends a custom choice, in its current version 3
 * and in the older version 2, which has no state id. Both tests use the one byte constant; the
 * second shortens it and changes its version bytes.
 */
#include "gamecommandfixture.h"

#include "common/networking/game_command/gamecommand_finishcustomchoice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using FinishCustomChoiceTest = GameCommandTest;

// Button 2 of player 1's choice in match 9, ended at target id 12, stamped
// 7/1.
const std::vector<uint8_t> kFinishCustomChoiceBytes{
    0x2a, 0x13, 0x03, 0x2a, 0x13, 0x03, 0x2a, 0x13, 0x03, // class id 314, version 3, three times
    0x01,                                                 // PlayerID
    0x09,                                                 // GameID
    0x07, 0x01,                                           // TimeStamp, low half then high half
    0x02, 0x03, 0x28, 0x02, 0x05, 0x0c,                   // time used: 3 -> 40, 5 -> 12
    0x02,                                                 // mButtonID
    0x0c,                                                 // mStateID
};

TEST_F(FinishCustomChoiceTest, TheButtonAndTheStateIDFollowTheCommonFields)
{
    GameCommand_FinishCustomChoice command(&mGame);
    command.setPlayerID(1);
    command.setTimeStamp(7, 1);
    command.setButtonID(2);
    command.setStateID(12);
    EXPECT_EQ(archiveBytes(command), kFinishCustomChoiceBytes);

    bool complete = false;
    std::unique_ptr<GameCommand> read = readBack(kFinishCustomChoiceBytes, complete);
    ASSERT_TRUE(complete);
    const auto& finish = dynamic_cast<const GameCommand_FinishCustomChoice&>(*read);
    EXPECT_EQ(finish.getButtonID(), 2);
    EXPECT_EQ(finish.getStateID(), 12);
}

TEST_F(FinishCustomChoiceTest, AVersion2CommandReadsBackWithoutItsStateID)
{
    // Dropping the last byte removes the state id. Each header takes three bytes with the version
    // last, so the versions lie at 2, 5 and 8, and all three must agree on version 2.
    std::vector<uint8_t> bytes(kFinishCustomChoiceBytes.begin(), kFinishCustomChoiceBytes.end() - 1);
    for (const size_t header : {2u, 5u, 8u})
        bytes[header] = 0x02;
    GameCommand_FinishCustomChoice finish;
    // The 5 is there to be overwritten: the 0 expected below shows that the read resets the field.
    finish.setStateID(5);
    BinaryStream stream;
    load(stream, bytes);
    ASSERT_TRUE(finish.reconstructComponentFromData(stream));
    EXPECT_FALSE(stream.hasMoreData());
    EXPECT_EQ(finish.getButtonID(), 2);
    EXPECT_EQ(finish.getStateID(), 0);
}

} // namespace
