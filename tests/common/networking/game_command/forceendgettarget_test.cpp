/*
 * Exercises the command that ends a target choice from outside, both when it is executed and when
 * the authority queues it for other seats. A choosing state sits below the choice and records
 * through its no-valid-targets flag that the choice ended without a target. Execution compares the
 * carried id with the choice on top of the stack. For sending, an empty choice is pushed under
 * different game modes and the outgoing queues of both players are emptied and examined. The flag
 * outlives a round, so the loops reset it.
 */
#include "playphasecommandfixture.h"

#include "common/networking/game_command/gamecommand_forceendgettarget.h"
#include "common/state/gettargetstate.h"
#include "common/state/stackbalance.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The state a target is chosen for: acting player 1, marked when the choice
// finds no valid targets, staying when uncovered.
class ChoosingForState : public StateMachineState
{
public:
    using StateMachineState::StateMachineState;

    bool enterState() override { return createEnvironment(); }
    bool restoreState() override { return true; }
    int32_t getCurrentActionPlayerID() override { return 1; }
    bool hasNoValidTargets() const { return mNoValidTargets; }
};

// Match 9 of players 1 and 2 in a play phase, player 1 active, the game's
// target id at 4.
class ForceEndGetTargetTest : public PlayPhaseCommandTest
{
protected:
    void SetUp() override
    {
        PlayPhaseCommandTest::SetUp();
        mChoosing = new ChoosingForState(mMachine);
        mMachine->pushState(mChoosing);
        // With the id at 4, a choice opened by a test gets 4, and 3 can stand for one that came
        // before it.
        while (mGame.getTargetID() < 4)
            mGame.nextTargetID();
    }

    // No player is set, since the command comes from the game and not from a seat; the archive
    // therefore has 0 as its PlayerID.
    static std::unique_ptr<GameCommand_ForceEndGetTarget> forceEnd(Game* game, int32_t stateID)
    {
        auto command = std::make_unique<GameCommand_ForceEndGetTarget>(game);
        command->setStateID(stateID);
        return command;
    }

    // The forced ends queued for the seat, by carried id; all are dropped.
    std::vector<int32_t> takeForcedEnds(int32_t playerID)
    {
        std::vector<int32_t> stateIDs;
        for (GameCommand* command : mGame.getOutgoingCommands(playerID)) {
            // Other kinds of command may be queued as well; the cast gives null for them, and they
            // are deleted below without being reported.
            if (auto* forced = dynamic_cast<GameCommand_ForceEndGetTarget*>(command)) {
                EXPECT_EQ(forced->getPlayerID(), 0);
                stateIDs.push_back(forced->getStateID());
            }
            delete command;
        }
        // The queue holds raw pointers that were just deleted, so it has to be emptied before
        // anything else reads it.
        mGame.getOutgoingCommands(playerID).clear();
        return stateIDs;
    }

    ChoosingForState* mChoosing = nullptr;
};

// Target choice 5 of match 9, from no player, stamped 7/1.
const std::vector<uint8_t> kForceEndGetTargetBytes{
    0x22, 0x14, 0x02, 0x22, 0x14, 0x02, 0x22, 0x14, 0x02, // class id 322, version 2, three times
    0x00,                                                 // PlayerID
    0x09,                                                 // GameID
    0x07, 0x01,                                           // TimeStamp, low half then high half
    0x02, 0x03, 0x28, 0x02, 0x05, 0x0c,                   // time used: 3 -> 40, 5 -> 12
    0x05,                                                 // mStateID
};

} // namespace

TEST_F(ForceEndGetTargetTest, TheChoiceIdIsArchivedAfterTheCommonFields)
{
    std::unique_ptr<GameCommand_ForceEndGetTarget> command = forceEnd(&mGame, 5);
    command->setTimeStamp(7, 1);
    EXPECT_EQ(archiveBytes(*command), kForceEndGetTargetBytes);
    // A command built without a game or an id names choice 0.
    EXPECT_EQ(GameCommand_ForceEndGetTarget().getStateID(), 0);
}

