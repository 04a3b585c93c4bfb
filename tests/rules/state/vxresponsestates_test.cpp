/*
 * Tests the states behind card plays, draws, battles, event emissions and responses: how they are
 * stored and read back, which classes the game's hooks create, and how an emission nobody answers
 * leaves the stack. ResponseStateGame registers the factories, then builds the game, its turn and
 * its machine; the fixture inherits it, while the last test holds one around the standalone
 * controller. The storage tests archive a state to bytes and load them into another state. The
 * emission tests push onto the machine above a WaitingState and follow its state and environment
 * counts.
 */
#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/state/actionplayedstate.h"
#include "common/state/stackbalance.h"
#include "common/state/statemachine.h"
#include "rules/controller/vxmaincontroller.h"
#include "rules/game/gameclassfactories.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/state/statefactories.h"
#include "rules/state/vxactionplayedstate.h"
#include "rules/state/vxbattlestate.h"
#include "rules/state/vxcombatphasestate.h"
#include "rules/state/vxdrawcardstate.h"
#include "rules/state/vxhandleresponsestate.h"
#include "rules/state/vxprocesseventemissionstate.h"
#include "rules/state/vxqueuedactionplayedstate.h"
#include "rules/state/vxturnphasestate.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"
#include "testsupport/testfactories.h"
#include "testsupport/waitingstate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A match of the game in turn 2 on a fresh machine of the game's kind; the
// game may be the standalone controller.
template <class Game>
class ResponseStateGame
{
public:
    // The factories come first because createState later looks classes up by id, and the turn gets
    // its game and number before it becomes current and makes the machine.
    ResponseStateGame()
    {
        registerTestFactories();
        registerGameClassFactories();
        registerStateFactories();
        mGame.setGameID(3);
        auto* turn = static_cast<VXGameTurn*>(mGame.createGameTurn());
        turn->setGame(&mGame);
        turn->setTurnNumber(2);
        mGame.setCurrentTurn(turn);
        mMachine = turn->createStateMachine();
    }

    Game mGame;
    StateMachine* mMachine = nullptr;
};

// Inheriting the match lets test bodies use mGame and mMachine directly, and gives each test a new
// one, since gtest constructs a fixture per test.
class VXResponseStatesTest : public ::testing::Test, protected ResponseStateGame<VXGame>
{
protected:
    // The id must name a registered StateMachineState class. Ownership passes from the component
    // pointer to the returned one: release() runs only once the cast has succeeded, so the object
    // never has two owners.
    std::unique_ptr<StateMachineState> createState(int32_t classID)
    {
        std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
        auto* state = dynamic_cast<StateMachineState*>(created.get());
        if (state)
            created.release();
        state->setStateMachine(mMachine);
        return std::unique_ptr<StateMachineState>(state);
    }

    // True only if the state accepts the stream and consumes all of it; a reader that stops early
    // fails here even when it reports success.
    bool readInto(StateMachineState& state, const Bytes& bytes)
    {
        BinaryStream stream;
        load(stream, bytes);
        return state.reconstructComponentFromData(stream) && stream.remaining() == 0;
    }
};

TEST_F(VXResponseStatesTest, TheStatesOfTheCardPlayAndTheBattleAreStoredAndReadBack)
{
    // The expected versions are pinned here, so raising a state's version means changing its row
    // too.
    const struct {
        int32_t classID;
        const char* name;
        int32_t version;
    } classes[] = {
        {20014, "VXActionPlayedState", 5},   {20015, "VXHandleResponseState", 3},
        {20016, "VXDrawCardState", 2},       {20026, "VXQueuedActionPlayedState", 4},
        {20037, "VXBattleState", 2},         {20063, "VXProcessEventEmissionState", 1},
    };
    for (const auto& stateClass : classes) {
        SCOPED_TRACE(stateClass.name);
        auto written = createState(stateClass.classID);
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(written->getClassName(), stateClass.name);
        EXPECT_EQ(written->getStateName(), stateClass.name);
        EXPECT_EQ(written->getVersion(), stateClass.version);
        const Bytes bytes = archiveBytes(*written);
        const Bytes header = compactInteger(stateClass.classID) + compactInteger(stateClass.version);
        // The stream opens with the same pair of class id and version twice, hence two header
        // lengths.
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(2 * header.size())),
                  header + header);
        auto read = createState(stateClass.classID);
        EXPECT_TRUE(readInto(*read, bytes));
        // Both states start from the same defaults, so equal bytes speak for the layout; the next
        // test shows a set value surviving.
        EXPECT_EQ(archiveBytes(*read), bytes);
    }
}

TEST_F(VXResponseStatesTest, TheCardPlayKeepsItsOriginCardAndTheQueuedPlayCarriesItWhole)
{
    VXQueuedActionPlayedState queued(mMachine);
    queued.setOriginCardID(310);
    const Bytes bytes = archiveBytes(queued);
    // The origin card is the last field written, and 310 is too large for one byte, so its compact
    // form fills the final two.
    EXPECT_EQ(Bytes(bytes.end() - 2, bytes.end()), compactInteger(310));
    VXQueuedActionPlayedState read;
    read.setStateMachine(mMachine);
    ASSERT_TRUE(readInto(read, bytes));
    EXPECT_EQ(read.getOriginCardID(), 310);
}

