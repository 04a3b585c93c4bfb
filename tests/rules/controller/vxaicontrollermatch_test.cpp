#include "aiseatsmatchfixture.h"

#include "rules/controller/vxaicontroller.h"
#include "rules/controller/vxaivaluekeys.h"
#include "rules/game/vxcard.h"

#include <memory>

using namespace VXAIValueKeys;

// The computer's seat answers its breakthrough choice with the first item
// and presses Done when the first orders start, in every mode; only a
// playing seat assesses the match, and only a seat set to mode 1 reads the
// tuning record, once however often the mode is set.
TEST_F(AISeatMatchTest, TheComputersSeatChoosesAndPressesDoneInEveryMode)
{
    const struct {
        const char* name;
        bool useAIValues;
        std::vector<int32_t> modesSet;
        int32_t recordReads;
        bool plays;
    } cases[] = {
        {"passive", false, {}, 0, false},
        {"tuned, mode set again", true, {1}, 1, true},
        {"playing untuned", false, {2}, 0, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const int32_t readsBefore = occurrences(mLogs.read("hv_error.log"), "couldn't get ai-values");
        int32_t mindBefore = 0;
        int32_t lifeBefore = 0;
        std::unique_ptr<VXMainController> match = startMatch(entry.useAIValues, [&](VXMainController& game) {
            Card* holder = game.getPlayer(VXMainController::kComputerPlayerID)->getHolderCard();
            holder->addKeyword(kMindKnowledgeKeyword);
            holder->addKeyword(kLifeKnowledgeKeyword);
            mindBefore = holder->getAttributeValue(VXCard::kMindKey, nullptr);
            lifeBefore = holder->getAttributeValue(VXCard::kLifeKey, nullptr);
            for (const int32_t mode : entry.modesSet)
                game.getAIController()->setAIMode(mode);
        });
        ASSERT_NE(match, nullptr);
        const VXSimultaneousQueuedPlayState* orders = ordersStateOf(*match);
        ASSERT_NE(orders, nullptr);
        EXPECT_TRUE(orders->isPlayerDone(VXMainController::kComputerPlayerID));
        EXPECT_FALSE(orders->isPlayerDone(VXMainController::kHumanPlayerID));
        // The research raises come once the human has answered his (empty)
        // research list too.
        Card* holder = match->getPlayer(VXMainController::kComputerPlayerID)->getHolderCard();
        EXPECT_EQ(holder->getAttributeValue(VXCard::kMindKey, nullptr), mindBefore);
        EXPECT_TRUE(match->listItemSelected(VXMainController::kHumanPlayerID, 0, 0, true));
        EXPECT_EQ(holder->getAttributeValue(VXCard::kMindKey, nullptr), mindBefore + 1) << "the first item";
        EXPECT_EQ(holder->getAttributeValue(VXCard::kLifeKey, nullptr), lifeBefore);

        const VXAIController* seat = match->getAIController();
        EXPECT_EQ(seat->hasProperty(kBasePlanetaryValuesKey), entry.plays);
        EXPECT_EQ(seat->getStrategy() != kInvalidStrategy, entry.plays);
        EXPECT_EQ(occurrences(mLogs.read("hv_error.log"), "couldn't get ai-values") - readsBefore, entry.recordReads);
    }
}

// The match goes on turn after turn with no human input, each turn's
// breakthrough choice and orders running the seat's assessment once, the
// council of turn 6 taking both seats' voters and Done, and a second
// match from the same seed plays the same moves to the same end.
// Neither seat knows a tech, so their breakthroughs offer empty lists,
// which must be answered before Done is taken.
TEST_F(AISeatsMatchTest, TwoTunedSeatsPlayTheSameTurnsFromTheSameSeed)
{
    constexpr int32_t kTurns = 7;
    const PlayedMatch first = play(kTurns);
    EXPECT_EQ(first.turn, kTurns + 1);
    EXPECT_EQ(first.turnsPlanned, kTurns);
    EXPECT_EQ(first.votesPlaced, 1) << "the council of turn 6";
    EXPECT_EQ(first.powerPlaysChosen, 1) << "the human's home world wins the power play";
    // The match's own seat has given the orders of the next turn too.
    EXPECT_EQ(occurrences(first.trace, "TURN #"), kTurns + 1);
    EXPECT_EQ(occurrences(first.trace, "doing PrePlanning"), kTurns + 1);
    EXPECT_NE(first.record.find("buttonPressed\t1\t1"), std::string::npos) << first.record;
    ASSERT_FALSE(first.endState.empty());

    const PlayedMatch second = play(kTurns);
    EXPECT_EQ(second.turn, first.turn);
    EXPECT_EQ(second.votesPlaced, first.votesPlaced);
    EXPECT_EQ(second.powerPlaysChosen, first.powerPlaysChosen);
    EXPECT_EQ(second.record, first.record);
    EXPECT_EQ(second.trace, first.trace);
    EXPECT_TRUE(second.endState == first.endState) << "the archived matches differ";
}

// The vote waits for every seat's Done: a passive seat gives it at once,
// so the council of turn 6 ends and the match goes on.
TEST_F(AISeatsMatchTest, APassiveSeatPressesDoneInTheCouncilVote)
{
    const PlayedMatch played = play(7, 0);
    EXPECT_EQ(played.votesPlaced, 1);
    EXPECT_EQ(played.turn, 8);
    EXPECT_EQ(occurrences(played.trace, "doing PrePlanning"), 0) << "a passive seat plans nothing";
}
