#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/state/statemachine.h"
#include "rules/game/gameclassfactories.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/state/statefactories.h"
#include "rules/state/vxbeginturnphasestate.h"
#include "rules/state/vxcombatphasestate.h"
#include "rules/state/vxdeployphasestate.h"
#include "rules/state/vxplanningphasestate.h"
#include "rules/state/vxsimultaneousqueuedplaystate.h"
#include "rules/state/vxstartofgamestate.h"
#include "rules/state/vxstatemachine.h"
#include "rules/state/vxturnphasestate.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"
#include "testsupport/testfactories.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A match of the game in turn 2, whose turn has a fresh machine of the
// game's own kind.
class VXTurnPhaseStateTest : public ::testing::Test
{
protected:
    void SetUp() override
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

    std::unique_ptr<VXTurnPhaseState> createState(int32_t classID)
    {
        std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
        auto* state = dynamic_cast<VXTurnPhaseState*>(created.get());
        if (state)
            created.release();
        return std::unique_ptr<VXTurnPhaseState>(state);
    }

    // The state read back from the bytes, bound to the machine.
    std::unique_ptr<VXTurnPhaseState> readBack(int32_t classID, const std::vector<uint8_t>& bytes, bool& read)
    {
        auto state = createState(classID);
        state->setStateMachine(mMachine);
        BinaryStream stream;
        load(stream, bytes);
        read = state->reconstructComponentFromData(stream) && !stream.hasMoreData();
        return state;
    }

    VXGame mGame;
    StateMachine* mMachine = nullptr;
};

TEST_F(VXTurnPhaseStateTest, EveryPhaseStateIsStoredWithItsStepAndNameAndReadBack)
{
    const std::pair<int32_t, const char*> classes[] = {
        {20011, "VXStartOfGameState"},     {20017, "VXBeginTurnPhaseState"},  {20018, "VXPlanningPhaseState"},
        {20027, "VXDeployPhaseState"},     {20029, "VXMovementPhaseState"},   {20036, "VXCombatPhaseState"},
        {20038, "VXBombingPhaseState"},    {20039, "VXConquerPhaseState"},    {20040, "VXProductionPhaseState"},
        {20041, "VXDestinyPhaseState"},    {20043, "VXDrawPhaseState"},       {20044, "VXEndTurnPhaseState"},
        {20045, "VXCleanupPhaseState"},    {20057, "VXVotingPhaseState"},     {20086, "VXCheckVictoryState"},
    };
    for (const auto& [classID, className] : classes) {
        SCOPED_TRACE(className);
        auto created = createState(classID);
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(created->getClassName(), className);
        EXPECT_EQ(created->getStateName(), className);
        EXPECT_EQ(created->getStep(), 0);
        created->setStateMachine(mMachine);
        // A phase that opens with an event waits in the step after it; the
        // start of a game without players waits for the authority; the
        // planning phase of a match without players waits for nobody and
        // sits under its orders.
        const std::map<int32_t, int32_t> waitingSteps = {{20011, 3}, {20017, 2}, {20018, 3}, {20027, 2},
                                                         {20029, 5}, {20036, 2}, {20039, 2}, {20040, 2},
                                                         {20041, 2}, {20043, 2}, {20044, 2}, {20045, 2},
                                                         {20057, 11}};
        // The victory check of a match without players and the bombing of a
        // match without a war end when entered, so they are stored as they
        // were made.
        const bool waiting = waitingSteps.count(classID) > 0;
        const bool entered = classID != 20086 && classID != 20038;
        const int32_t firstStep = !entered ? 0 : waiting ? waitingSteps.at(classID) : 1;
        std::unique_ptr<VXTurnPhaseState> kept;
        VXTurnPhaseState* state = created.get();
        if (entered)
            mMachine->pushState(created.release());
        else
            kept = std::move(created);
        EXPECT_EQ(state->getStep(), firstStep);
        const bool underEmission = waiting && classID != 20011;
        EXPECT_EQ(mMachine->getEnvironmentCount(), !entered ? 0u : underEmission ? 2u : 1u);
        const std::vector<uint8_t> bytes = archiveBytes(*state);
        const std::vector<uint8_t> header = compactInteger(classID) + compactInteger(state->getVersion());
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(header.size())),
                  header);

        bool read = false;
        auto restored = readBack(classID, bytes, read);
        EXPECT_TRUE(read);
        EXPECT_EQ(restored->getStep(), firstStep);
        EXPECT_EQ(restored->getStateName(), className);
        EXPECT_EQ(restored->getStateID(), state->getStateID());
        EXPECT_EQ(archiveBytes(*restored), bytes);
        mMachine->clearStates();
        mMachine->clearReturnValueMaps();
        while (mMachine->getEnvironmentCount() > 0)
            mMachine->popEnvironment();
    }
}

