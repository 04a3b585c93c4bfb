#include "common/state/stackbalance.h"
#include "common/state/statemachine.h"
#include "rules/game/vxcardfixture.h"
#include "rules/game/vxgameturn.h"
#include "rules/state/statefactories.h"
#include "rules/state/vxbombingphasestate.h"
#include "rules/state/vxcleanupphasestate.h"
#include "rules/state/vxcombatphasestate.h"
#include "rules/state/vxconquerphasestate.h"
#include "rules/state/vxdestinyphasestate.h"
#include "rules/state/vxdrawphasestate.h"
#include "rules/state/vxendturnphasestate.h"
#include "rules/state/vxmovementphasestate.h"
#include "rules/state/vxplanningphasestate.h"
#include "rules/state/vxsimultaneousqueuedplaystate.h"
#include "rules/state/vxprocesseventemissionstate.h"
#include "rules/state/vxproductionphasestate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

namespace {

// A match of the game in turn 2 whose galaxy is a card of the test's
// keywords, on a fresh machine of the game's kind.
class VXPhaseStatesTest : public VXCardTest
{
protected:
    void SetUp() override
    {
        VXCardTest::SetUp();
        registerStateFactories();
        mGame.setGameID(kMatchID);
        auto* turn = static_cast<VXGameTurn*>(mGame.createGameTurn());
        turn->setGame(&mGame);
        turn->setTurnNumber(2);
        mGame.setCurrentTurn(turn);
        mMachine = turn->createStateMachine();
    }

    VXCard* addGalaxy(const IntegerList& keywords)
    {
        VXCard* galaxy = addCard(0, define(900 + mGalaxies++, {{Card::kKeywordsKey, integerListValue(keywords)}}));
        mGame.setGalaxyID(galaxy->getElementID());
        return galaxy;
    }

