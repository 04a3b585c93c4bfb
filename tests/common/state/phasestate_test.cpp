/*
 * Runs PhaseState through its steps on a real state stack while the event emission is replaced by
 * a state that just waits. The phase gets that state from the machine's
 * createProcessEventEmissionState, so popping it in a test plays the answer to the event and
 * restores the phase, which then takes its next step. A counting turn records the advance asked
 * for at the end. Step numbers, the general log and the stack counts show how far the phase has
 * come.
 */
#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/persistentio.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/state/phasestate.h"
#include "common/state/processeventemissionstate.h"
#include "common/state/stackbalance.h"
#include "common/state/statemachine.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/streambytes.h"
#include "testsupport/testfactories.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The two event ids differ from each other, from 0 (a phase that sets no event) and from the -1 of
// emittedEvent, so a test can tell which emission is on top.
constexpr int32_t kPhaseTestPhase = 20050;
constexpr int32_t kStartEvent = 3001;
constexpr int32_t kEndEvent = 3002;

// A turn that counts the phase advances asked of it.
class AdvanceCountingTurn : public GameTurn
{
public:
    int32_t getCurrentBroadPhaseID() const override { return kPhaseTestPhase; }
    // Reports success without moving to another phase, so the stack can be checked as empty after
    // the phase has ended.
    bool advancePhase() override
    {
        ++mAdvances;
        return true;
    }

    int mAdvances = 0;
};

// Stands for the emission of an event: it begins nothing and waits until the
// test pops it.
class WaitingEmissionState : public ProcessEventEmissionState
{
public:
    explicit WaitingEmissionState(StateMachine* machine) : ProcessEventEmissionState(machine)
    {
        setStateName("WaitingEmissionState");
    }
    // The base version is not called, so nothing is emitted and this state stays on top until
    // popState.
    bool enterState() override { return true; }
    bool leaveState() override { return true; }
};

class WaitingEmissionMachine : public StateMachine
{
public:
    ProcessEventEmissionState* createProcessEventEmissionState() override { return new WaitingEmissionState(this); }
};

// A phase with both events whose work is done when the test says so.
class WorkingPhase : public PhaseState
{
public:
    explicit WorkingPhase(StateMachine* machine) : PhaseState(machine)
    {
        mStartEventID = kStartEvent;
        mEndEventID = kEndEvent;
    }

    // Leaves mStep alone: the phase stays at kRunPhaseStep after its work began, until finishWork
    // moves it on.
    bool runPhase() override
    {
        ++mRuns;
        return true;
    }

    // Sets the step by hand and updates at once, which pushes the end event's emission before this
    // returns.
    bool finishWork()
    {
        mStep = kEmitEndEventStep;
        return updateState();
    }

    void setStep(int32_t step) { mStep = step; }

    int mRuns = 0;
};

class PhaseStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTestFactories();
        mGame.setGameID(4);
        mGame.addPlayer(new Player);
        mTurn = new AdvanceCountingTurn;
        mTurn->setGame(&mGame);
        mTurn->setActivePlayer(mGame.getPlayer(1));
        mGame.setCurrentTurn(mTurn);
        mMachine = new WaitingEmissionMachine;
        mMachine->setGame(&mGame);
        mTurn->setCurrentStateMachine(mMachine);
        // Passing true also empties the log, so a later comparison sees just the lines written
        // since.
        mGame.generalLog(true);
    }

    // Gives -1 when the top state is no emission; 0 is a real answer, from a phase without a start
    // event.
    int32_t emittedEvent() const
    {
        const auto* emission = dynamic_cast<const WaitingEmissionState*>(mMachine->getCurrentState());
        return emission ? emission->getEventID() : -1;
    }

    // Declared before mGame and so destroyed after it: the directory outlives the game.
    TemporaryLogDirectory mLogs;
    RulesTestGame mGame;
    AdvanceCountingTurn* mTurn = nullptr;
    StateMachine* mMachine = nullptr;
};

