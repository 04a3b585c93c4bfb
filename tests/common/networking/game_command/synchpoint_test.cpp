/*
 * Checks a command that records the broad phase, the current state and the element counters of a
 * match, carries them as bytes, and on execution reports its player to the current state. The
 * fixture's turn reports a fixed broad phase, and its recording state both notes the call and
 * supplies the answer. The tests compare the exact bytes, read an older form without counters,
 * take away state and turn, and check that the state's answer comes back from execute().
 */
#include "common/game/gameturn.h"
#include "common/game/recordingstate.h"
#include "common/state/stackbalance.h"
#include "gamecommandfixture.h"
#include "testsupport/temporaryworkingdirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The first test also spells this value out as bytes and as text, so a change has to be made there
// too: 0x4f, 0xe3, 0x04 is 0x4e3 * 16 + 15 = 20031.
constexpr int32_t kSynchPhase = 20031;

class SynchPhaseTurn : public GameTurn
{
public:
    // Answers with the fixed id, so the tests need not bring the turn into a particular phase.
    int32_t getCurrentBroadPhaseID() const override { return kSynchPhase; }
};

// The match of the command tests in a broad phase with a recording state
// current; player 1 has used 300 element ids, player 2 five.
class SynchPointCommandTest : public GameCommandTest
{
protected:
    void SetUp() override
    {
        GameCommandTest::SetUp();
        auto* turn = new SynchPhaseTurn;
        turn->setGame(&mGame);
        mGame.setCurrentTurn(turn);
        mMachine = turn->createStateMachine();
        mState = new InputRecordingState(mMachine);
        // The state has to be current before a test makes a point, since a point made with an
        // empty machine records state 0.
        mMachine->pushState(mState);
        // 300 needs two bytes in the archive and 5 needs one, so the counters cover both lengths.
        mGame.setElementCounter(1, 300);
        mGame.setElementCounter(2, 5);
    }

    // The caller owns the point and may give it another player; phase, state and counters come
    // from the game.
    std::unique_ptr<GameCommand_SynchPoint> synchPoint()
    {
        auto command = std::make_unique<GameCommand_SynchPoint>(&mGame);
        command->setPlayerID(1);
        return command;
    }

    TemporaryWorkingDirectory mWorkingDirectory;
    // Neither pointer is deleted here. Once clearStates() has run, mState should not be used.
    StateMachine* mMachine = nullptr;
    InputRecordingState* mState = nullptr;
};

using Counters = std::map<int32_t, int32_t>;

TEST_F(SynchPointCommandTest, APointCarriesThePhaseTheStateAndTheCountersAfterTheCommonFields)
{
    // Checked first because the expected bytes depend on it: the game also holds an entry for id 0
    // that this SetUp does not set, so the count byte is 3. The 300 is written as 0x2c, 0x12,
    // which is 18 * 16 + 12.
    ASSERT_EQ(mGame.getElementCounters(), (Counters{{0, 0}, {1, 300}, {2, 5}}));
    const std::vector<uint8_t> expected{
        0x29, 0x04, 0x03, 0x29, 0x04, 0x03, 0x29, 0x04, 0x03, // class id 73, version 3, three times
        0x01, 0x09, 0x00, 0x00,                               // PlayerID, GameID, TimeStamp
        0x02, 0x03, 0x28, 0x02, 0x05, 0x0c,                   // time used: 3 -> 40, 5 -> 12
        0x4f, 0xe3, 0x04,                                     // phaseID 20031
        0x4e, 0xe0, 0x04,                                     // stateID 19982
        0x03, 0x00, 0x00, 0x01, 0x2c, 0x12, 0x02, 0x05,       // counters: 0 -> 0, 1 -> 300, 2 -> 5
    };
    EXPECT_EQ(archiveBytes(*synchPoint()), expected);

    bool complete = false;
    std::unique_ptr<GameCommand> read = readBack(expected, complete);
    ASSERT_TRUE(complete);
    auto* point = dynamic_cast<GameCommand_SynchPoint*>(read.get());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->getPhaseID(), kSynchPhase);
    EXPECT_EQ(point->getStateID(), InputRecordingState::kClassID);
    EXPECT_EQ(point->getTopPlayElementIDMap(), (Counters{{0, 0}, {1, 300}, {2, 5}}));
    std::string text;
    point->describe(text);
    EXPECT_EQ(text, "Synch Point Game Command\nGameID: 9\nPlayerID: 1\nphaseID: 20031\nstateID: 19982\n");
}

TEST_F(SynchPointCommandTest, AnOldPointEndsAfterTheStateAndCarriesNoCounters)
{
    // Read into a point that holds counters: the old form leaves none.
    std::unique_ptr<GameCommand_SynchPoint> command = synchPoint();
    BinaryStream stream;
    // Version 2 ends with phase 7 and state 8. Reading must empty the counters taken from the
    // game, or they would pass for content of the message.
    load(stream, {0x29, 0x04, 0x02, 0x29, 0x04, 0x02, 0x29, 0x04, 0x02, 0x01, 0x09, 0x00, 0x00, 0x00, 0x07, 0x08});
    ASSERT_TRUE(command->reconstructComponentFromData(stream));
    EXPECT_FALSE(stream.hasMoreData());
    EXPECT_EQ(command->getPhaseID(), 7);
    EXPECT_EQ(command->getStateID(), 8);
    EXPECT_TRUE(command->getTopPlayElementIDMap().empty());
}

TEST_F(SynchPointCommandTest, APointWithoutStateOrTurnRecordsZeros)
{
    mMachine->clearStates();
    GameCommand_SynchPoint withoutState(&mGame);
    // The phase comes from the turn, so it outlasts the cleared states.
    EXPECT_EQ(withoutState.getPhaseID(), kSynchPhase);
    EXPECT_EQ(withoutState.getStateID(), 0);
    Game withoutTurn;
    GameCommand_SynchPoint beforeTurns(&withoutTurn);
    EXPECT_EQ(beforeTurns.getPhaseID(), 0);
    EXPECT_EQ(beforeTurns.getStateID(), 0);
    // The counters belong to the game and not to the turn, so they are recorded even before the
    // first turn.
    EXPECT_EQ(beforeTurns.getTopPlayElementIDMap(), withoutTurn.getElementCounters());
}

TEST_F(SynchPointCommandTest, OnArrivalTheCurrentStateTakesThePlayersSynchPointAndGivesTheAnswer)
{
    // Both server modes meet both answers, because the mode must not change the result.
    const struct {
        bool serverMode;
        bool answer;
    } cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testing::Message() << "server " << testCase.serverMode << " answer " << testCase.answer);
        const StackBalance balance(*mMachine);
        mGame.setServerMode(testCase.serverMode);
        mState->mAnswer = testCase.answer;
        // One recording state serves the four cases, so entries of the case before would break the
        // comparison.
        mState->mInputs.clear();
        std::unique_ptr<GameCommand_SynchPoint> command = synchPoint();
        // Replaces the helper's player 1, so the 2 in the recorded input must come from the
        // command.
        command->setPlayerID(2);
        EXPECT_EQ(command->execute(), testCase.answer);
        EXPECT_EQ(mState->mInputs, std::vector<std::string>{"synchPointReached 2"});
    }
}

} // namespace