    StateMachine* mMachine = nullptr;
    // Each galaxy has a definition of its own.
    int32_t mGalaxies = 0;
};

// The phase that has just ended, the state of the next phase with its skip
// keyword, and the phase that follows a skip. A phase that runs opens with
// the emission of its opening event and, once that has ended and nothing is
// left to do, closes with its closing event, where it has one.
TEST_F(VXPhaseStatesTest, APhaseTheGalaxySkipsEndsAtOnceAndTheNextPhaseTakesItsPlace)
{
    using Make = std::function<StateMachineState*(StateMachine*)>;
    const struct {
        const char* name;
        int32_t phase;
        Make make;
        // 0: the phase cannot be skipped.
        int32_t keyword;
        int32_t nextPhase;
        int32_t nextClass;
        int32_t openingEvent;
        // 0: not looked at (the end of turn has none; movement and combat
        // run further states of their own before theirs).
        int32_t closingEvent;
        // The line the skip logs.
        const char* skipLine;
    } cases[] = {
        {"movement", 20030, [](StateMachine* m) { return new VXMovementPhaseState(m); }, 20120, 20031, 20036, 20093, 0,
         "Skipping MovementPhase."},
        {"combat", 20031, [](StateMachine* m) { return new VXCombatPhaseState(m); }, 20121, 20032, 20038, 20082, 0,
         "Skipping CombatPhase."},
        {"bombing", 20032, [](StateMachine* m) { return new VXBombingPhaseState(m); }, 20123, 20033, 20039, 20080,
         20081, "Skipping BombingPhase."},
        {"conquest", 20033, [](StateMachine* m) { return new VXConquerPhaseState(m); }, 20124, 20034, 20040, 20084,
         20085, "Skipping ConquerPhase."},
        {"production", 20034, [](StateMachine* m) { return new VXProductionPhaseState(m); }, 20125, 20035, 20041,
         20095, 20096, "Skipping Production Phase."},
        {"destiny", 20035, [](StateMachine* m) { return new VXDestinyPhaseState(m); }, 20126, 20036, 20043, 20088,
         20089, "Skipping DestinyPhase."},
        {"draw", 20036, [](StateMachine* m) { return new VXDrawPhaseState(m); }, 20127, 20037, 20044, 20090, 20091,
         "Skipping DrawPhase."},
        {"end of turn", 20037, [](StateMachine* m) { return new VXEndTurnPhaseState(m); }, 0, 0, 0, 20092, 0, ""},
        {"cleanup", 20039, [](StateMachine* m) { return new VXCleanupPhaseState(m); }, 0, 0, 0, 20128, 20129, ""},
    };
    // Without its own keyword a phase runs, even with every other phase's
    // keyword on the galaxy.
    IntegerList others;
    for (const auto& testCase : cases) {
        if (testCase.keyword != 0)
            others.push_back(testCase.keyword);
    }
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        for (const bool skipped : {false, true}) {
            if (skipped && testCase.keyword == 0)
                continue;
            StackBalance balance(*mMachine);
            IntegerList keywords{testCase.keyword};
            if (!skipped) {
                keywords.clear();
                std::copy_if(others.begin(), others.end(), std::back_inserter(keywords),
                             [&](int32_t keyword) { return keyword != testCase.keyword; });
            }
            // Bombing runs in peace too.
            keywords.push_back(20122);
            addGalaxy(keywords);
            mGame.getCurrentTurn()->setPhase(testCase.phase);
            auto* state = static_cast<VXTurnPhaseState*>(testCase.make(mMachine));
            const int32_t runningClass = skipped ? testCase.nextClass : state->getClassID();
            // Movement, bombing, combat, conquest, production, destiny, the
            // draw, end-of-turn and cleanup phases wait, in the step after
            // their first (the wandering's for movement), for the emission of
            // their opening event above them.
            const bool opensWithEvent = runningClass == 20029 || runningClass == 20036 || runningClass == 20038 ||
                                        runningClass == 20039 || runningClass == 20040 || runningClass == 20041 ||
                                        runningClass == 20043 || runningClass == 20044 || runningClass == 20045;
            const size_t depth = opensWithEvent ? 2u : 1u;
            const std::string stepLine = state->getClassName() + "::updateState";
            startGeneralLog();
            takeGeneralLog();
            mMachine->pushState(state);
            // The skipped phase logs its line and nothing of its steps.
            const std::string log = takeGeneralLog();
            if (skipped) {
                EXPECT_NE(log.find(testCase.skipLine), std::string::npos) << log;
                EXPECT_EQ(log.find(stepLine), std::string::npos) << log;
            } else if (testCase.keyword != 0) {
                EXPECT_EQ(log.find(testCase.skipLine), std::string::npos) << log;
                EXPECT_NE(log.find(stepLine), std::string::npos) << log;
            }
            ASSERT_EQ(mMachine->getStateCount(), depth);
            EXPECT_EQ(mMachine->getEnvironmentCount(), depth);
            if (opensWithEvent)
                EXPECT_EQ(mMachine->getCurrentState()->getClassID(), VXProcessEventEmissionState::kClassID);
            else
                EXPECT_EQ(mMachine->getCurrentState()->getClassID(), runningClass);
            if (skipped) {
                EXPECT_EQ(mGame.getCurrentTurn()->getCurrentPhase(), testCase.nextPhase);
            } else {
                EXPECT_EQ(state->getStep(), runningClass == 20029 ? 5 : opensWithEvent ? 2 : 1);
                const auto* opening = dynamic_cast<ProcessEventEmissionState*>(mMachine->getCurrentState());
                ASSERT_NE(opening, nullptr);
                EXPECT_EQ(opening->getEventID(), testCase.openingEvent);
                if (testCase.closingEvent != 0) {
                    // On this client the authority's synch point ends the
                    // emission.
                    EXPECT_TRUE(mMachine->synchPointReached(0));
                    const auto* closing = dynamic_cast<ProcessEventEmissionState*>(mMachine->getCurrentState());
                    ASSERT_NE(closing, nullptr);
                    EXPECT_EQ(closing->getEventID(), testCase.closingEvent);
                    EXPECT_EQ(closing->getPreviousState(), state);
                }
            }
            mMachine->clearStates();
            EXPECT_EQ(mMachine->getEnvironmentCount(), 0u);
        }
    }
}

