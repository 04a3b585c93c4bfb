#include "aiseatsmatchfixture.h"

#include <string>

// Two tuned seats, neither home world ahead in the council, play a practice
// match to its end within the bound, the human's seat planning each turn
// once, and a second match from the same seed ends the same way: the same
// record, trace and archived end state.
TEST_F(AISeatsMatchTest, TwoTunedSeatsPlayAMatchToItsEnd)
{
    constexpr int32_t kTurnBound = 60;
    constexpr bool kHumanHomeLeadsVote = false;
    const PlayedMatch first = play(kTurnBound, 1, kHumanHomeLeadsVote);
    ASSERT_TRUE(first.gameOver) << "the match reached turn " << first.turn << " without an end";
    EXPECT_EQ(first.turnsPlanned, first.turn) << "one planning turn each turn, the last one too";
    EXPECT_GE(first.votesPlaced, 1);
    EXPECT_NE(first.record.find("#GAME WON BY PLAYER "), std::string::npos) << "the end has a winner";
    ASSERT_FALSE(first.endState.empty());

    const PlayedMatch second = play(kTurnBound, 1, kHumanHomeLeadsVote);
    EXPECT_TRUE(second.gameOver);
    EXPECT_EQ(second.turn, first.turn);
    EXPECT_EQ(second.record, first.record);
    EXPECT_EQ(second.trace, first.trace);
    EXPECT_TRUE(second.endState == first.endState) << "the archived matches differ";
}
