/*
 * Checks that a list of strings keeps its content and order through archiving, reading and
 * cloning, and that executing it without a receiver leaves the match running. The first test goes
 * from values to bytes, back to a command and on to a clone; the second looks at the match after
 * execution.
 */
#include "gamecommandfixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using ValueListCommandTest = GameCommandTest;

TEST_F(ValueListCommandTest, TheValuesFollowTheCommonFieldsAsACountedListOfStrings)
{
    GameCommand_ValueList command(&mGame);
    command.setPlayerID(2);
    command.setValues({"Alpha", "B"});
    // A string is its length, its characters and a closing zero that the length leaves out, so
    // "Alpha" takes seven bytes. The class id is 0x14 * 16 + 0 = 320.
    const std::vector<uint8_t> expected{
        0x20, 0x14, 0x02, 0x20, 0x14, 0x02, 0x20, 0x14, 0x02, // class id 320, version 2, three times
        0x02, 0x09, 0x00, 0x00,                               // PlayerID, GameID, TimeStamp
        0x02, 0x03, 0x28, 0x02, 0x05, 0x0c,                   // time used: 3 -> 40, 5 -> 12
        0x02,                                                 // two values
        0x05, 'A', 'l', 'p', 'h', 'a', 0x00,                  // "Alpha"
        0x01, 'B', 0x00,                                      // "B"
    };
    EXPECT_EQ(archiveBytes(command), expected);

    bool complete = false;
    std::unique_ptr<GameCommand> read = readBack(expected, complete);
    ASSERT_TRUE(complete);
    auto* values = dynamic_cast<GameCommand_ValueList*>(read.get());
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->getValues(), (std::vector<std::string>{"Alpha", "B"}));
    // clone() returns a raw pointer, which the unique_ptr takes over.
    std::unique_ptr<NetworkCommand> clone(values->clone());
    EXPECT_EQ(dynamic_cast<GameCommand_ValueList*>(clone.get())->getValues(), values->getValues());
    std::string text;
    // The description gives game and player but leaves the values out.
    values->describe(text);
    EXPECT_EQ(text, "ValueList Command\nGameID: 9\nPlayerID: 2\n");
}

// Without a current turn nothing waits for the values.
TEST_F(ValueListCommandTest, WithoutAPickListTheValuesReachNoState)
{
    GameCommand_ValueList command(&mGame);
    command.setValues({"Alpha"});
    mGame.generalLog(true);
    // A missing receiver still counts as success.
    EXPECT_TRUE(command.execute());
    // Nothing took the values, and nothing counts them as refused input.
    EXPECT_EQ(mGame.generalLog().find("receiveList"), std::string::npos);
    EXPECT_FALSE(mGame.isOutOfSync());
    EXPECT_FALSE(mGame.isGameOver());
}

} // namespace