TEST_F(VXPhaseStatesTest, ThePlanningPhaseWaitsWithoutAStepOnceTheGameIsOver)
{
    addGalaxy({});
    for (const bool over : {false, true}) {
        StackBalance balance(*mMachine);
        if (over)
            mGame.setGameOver();
        auto* planning = new VXPlanningPhaseState(mMachine);
        mMachine->pushState(planning);
        // A match without players waits for nobody: the orders follow.
        if (over)
            EXPECT_EQ(mMachine->getCurrentState(), planning);
        else
            EXPECT_NE(dynamic_cast<VXSimultaneousQueuedPlayState*>(mMachine->getCurrentState()), nullptr);
        EXPECT_EQ(planning->getStep(), over ? 0 : VXPlanningPhaseState::kDonePlanningState) << over;
        mMachine->clearStates();
    }
}

// A seat's synch point that reaches the planning phase of a game that is
// over is kept for the record; the phase stays where it waits.
TEST_F(VXPhaseStatesTest, ASynchPointAfterTheGameIsOverKeepsThePlanningPhase)
{
    addGalaxy({});
    StackBalance balance(*mMachine);
    mGame.setGameOver();
    auto* planning = new VXPlanningPhaseState(mMachine);
    mMachine->pushState(planning);
    ASSERT_EQ(planning->getStep(), 0);
    EXPECT_TRUE(mGame.synchPointReached(2));
    EXPECT_EQ(mMachine->getCurrentState(), planning);
    EXPECT_EQ(mMachine->getStateCount(), 1u);
    EXPECT_EQ(planning->getStep(), 0);
    mMachine->clearStates();
}

// The state below an emission that plays a card.
class CardPlayingState : public StateMachineState
{
public:
    CardPlayingState(StateMachine* machine, int32_t cardID) : StateMachineState(machine), mCardID(cardID) {}
    bool enterState() override { return true; }
    bool restoreState() override { return true; }
    int32_t getPlayedCardID() override { return mCardID; }

private:
    int32_t mCardID;
};

// The card being played is in play and among the galaxy's active responses
// while the emission of event 20140 is on the stack, and only then.
TEST_F(VXPhaseStatesTest, TheCardBeingPlayedIsAnActiveResponseWhileItsEventIsProcessed)
{
    VXCard* galaxy = addGalaxy({});
    VXCard* played = addCard(0, define(899, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}}));
    const auto activeResponses = [&] { return galaxy->getContainedElements(3); };
    for (const int32_t eventID : {20140, 20082}) {
        SCOPED_TRACE(eventID);
        StackBalance balance(*mMachine);
        mMachine->pushState(new CardPlayingState(mMachine, played->getElementID()));
        auto* emission = new VXProcessEventEmissionState(mMachine);
        emission->setEventID(eventID);
        // The rule trace tells when the card joins and leaves the list.
        startGeneralLog();
        takeGeneralLog();
        mMachine->pushState(emission);
        ASSERT_EQ(mMachine->getCurrentState(), emission);
        const bool active = eventID == 20140;
        EXPECT_EQ(activeResponses().size(), active ? 1u : 0u);
        EXPECT_EQ(played->isInPlay(), active);
        const std::string entered = takeGeneralLog();
        mGame.synchPointReached(1);
        EXPECT_EQ(mMachine->getStateCount(), 1u);
        EXPECT_TRUE(activeResponses().empty());
        EXPECT_FALSE(played->isInPlay());
        const std::string left = takeGeneralLog();
        EXPECT_EQ(entered.find("Adding card to active responses list: ") != std::string::npos, active) << entered;
        EXPECT_EQ(left.find("Removing card from active responses list: ") != std::string::npos, active) << left;
        mMachine->clearStates();
    }
}

} // namespace