TEST_F(ForceEndGetTargetTest, OnlyTheTargetChoiceTheCommandNamesIsEnded)
{
    const struct
    {
        const char* name;
        bool choosing;
        int32_t stateID;
        bool ended;
    } cases[] = {
        {"the current choice", true, 4, true},
        {"an earlier choice", true, 3, false},
        {"no choice under way", false, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag set by the first case would otherwise still be true in the second, where the
        // expected value is false.
        mChoosing->setNoValidTargets(false);
        StackBalance balance(*mMachine);
        GetTargetState* choice = nullptr;
        if (c.choosing) {
            choice = new GetTargetState(mMachine, CardList{mCard}, "Choose a target");
            mMachine->pushState(choice);
        }
        EXPECT_TRUE(forceEnd(&mGame, c.stateID)->execute());
        // The flag is the visible difference between an ended choice and an ignored command,
        // because execute() returns true in all three cases.
        EXPECT_EQ(mChoosing->hasNoValidTargets(), c.ended);
        if (c.ended) {
            EXPECT_EQ(mMachine->getCurrentState(), mChoosing);
            std::unique_ptr<ReturnValueMap> result(mMachine->popReturnValueMap());
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(result->getIntegerValue(kPlayerReturn), 1);
            // Target 0 means that nothing was chosen, while the acting player, 1, is still
            // reported.
            EXPECT_EQ(result->getIntegerValue(kTarget1Return), 0);
        } else if (choice) {
            EXPECT_EQ(mMachine->getCurrentState(), choice);
            // The ignored command left the choice open, so the test takes it off to bring the
            // stack back to mChoosing.
            mMachine->discardTopState();
        }
    }
    RulesTestGame withoutTurn;
    // Even id 0, the default, meets no choice in a game without a turn, and the command still
    // succeeds.
    EXPECT_TRUE(forceEnd(&withoutTurn, 0)->execute());
}

// The command is queued only if all three conditions hold: server mode, not a standalone game, and
// a dependent action. Each later row changes what breaks one of them: the action is not dependent,
// the side is a client, or the game is standalone.
TEST_F(ForceEndGetTargetTest, TheAuthorityEndsADependentChoiceWithNothingToChooseOnTheOtherSeats)
{
    const struct
    {
        const char* name;
        bool serverMode;
        bool standalone;
        bool dependent;
        bool sent;
    } cases[] = {
        {"authority, dependent choice", true, false, true, true},
        {"authority, choice of its own", true, false, false, false},
        {"client", false, false, true, false},
        {"standalone game", true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mGame.setServerMode(c.serverMode);
        mGame.setStandaloneGame(c.standalone);
        // Set on the environment of the state below, before the choice is pushed, because the
        // choice ends during the push and has decided about sending by then.
        mChoosing->getEnvironment()->setDependentAction(c.dependent);
        {
            StackBalance balance(*mMachine);
            // The empty card list is what leaves nothing to choose.
            mMachine->pushState(new GetTargetState(mMachine, CardList{}, "Choose a target"));
            // The choice ends at once on every seat kind, waiting for nothing.
            EXPECT_EQ(mMachine->getCurrentState(), mChoosing);
            EXPECT_TRUE(mChoosing->hasNoValidTargets());
            // The ended choice left a map that nobody reads here; it is popped and freed so that
            // it does not stay for the next round.
            StateMachine::deleteReturnValueMap(mMachine->popReturnValueMap());
        }
        EXPECT_TRUE(takeForcedEnds(1).empty());
        // Player 1 is the one acting and gets nothing; player 2 gets a single command with the id
        // of the ended choice. The id is 4 in each round, as ending a choice does not advance it.
        EXPECT_EQ(takeForcedEnds(2), c.sent ? std::vector<int32_t>{4} : std::vector<int32_t>{});
        mChoosing->setNoValidTargets(false);
    }
}