TEST_F(VXTurnPhaseStateTest, LeavingAPhaseDropsItsEnvironmentAndLeavesTheNextPhaseAlone)
{
    // On the authority the begin-turn phase ends by itself, its event
    // answered by nobody, and the planning phase takes its place.
    mGame.setServerMode(true);
    mGame.getCurrentTurn()->enterPhase(20028);
    // The planning phase pushes its orders at once, with nobody to wait for.
    ASSERT_EQ(mMachine->getStateCount(), 2u);
    EXPECT_EQ(mMachine->getEnvironmentCount(), 2u);
    EXPECT_EQ(mMachine->getCurrentState()->getClassID(), VXSimultaneousQueuedPlayState::kClassID);
    StateMachineState* planning = mMachine->getCurrentState()->getPreviousState();
    EXPECT_EQ(planning->getClassID(), VXPlanningPhaseState::kClassID);
    EXPECT_EQ(planning->getPreviousState(), nullptr);
    // The last Done ends the orders and the planning phase, which takes its
    // environment with it; the turn is held in the phase, so nothing follows.
    mGame.getCurrentTurn()->suspendPhase();
    mMachine->popState();
    EXPECT_EQ(mMachine->getStateCount(), 0u);
    EXPECT_EQ(mMachine->getEnvironmentCount(), 0u);
    mGame.getCurrentTurn()->resumePhase();
}

// The planning phase keeps a flag per player from version 3 on; the start of
// the game keeps which players have their decks.
TEST_F(VXTurnPhaseStateTest, ThePlayerMapsOfThePlanningPhaseAndTheStartOfTheGame)
{
    for (const int32_t classID : {VXPlanningPhaseState::kClassID, VXStartOfGameState::kClassID}) {
        SCOPED_TRACE(classID);
        auto created = createState(classID);
        created->setStateMachine(mMachine);
        const std::vector<uint8_t> bytes = archiveBytes(*created);
        const int32_t version = created->getVersion();
        ASSERT_EQ(bytes.back(), 0);
        // Players 1 (true) and 2 (false).
        std::vector<uint8_t> withPlayers(bytes.begin(), bytes.end() - 1);
        withPlayers = withPlayers + std::vector<uint8_t>{2, 1, 1, 2, 0};
        bool read = false;
        auto restored = readBack(classID, withPlayers, read);
        EXPECT_TRUE(read);
        EXPECT_EQ(archiveBytes(*restored), withPlayers);
        if (classID != VXPlanningPhaseState::kClassID)
            continue;
        // Version 2: both headers say 2 and no map follows.
        const std::vector<uint8_t> header = compactInteger(classID) + compactInteger(version);
        const std::vector<uint8_t> olderHeader = compactInteger(classID) + compactInteger(2);
        const std::vector<uint8_t> older =
            olderHeader + olderHeader
            + std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(2 * header.size()), bytes.end() - 1);
        auto fromOlder = readBack(classID, older, read);
        EXPECT_TRUE(read);
        EXPECT_EQ(archiveBytes(*fromOlder), bytes);
    }
}

TEST_F(VXTurnPhaseStateTest, AStateOfAnotherClassFailsTheRead)
{
    auto beginTurn = createState(VXBeginTurnPhaseState::kClassID);
    beginTurn->setStateMachine(mMachine);
    const std::vector<uint8_t> bytes = archiveBytes(*beginTurn);
    bool read = false;
    EXPECT_HV_ASSERT(readBack(VXCombatPhaseState::kClassID, bytes, read), "false");
}

TEST_F(VXTurnPhaseStateTest, TheGamesMachineFramesTheEngineMachinesStream)
{
    mGame.setServerMode(true);
    mGame.getCurrentTurn()->enterPhase(20028);
    const std::vector<uint8_t> bytes = archiveBytes(*mMachine);
    const std::vector<uint8_t> header = compactInteger(VXStateMachine::kClassID) + compactInteger(3);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(2 * header.size())),
              header + header);
    VXStateMachine restored;
    restored.setGame(&mGame);
    BinaryStream stream;
    load(stream, bytes);
    ASSERT_TRUE(restored.reconstructComponentFromData(stream));
    ASSERT_EQ(restored.getStateCount(), 2u);
    EXPECT_EQ(restored.getCurrentState()->getClassID(), VXSimultaneousQueuedPlayState::kClassID);
    EXPECT_EQ(restored.getCurrentState()->getPreviousState()->getClassID(), VXPlanningPhaseState::kClassID);
    EXPECT_EQ(archiveBytes(restored), bytes);
}

} // namespace