// The states derived from the engine's card-play, response, emission and
// draw states refuse a stream of another class; the game's own states raise
// the assertion.
TEST_F(VXResponseStatesTest, AStreamOfAnotherClassIsRefusedOrAsserts)
{
    const Bytes other = archiveBytes(*createState(VXCombatPhaseState::kClassID));
    for (const int32_t classID : {20014, 20015, 20016, 20026, 20063}) {
        auto state = createState(classID);
        EXPECT_FALSE(readInto(*state, other)) << classID;
    }
    // Kept out of the loop because this state raises the assertion where the others return false.
    auto battle = createState(VXBattleState::kClassID);
    EXPECT_HV_ASSERT(readInto(*battle, other), "false");
}

TEST_F(VXResponseStatesTest, TheResponseStateCreatesTheGamesDrawAndCardPlayStates)
{
    VXHandleResponseState state(mMachine);
    // The pushed id need not be the created class's own: 365 yields the draw state, whose id is
    // 20016. A created value of 0 stands for a null result.
    const struct {
        int32_t pushClass;
        int32_t created;
    } cases[] = {{365, VXDrawCardState::kClassID},
                 {20014, VXActionPlayedState::kClassID},
                 {251, ActionPlayedState::kClassID},
                 // The queued play is pushed by its order, never by a command.
                 {20026, 0}};
    for (const auto& testCase : cases) {
        std::unique_ptr<StateMachineState> created(state.getPushClass(testCase.pushClass));
        EXPECT_EQ(created ? created->getClassID() : 0, testCase.created) << testCase.pushClass;
    }
}

TEST_F(VXResponseStatesTest, TheGamesMachineMakesTheGamesResponseAndEmissionStates)
{
    std::unique_ptr<StateMachineState> response(mMachine->createHandleResponseState());
    std::unique_ptr<StateMachineState> emission(mMachine->createProcessEventEmissionState());
    EXPECT_EQ(response->getClassID(), VXHandleResponseState::kClassID);
    EXPECT_EQ(emission->getClassID(), VXProcessEventEmissionState::kClassID);
    // The response window counts as offered already.
    EXPECT_TRUE(static_cast<ProcessEventEmissionState&>(*emission).isDoneDoublePass());
}

// An event nobody answers: a client waits for the authority's synch point,
// the authority ends the emission at once, and a standalone game ends it on
// its controller's synch.
TEST_F(VXResponseStatesTest, AnEventWithoutResponsesEndsAsTheSeatDecides)
{
    for (const bool serverMode : {false, true}) {
        SCOPED_TRACE(serverMode);
        StackBalance balance(*mMachine);
        mGame.setServerMode(serverMode);
        // Lies beneath the emission, so a finished emission leaves one state and one environment
        // instead of an empty machine.
        mMachine->pushState(new WaitingState(mMachine));
        auto* emission = new VXProcessEventEmissionState(mMachine);
        emission->setEventID(20082);
        mMachine->pushState(emission);
        // In server mode pushState has already run the emission to its end, leaving 1; the client
        // still holds both states, so only that branch looks at emission again.
        EXPECT_EQ(mMachine->getStateCount(), serverMode ? 1u : 2u);
        if (!serverMode) {
            EXPECT_EQ(mMachine->getCurrentState(), emission);
            mGame.synchPointReached(1);
        }
        EXPECT_EQ(mMachine->getStateCount(), 1u);
        EXPECT_EQ(mMachine->getEnvironmentCount(), 1u);
        // Both passes share one machine, so the second needs it emptied.
        mMachine->clearStates();
        EXPECT_EQ(mMachine->getEnvironmentCount(), 0u);
    }
}

TEST(VXMainControllerTest, AnEventWithoutResponsesEndsOnTheControllersSynch)
{
    ResponseStateGame<VXMainController> match;
    VXMainController& controller = match.mGame;
    StateMachine* machine = match.mMachine;
    controller.setServerMode(true);
    // Declared after match and therefore destroyed before it, while the machine it refers to still
    // exists.
    StackBalance balance(*machine);
    machine->pushState(new WaitingState(machine));
    auto* emission = new VXProcessEventEmissionState(machine);
    emission->setEventID(20082);
    machine->pushState(emission);
    // Server mode is on here as well, yet the emission stays current: the controller holds a
    // pending synch, and handleSynch() both clears that and ends the emission.
    EXPECT_EQ(machine->getCurrentState(), emission);
    EXPECT_TRUE(controller.isSynchPending());
    controller.handleSynch();
    EXPECT_FALSE(controller.isSynchPending());
    EXPECT_EQ(machine->getStateCount(), 1u);
    EXPECT_EQ(machine->getEnvironmentCount(), 1u);
    machine->clearStates();
}

} // namespace
