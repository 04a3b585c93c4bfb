/*
 * Pushes an event emission onto the state machine above the fixture's floor state and checks how
 * cards answer it and how it ends. Plays land in mScript, while mFloor records the strategy it is
 * restored with and the dialog texts that reach it. On the authority, pushState runs the whole
 * emission and returns with the floor current again; a client's emission stays on the stack until
 * synchPointReached. Afterwards the game's event ID, the turn's current event and the active
 * player must be back at their earlier values.
 */
#include "common/game/gameturn.h"
#include "common/networking/game_command/gamecommand_synchpoint.h"
#include "common/state/doublepassstate.h"
#include "common/state/eventemissionfixture.h"
#include "common/state/processeventemissionstate.h"
#include "common/state/stackbalance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Takes the commands queued for the player, first queued first.
std::vector<std::unique_ptr<GameCommand>> takeQueued(Game& game, int32_t playerID)
{
    std::vector<std::unique_ptr<GameCommand>> queued;
    // The loop ends at the first null command. Each raw pointer goes straight into a unique_ptr,
    // so the caller owns the commands, and the queue is left empty for the next case.
    while (GameCommand* command = game.popOutgoingCommand(playerID))
        queued.emplace_back(command);
    return queued;
}

} // namespace

// Responses are collected player by player in seat order: each player's own
// once, though the game answers every player with all of them.
TEST_F(EventEmissionTest, ResponsesArePlayedSetAsideOrDroppedInSeatOrder)
{
    StackBalance balance(*mMachine);
    EvaluationEnvironment* floorEnvironment = mFloor->getEnvironment();
    // The check near the end that the emission's environment reports this flag as true depends on
    // setting it here, on the environment of the state below.
    floorEnvironment->setWithEnterState(true);
    // The values are owner, action ID, whether the response plays automatically, whether its
    // precondition holds, and a number that comes back in the played map. Player 2's card is added
    // first but expected second, so creation order cannot pass for seat order.
    ResponseCard* secondAutomatic = addResponse({2, 7, true, true, 9});
    ResponseCard* manual = addResponse({1, 8, false, true, 0});
    ResponseCard* failingAutomatic = addResponse({1, 10, true, false, 0});
    ResponseCard* firstAutomatic = addResponse({1, 11, true, true, 3});
    ResponseCard* failingManual = addResponse({2, 12, false, false, 0});

    auto* emission = mMachine->createEventEmissionFor(kEmittedEvent);
    mMachine->pushState(emission);

    // Two of the five responses are played: 11 for player 1, then 7 for player 2. Response 8 is
    // manual and is set aside; 10 and 12 fail their precondition and are dropped.
    const std::vector<ResponsePlay> expected{
        {playedMap(firstAutomatic, 11, 3), true, true, 1, kEmittedEvent, 1, 0},
        {playedMap(secondAutomatic, 7, 9), true, true, 2, kEmittedEvent, 1, 0},
    };
    EXPECT_EQ(mScript.plays, expected);
    ASSERT_EQ(emission->getManualResponses().size(), 1u);
    EXPECT_EQ(emission->getManualResponses()[0].card, manual);
    EXPECT_TRUE(emission->getResponses().empty());
    EXPECT_FALSE(emission->isKeepGoing());
    // The last play was made for player 2, so this shows that the active player is put back.
    EXPECT_EQ(activePlayerID(), 1);
    // Every card was asked last for its owner, as a precondition test.
    for (ResponseCard* card : {secondAutomatic, manual, failingAutomatic, firstAutomatic, failingManual}) {
        // Stops the test before back() is called on an empty container.
        ASSERT_FALSE(card->mAsked.empty());
        // For player 1's cards this also shows that they are not asked again for player 2, whose
        // seat comes later.
        EXPECT_EQ(card->mAsked.back(), (PlayabilityAsked{true, false, card->getPlayerID(), true}))
            << card->getElementID();
    }
    // The state's own environment got its flags back, its acting player
    // stays the last owner asked, and it carries the event.
    EvaluationEnvironment* environment = emission->getEnvironment();
    EXPECT_FALSE(environment->getTestingPreconditions());
    EXPECT_TRUE(environment->getWithEnterState());
    EXPECT_EQ(environment->getPlayer(), mGame.getPlayer(2));
    EXPECT_EQ(environment->getInt(kEventIDKey), kEmittedEvent);
    const std::string log = mGame.generalLog(true);
    EXPECT_TRUE(contains(log, "ProcessEventEmissionState::nextState (init) Event: 40\n"));
    EXPECT_TRUE(contains(log, "AUTOMATIC PLAYING OF CARD " + std::to_string(firstAutomatic->getElementID()) +
                                  ", ACTION 11\n"));
    EXPECT_TRUE(contains(log, "pushing back manual response\n"));
    EXPECT_TRUE(contains(log, "ProcessEventEmissionState::testActionPreconitions result(0)\n"));

    EXPECT_TRUE(mMachine->synchPointReached(1));
    EXPECT_EQ(mMachine->getCurrentState(), mFloor);
}