TEST_F(PhaseStateTest, APhaseEmitsItsStartEventWorksEmitsItsEndEventEndsAndAdvancesTheTurn)
{
    const StackBalance balance(*mMachine);
    auto* phase = new WorkingPhase(mMachine);
    EXPECT_EQ(phase->getStateName(), "PhaseState");
    EXPECT_TRUE(mMachine->pushState(phase));
    EXPECT_EQ(emittedEvent(), kStartEvent);
    // The step moves on before the event is answered. When the emission is popped, the restored
    // phase therefore goes on with step 2 instead of emitting the start event again.
    EXPECT_EQ(phase->getStep(), PhaseState::kRunPhaseStep);
    EXPECT_EQ(mMachine->getEnvironmentCount(), 1u);
    EXPECT_EQ(mGame.generalLog(true), "PhaseState::enterState\nPhaseState::updateState: 1\n");

    // The start event answered, the phase does its work and waits.
    EXPECT_TRUE(mMachine->popState());
    EXPECT_EQ(mMachine->getCurrentState(), phase);
    EXPECT_EQ(phase->mRuns, 1);
    EXPECT_EQ(mGame.generalLog(true), "PhaseState::restoreState\nPhaseState::updateState: 2\n");

    EXPECT_TRUE(phase->finishWork());
    EXPECT_EQ(emittedEvent(), kEndEvent);
    EXPECT_EQ(phase->getStep(), PhaseState::kEndPhaseStep);
    // Emitting the end event does not advance the turn yet; that waits for the answer.
    EXPECT_EQ(mTurn->mAdvances, 0);

    // The end event answered, the phase pops itself, drops its environment
    // and advances the turn.
    mGame.generalLog(true);
    EXPECT_TRUE(mMachine->popState());
    EXPECT_EQ(mMachine->getStateCount(), 0u);
    EXPECT_EQ(mTurn->mAdvances, 1);
    EXPECT_EQ(mGame.generalLog(true), "PhaseState::restoreState\nPhaseState::updateState: 4\nPhaseState::leaveState\n");
}

TEST_F(PhaseStateTest, AnInvalidStepIsLoggedAndChangesNothingAndAnUnknownStepIsAccepted)
{
    const StackBalance balance(*mMachine);
    auto* phase = new WorkingPhase(mMachine);
    mMachine->pushState(phase);
    const size_t states = mMachine->getStateCount();
    mGame.generalLog(true);
    phase->setStep(PhaseState::kInvalidStep);
    // updateState is called directly on the phase although the emission lies above it, so the step
    // alone decides what happens.
    EXPECT_FALSE(phase->updateState());
    EXPECT_EQ(mGame.generalLog(true), "PhaseState::updateState: 0\nERROR: Invalid state\n");
    EXPECT_EQ(phase->getStep(), PhaseState::kInvalidStep);
    EXPECT_EQ(mMachine->getStateCount(), states);
    // 9 matches no step: the update succeeds, but pushes and pops nothing.
    phase->setStep(9);
    EXPECT_TRUE(phase->updateState());
    EXPECT_EQ(mMachine->getStateCount(), states);
    mMachine->clearStates();
}

TEST_F(PhaseStateTest, APlainPhaseEmitsItsEmptyStartEventThroughTheMachineAndThenWaits)
{
    const StackBalance balance(*mMachine);
    auto* phase = new PhaseState(mMachine);
    mMachine->pushState(phase);
    // An event id of 0 does not skip the emission; the phase still waits for it to be popped.
    EXPECT_EQ(emittedEvent(), 0);
    EXPECT_TRUE(mMachine->popState());
    EXPECT_EQ(mMachine->getCurrentState(), phase);
    EXPECT_EQ(phase->getStep(), PhaseState::kRunPhaseStep);
    EXPECT_TRUE(phase->updateState());
    EXPECT_EQ(mMachine->getCurrentState(), phase);
    mMachine->clearStates();
}

// Header, the base state's part with its own header, the step.
TEST_F(PhaseStateTest, TheArchiveKeepsTheStepButNotTheEvents)
{
    const StackBalance balance(*mMachine);
    auto* phase = new WorkingPhase(mMachine);
    mMachine->pushState(phase);
    const std::vector<uint8_t> bytes = archiveBytes(*phase);
    const std::vector<uint8_t> headers{0x26, 0x17, 0x01, 0x26, 0x17, 0x01, 0x04, 0x01};
    // Guards the eight-byte range taken below, which would run past the end of a shorter archive.
    ASSERT_GT(bytes.size(), headers.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), headers);
    // The last byte is kRunPhaseStep, reached as soon as the start event was pushed.
    EXPECT_EQ(bytes.back(), 0x02);

    BinaryStream stream;
    load(stream, bytes);
    std::unique_ptr<PhaseState> restored;
    ASSERT_TRUE(readComponent(stream, restored));
    EXPECT_EQ(restored->getStep(), PhaseState::kRunPhaseStep);
    // The written phase had 3001 and 3002 from the WorkingPhase constructor; the one read back has
    // 0 for both, yet archives to the same bytes.
    EXPECT_EQ(restored->getStartEventID(), 0);
    EXPECT_EQ(restored->getEndEventID(), 0);
    EXPECT_EQ(archiveBytes(*restored), bytes);
    mMachine->popEnvironment();

    std::vector<uint8_t> otherClass = bytes;
    // Changing the first header byte from 0x26 to 0x25 makes the header name another class, which
    // the read must refuse.
    otherClass[0] = 0x25;
    load(stream, otherClass);
    PhaseState wrong;
    EXPECT_HV_ASSERT(wrong.reconstructComponentFromData(stream), "false");
    mMachine->clearStates();
}

} // namespace
