/*
 * Exercises the command that presses button 1 on an open target choice, named by the id of that
 * choice. The fixture keeps a choosing state on the state machine; a test pushes a choice on top
 * of it and executes a command, which either closes the choice and leaves a return value map to
 * pop, or leaves the stack as it was. Since commands are matched by id, the fixture first brings
 * the game's target id to a known value. The byte table pins the archive form, which is also read
 * back, cloned and described.
 */
#include "playphasecommandfixture.h"

#include "common/networking/game_command/gamecommand_finishmultiaction.h"
#include "common/state/gettargetstate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The state a multi-action's target is chosen for: it answers the acting
// player 1 and stays when uncovered.
class ChoosingState : public StateMachineState
{
public:
    using StateMachineState::StateMachineState;

    bool enterState() override { return createEnvironment(); }
    bool restoreState() override { return true; }
    int32_t getCurrentActionPlayerID() override { return 1; }
};

// Match 9 of players 1 and 2 in a play phase, player 1 active, the game's
// target id at 5.
class FinishMultiactionTest : public PlayPhaseCommandTest
{
protected:
    void SetUp() override
    {
        PlayPhaseCommandTest::SetUp();
        mChoosing = new ChoosingState(mMachine);
        mMachine->pushState(mChoosing);
        // The id can only be stepped up here, so a start above 5 would stay as it is. With 5 the
        // tests have a lower id, 4, and a higher one, 6, to send as mismatches.
        while (mGame.getTargetID() < 5)
            mGame.nextTargetID();
    }

    static std::unique_ptr<GameCommand_FinishMultiaction> finish(Game* game, int32_t stateID)
    {
        auto command = std::make_unique<GameCommand_FinishMultiaction>(game);
        command->setPlayerID(1);
        command->setGetTargetStateID(stateID);
        return command;
    }

    ChoosingState* mChoosing = nullptr;
};

// Target choice 4 of player 1 in match 9, stamped 7/1.
const std::vector<uint8_t> kFinishMultiactionBytes{
    0x25, 0x0a, 0x02, 0x25, 0x0a, 0x02, 0x25, 0x0a, 0x02, // class id 165, version 2, three times
    0x01,                                                 // PlayerID
    0x09,                                                 // GameID
    0x07, 0x01,                                           // TimeStamp, low half then high half
    0x02, 0x03, 0x28, 0x02, 0x05, 0x0c,                   // time used: 3 -> 40, 5 -> 12
    0x04,                                                 // mGetTargetStateID
};

} // namespace

TEST_F(FinishMultiactionTest, TheChoiceIdIsArchivedAfterTheCommonFieldsAndDescribedWithoutLineEnd)
{
    std::unique_ptr<GameCommand_FinishMultiaction> command = finish(&mGame, 4);
    command->setTimeStamp(7, 1);
    EXPECT_EQ(archiveBytes(*command), kFinishMultiactionBytes);

    bool complete = false;
    // Reads from the literal table rather than from fresh output, so a change made to writer and
    // reader alike still shows up.
    std::unique_ptr<GameCommand> read = readBack(kFinishMultiactionBytes, complete);
    ASSERT_TRUE(complete);
    std::unique_ptr<NetworkCommand> clone(read->clone());
    // The cast to a reference throws if the clone has another class, so no null check is needed.
    EXPECT_EQ(dynamic_cast<GameCommand_FinishMultiaction&>(*clone).getGetTargetStateID(), 4);
    std::string text;
    clone->describe(text);
    EXPECT_EQ(text, "Finish Multiaction Game Command\nGameID: 9\nPlayerID: 1\nmGetTargetStateID: 4");
}

TEST_F(FinishMultiactionTest, OnlyTheChoiceTheAuthorityMeantIsClosedByButtonOne)
{
    const struct {
        int32_t stateID;
        bool pressed;
    } cases[] = {{5, true}, {4, false}, {6, false}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.stateID);
        mGame.generalLog(true);
        auto* choice = new GetTargetState(mMachine, CardList{mCard}, "Choose");
        ASSERT_TRUE(mMachine->pushState(choice));
        // Holds in each of the three rounds: neither opening, cancelling nor discarding a choice
        // advances the game's target id, so the ids in the table keep their meaning.
        ASSERT_EQ(choice->getGetTargetID(), 5);

        // A mismatched id is no failure: execute() returns true for 4 and 6 as well, and only the
        // stack tells the cases apart.
        EXPECT_TRUE(finish(&mGame, testCase.stateID)->execute());
        EXPECT_NE(mGame.generalLog().find("GameCommand_FinishMultiaction: mGetTargetState: " +
                                          std::to_string(testCase.stateID) + ", gtsGetTargetState: 5\n"),
                  std::string::npos);
        if (testCase.pressed) {
            // Button 1 cancelled the choice, for player 1.
            EXPECT_EQ(mMachine->getCurrentState(), mChoosing);
            std::unique_ptr<ReturnValueMap> result(mMachine->popReturnValueMap());
            ASSERT_NE(result, nullptr);
            EXPECT_TRUE(result->getBooleanValue(kButton1Return));
            EXPECT_EQ(result->getIntegerValue(kPlayerReturn), 1);
        } else {
            EXPECT_EQ(mMachine->getCurrentState(), choice);
            // The unpressed choice is still on top and must go, or the next round would push its
            // choice onto this one instead of onto mChoosing.
            mMachine->discardTopState();
        }
        // A pressed choice leaves one map, popped above, and a mismatch leaves none, so nothing
        // carries over into the next round.
        EXPECT_EQ(mMachine->getReturnValueMapCount(), 0u);
    }
}

TEST_F(FinishMultiactionTest, WithoutATargetChoiceTheCommandIsDropped)
{
    mGame.generalLog(true);
    EXPECT_TRUE(finish(&mGame, 5)->execute());
    EXPECT_EQ(mMachine->getCurrentState(), mChoosing);
    // The log line with both ids is written only once a target choice is found on top, so its
    // absence shows that the command stopped before comparing ids.
    EXPECT_EQ(mGame.generalLog().find("GameCommand_FinishMultiaction"), std::string::npos);

    // A game that was given no turn or play phase has no choice to look up; the command must still
    // report success.
    RulesTestGame withoutTurn;
    EXPECT_TRUE(finish(&withoutTurn, 5)->execute());
}
