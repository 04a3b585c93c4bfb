/*
 * Checks the commands that steer the course of a game: losing it, moving voters during a vote,
 * waiting, and setting the AI mode. Most go through the fixture's run and are judged by their
 * result and by the game state they leave. The vote test needs a voting state on top of the turn's
 * state machine, which it pushes itself and pops before its last check.
 */
#include "effectfixture.h"
#include "rules/command/vxcommandobject_losegame.h"
#include "rules/command/vxcommandobject_setaimode.h"
#include "rules/command/vxcommandobject_voterdrag.h"
#include "rules/command/vxcommandobject_waitfor.h"
#include "rules/state/vxvotingphasestate.h"
#include "testsupport/assertions.h"

#include <string>
#include <vector>

class GameFlowTest : public EffectTest
{
};

TEST_F(GameFlowTest, ALossIsForTheTargetsPlayerWithItsType)
{
    VXCard* card = addTyped(2, VXCard::kShipType);
    mEnvironment.setTarget(card);
    auto* command = new VXCommandObject_LoseGame(&mEnvironment);
    command->setLossType(20001);
    EvaluationEnvironment seen;
    // The environment filled from the command carries the target's id under 51 and the loss type
    // under 20009.
    command->copyEnvironmentTo(&seen);
    EXPECT_EQ(seen.getInt(51), card->getElementID());
    EXPECT_EQ(seen.getInt(20009), 20001);
    run(command);
    EXPECT_EQ(mResults, std::vector<bool>{true});
    // Both maps are keyed by the account and not by the seat number.
    const int32_t accountID = mGame.getPlayer(2)->getAccountID();
    EXPECT_EQ(mGame.getLossTypeMap()[accountID], 20001);
    EXPECT_EQ(mGame.getWinMap()[accountID], -1);

    mEnvironment.setTarget(nullptr);
    mResults.clear();
    run(new VXCommandObject_LoseGame(&mEnvironment));
    EXPECT_EQ(mResults, std::vector<bool>{false});
}

TEST_F(GameFlowTest, AVoterMovesBetweenTheCategoriesOfTheVote)
{
    // A standalone vote at the Vexhall system waits for the players' done.
    mGame.setServerMode(true);
    mGame.setStandaloneGame(true);
    addTyped(1, VXCard::kNodeType)->setProperty(VXCard::kSystemTypeKey, integerValue(VXCard::kVexhallSystem));
    StateMachine* machine = mGame.getCurrentTurn()->findCurrentStateMachine();
    auto* voting = new VXVotingPhaseState(machine);
    machine->pushState(voting);
    // The cases below write into this state's vote map, so it must still be the current one.
    ASSERT_EQ(machine->getCurrentState(), voting);
    // The command runs as on a client, straight away.
    mGame.setServerMode(false);
    struct Case {
        const char* name;
        int32_t entity;
        VXVotingPhaseState::VoteMap before, after;
        bool result;
    };
    // Maps go from player to category to voters. Entity 14 is above -1 and names nobody, so the
    // first voter, 7, moves and 8 stays. Entity -5 moves itself, out of the middle of 7, -5, 8, or
    // straight into the new category when the start is empty.
    const std::vector<Case> cases = {
        {"the first voter of the start", 14, {{1, {{20002, {7, 8}}, {20003, {}}}}}, {{1, {{20002, {8}}, {20003, {7}}}}}, true},
        {"into a new category", 0, {{1, {{20002, {7}}}}}, {{1, {{20002, {}}, {20003, {7}}}}}, true},
        {"a named voter of an empty start", -5, {{1, {{20002, {}}}}}, {{1, {{20002, {}}, {20003, {-5}}}}}, true},
        // Below -1 the named voter moves, whoever leads the start.
        {"a named voter of a full start", -5, {{1, {{20002, {7, -5, 8}}}}}, {{1, {{20002, {7, 8}}, {20003, {-5}}}}}, true},
        {"nobody to move", -1, {{1, {{20002, {}}}}}, {{1, {{20002, {}}}}}, false},
        {"an unknown player", 0, {{2, {{20002, {7}}}}}, {{2, {{20002, {7}}}}}, false},
        {"an unknown start", 0, {{1, {{20004, {7}}}}}, {{1, {{20004, {7}}}}}, false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        voting->getVoteMap() = entry.before;
        auto* command = new VXCommandObject_VoterDrag(&mEnvironment);
        command->setPlayerID(1);
        command->setEntityID(entry.entity);
        command->setFromCategory(20002);
        command->setToCategory(20003);
        mResults.clear();
        run(command);
        EXPECT_EQ(mResults, std::vector<bool>{entry.result});
        // Compares the whole map, so a refused move must not leave behind a new player or an empty
        // category either.
        EXPECT_EQ(voting->getVoteMap(), entry.after);
    }
    machine->popState();
    auto* outside = new VXCommandObject_VoterDrag(&mEnvironment);
    mResults.clear();
    // With the voting state popped there is no vote to change, and the command reports false.
    run(outside);
    EXPECT_EQ(mResults, std::vector<bool>{false});
}

TEST_F(GameFlowTest, AWaitNeedsAMapAndTheModeCommandIsHarmless)
{
    // The constructor refuses a value that is no map; below, an empty map is enough.
    EXPECT_HV_ASSERT(VXCommandObject_WaitFor(integerValue(3), &mEnvironment), "this->mValue.isIntValueMapValue()");
    ValueData map;
    map.ensureIntValueMap();
    VXCommandObject_WaitFor wait(map, &mEnvironment);
    CommandResult result;
    EXPECT_TRUE(wait.doCommand(result));
    auto* mode = new VXCommandObject_SetAIMode(&mEnvironment);
    mode->setAIMode(1);
    run(mode);
    // One result only, because the wait was called directly and not through run.
    EXPECT_EQ(mResults, std::vector<bool>{true});
}