TEST_F(EventEmissionTest, TheAuthorityEndsTheEmissionItselfAClientOnTheSynchPoint)
{
    struct Case
    {
        const char* name;
        bool authority;
        bool window;
        // The expected outcome, not an input: whether the emission is still on top once pushState
        // has returned.
        bool waitsForSynchPoint;
    };
    // The fourth combination, a client with a window, needs the window closed by hand and has its
    // own test below.
    const std::vector<Case> cases{
        {"a client without window", false, false, true},
        {"the authority without window", true, false, false},
        {"the authority after the window", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StackBalance balance(*mMachine);
        // Must precede the push, because the authority finishes the emission inside pushState.
        mGame.setServerMode(c.authority);
        mGame.generalLog(true);
        // An emission constructed directly opens the response window when nothing answers; one
        // made by the machine's factory method goes without.
        ProcessEventEmissionState* emission =
            c.window ? new ProcessEventEmissionState(mMachine) : mMachine->createProcessEventEmissionState();
        emission->setEventID(kEmittedEvent);
        mMachine->pushState(emission);
        EXPECT_EQ(mMachine->getCurrentState() == emission, c.waitsForSynchPoint);
        if (c.waitsForSynchPoint) {
            // The ID is 1 while the emission waits and 0 once it has ended.
            EXPECT_EQ(mGame.getEventID(), 1);
            EXPECT_TRUE(mMachine->synchPointReached(2));
        }
        EXPECT_EQ(mMachine->getCurrentState(), mFloor);
        EXPECT_EQ(mFloor->mRestoredWith.back(), 0);
        EXPECT_EQ(mGame.getEventID(), 0);
        EXPECT_EQ(mTurn->getCurrentEvent(), kEventBefore);
        const std::string log = mGame.generalLog(true);
        EXPECT_EQ(contains(log, "mManualReponse double pass state\n"), c.window);
        EXPECT_TRUE(contains(log, "ProcessEventEmissionState::leaveState()\n"));
        // The authority's last word to every seat is its synch point, built
        // while the emission was still the current state.
        for (const Player* player : mGame.getPlayers()) {
            const std::vector<std::unique_ptr<GameCommand>> queued = takeQueued(mGame, player->getPlayerID());
            const auto points = std::count_if(queued.begin(), queued.end(), [](const auto& command) {
                return dynamic_cast<const GameCommand_SynchPoint*>(command.get()) != nullptr;
            });
            EXPECT_EQ(points, c.authority ? 1 : 0);
            // A client's queue may be empty, and back() needs at least one element.
            const auto* last = queued.empty() ? nullptr : dynamic_cast<const GameCommand_SynchPoint*>(queued.back().get());
            ASSERT_EQ(last != nullptr, c.authority);
            if (last) {
                EXPECT_EQ(last->getStateID(), ProcessEventEmissionState::kClassID);
                EXPECT_EQ(last->getPhaseID(), kEmissionTestPhase);
            }
        }
    }
}

// A client's window waits for the authority; the emission shows the
// response texts through the state below.
TEST_F(EventEmissionTest, AnEventWithoutResponsesOpensTheResponseWindowOnce)
{
    StackBalance balance(*mMachine);
    auto* emission = new ProcessEventEmissionState(mMachine);
    emission->setEventID(kEmittedEvent);
    // Gives the floor's environment a target, so that the null target expected below proves the
    // emission does not take it over.
    mFloor->getEnvironment()->setTarget(mGame.getPlayer(1)->getPlayArea());
    mMachine->pushState(emission);

    ASSERT_NE(dynamic_cast<DoublePassState*>(mMachine->getCurrentState()), nullptr);
    EXPECT_EQ(emission->getWindowState(), ProcessEventEmissionState::kResponseWindowOpened);
    EXPECT_TRUE(emission->isDoneDoublePass());
    EXPECT_EQ(emission->getEnvironment()->getInt(kEventIDKey), kEmittedEvent);
    EXPECT_EQ(emission->getEnvironment()->getTarget(), nullptr);
    // Drops texts shown while the window opened, so the comparison below sees the one refresh
    // alone.
    mFloor->mShown.clear();
    mMachine->getCurrentState()->refreshPhaseDialog();
    const std::vector<std::string> shown{
        "0",
        "Response",
        "You may respond to this event. Activate a response special ability or press \"Pass\" to continue.",
        "pass",
        "0",
        "Waiting for %1 to play response cards and perform response actions."};
    EXPECT_EQ(mFloor->mShown, (std::vector<std::vector<std::string>>{shown}));

    // The window closed, the client waits for the synch point and opens no
    // second window.
    EXPECT_TRUE(mMachine->popState());
    EXPECT_EQ(mMachine->getCurrentState(), emission);
    EXPECT_TRUE(mMachine->synchPointReached(1));
    EXPECT_EQ(mMachine->getCurrentState(), mFloor);
}

TEST_F(EventEmissionTest, ACancelledResponseEndsTheEmissionAndGoesDown)
{
    struct Case
    {
        // Strategy with which the first play is cancelled. With 1, the second response still plays
        // and the floor is restored with 0; with 2, the second is skipped and the floor receives
        // 2.
        int32_t strategy;
        size_t plays;
        int32_t floorStrategy;
    };
    // Strategy 1 ends the cancelled state alone.
    const std::vector<Case> cases{{1, 2, 0}, {2, 1, 2}, {3, 1, 3}, {4, 1, 4}};
    // Both responses belong to player 2, so the later check for active player 1 shows a real
    // return. They are added once and answer in every case.
    addResponse({2, 7, true, true, 0});
    addResponse({2, 8, true, true, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strategy);
        StackBalance balance(*mMachine);
        // Plays and restores are compared exactly, so records of the previous case must go first.
        mScript = PlayScript{};
        mScript.cancelStrategies = {c.strategy};
        mFloor->mRestoredWith.clear();
        mGame.generalLog(true);
        auto* emission = new ProcessEventEmissionState(mMachine);
        emission->setEventID(kEmittedEvent);
        mMachine->pushState(emission);
        EXPECT_EQ(mScript.plays.size(), c.plays);
        EXPECT_EQ(activePlayerID(), 1);
        const bool cancelled = c.floorStrategy != 0;
        EXPECT_EQ(contains(mGame.generalLog(true), "mManualReponse double pass state\n"), !cancelled);
        // A client's window waits: close it, then the synch point ends the
        // emission.
        if (!cancelled) {
            // The window lies above the emission and has to be popped before the synch point can
            // end the emission.
            EXPECT_TRUE(mMachine->popState());
            EXPECT_TRUE(mMachine->synchPointReached(1));
        }
        EXPECT_EQ(mMachine->getCurrentState(), mFloor);
        EXPECT_EQ(mFloor->mRestoredWith, (std::vector<int32_t>{c.floorStrategy}));
        EXPECT_EQ(mTurn->getCurrentEvent(), kEventBefore);
    }
}

TEST_F(EventEmissionTest, ANestedEmissionGivesTheOuterEventBack)
{
    StackBalance balance(*mMachine);
    // As the authority, both emissions end by themselves, so a single pushState resolves the whole
    // nest without synch points.
    mGame.setServerMode(true);
    Card* outer = addResponse({1, 7, true, true, 0});
    Card* inner = addResponse({2, 8, true, true, 0}, kInnerEvent);
    // Makes the outer response's play emit a second event, which the card registered for
    // kInnerEvent answers.
    mScript.innerEvent = kInnerEvent;

    mMachine->pushState(mMachine->createEventEmissionFor(kEmittedEvent));

    // The sixth value rises from 1 to 2 with the nesting. The last is the event found again after
    // the inner emission, and 0 for the play that started none.
    const std::vector<ResponsePlay> expected{
        {playedMap(outer, 7, 0), true, true, 1, kEmittedEvent, 1, kEmittedEvent},
        {playedMap(inner, 8, 0), true, true, 2, kInnerEvent, 2, 0},
    };
    EXPECT_EQ(mScript.plays, expected);
    EXPECT_EQ(mMachine->getCurrentState(), mFloor);
    EXPECT_EQ(mGame.getEventID(), 0);
    EXPECT_EQ(mTurn->getCurrentEvent(), kEventBefore);
    EXPECT_EQ(activePlayerID(), 1);
}

TEST_F(EventEmissionTest, AnEmissionPushedWhenTheGameIsOverDoesNothingAndLeavesNothingBehind)
{
    StackBalance balance(*mMachine);
    addResponse({1, 7, true, true, 0});
    mGame.setGameOver();
    // Empties the log, since the check below compares its whole text.
    mGame.generalLog(true);
    auto* emission = mMachine->createEventEmissionFor(kEmittedEvent);
    EXPECT_TRUE(mMachine->pushState(emission));
    EXPECT_EQ(mMachine->getCurrentState(), emission);
    EXPECT_FALSE(emission->isInitialized());
    EXPECT_TRUE(mScript.plays.empty());
    EXPECT_EQ(mGame.getEventID(), 0);
    EXPECT_EQ(mGame.generalLog(true), "ProcessEventEmissionState::enterState()\n");

    // Nothing ends this emission, so it is popped by hand. It never raised the event ID, and
    // leaving must not lower it below 0 or change the turn's event.
    mMachine->popState();
    EXPECT_EQ(mGame.getEventID(), 0);
    EXPECT_EQ(mTurn->getCurrentEvent(), kEventBefore);
}
