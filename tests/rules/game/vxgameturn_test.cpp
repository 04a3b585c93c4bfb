/*
 * Checks how a game turn walks through its phases on a stack of states, and the bookkeeping a turn
 * keeps beside that. The phase tests start a turn on a fixture game, enter a phase and then pop
 * states, so that the departure of a phase's state drives the push of the next one. Results are
 * read back from the turn, its machine and the counters and lists the fixture game records. The
 * later tests cover event expiry, hand limits, waypoint fleets, battle lists and the ownership of
 * orders. Fixtures are built anew for each case, so counters and options do not carry over.
 */
#include "common/all/valuedata.h"
#include "common/game/card.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "common/game/containmenttype.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/state/statemachine.h"
#include "rules/game/vxgameturn.h"
#include "rules/game/vxplayer.h"
#include "rules/state/vxprocesseventemissionstate.h"
#include "rules/state/vxstatemachine.h"
#include "rules/state/vxturnphasestate.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/values.h"
#include "vxgamefixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using PhaseState = std::pair<int32_t, int32_t>;

// The phases of a turn as its states leave one after another, each phase
// with the class id of the state pushed for it, until the game is asked to
// advance the turn; with the phases the turn lines showed. Each phase is
// ended by popping the states of its machine until its own state has left:
// a phase waiting for an event it emitted has the emission above it.
struct PhaseRun
{
    // Holds phases that still had a state on the machine between two pops. A phase that begins and
    // ends within one pop leaves no entry here.
    std::vector<PhaseState> phases;
    // Can hold phases missing from the list above: 20032 shows its line although its state is
    // never caught by the run.
    std::vector<int32_t> turnLines;
};

// The lowest state of the machine, null for an empty one.
StateMachineState* lowestState(StateMachine* machine)
{
    // The current state is the top of the stack, so the walk goes down through the previous
    // states. Whatever a phase has put above itself is passed over.
    StateMachineState* state = machine->getCurrentState();
    while (state && state->getPreviousState())
        state = state->getPreviousState();
    return state;
}

// Enters the start phase directly and lets every later phase come from popping. The result is
// complete if the game was asked to advance the turn; otherwise the loop stopped at a limit or at
// a machine without a phase state, and the recorded phases end there.
PhaseRun runTurn(TurnTestGame& game, int32_t turnNumber, int32_t startPhase)
{
    VXGameTurn* turn = game.startTurn(turnNumber);
    StateMachine* machine = turn->getCurrentStateMachine();
    turn->enterPhase(startPhase);
    PhaseRun run;
    // The limit of 60 phases, like that of 30 pops below, turns a sequence that never ends into a
    // failed comparison instead of a hanging test. The longest run expected here records 12
    // phases.
    for (int guard = 0; guard < 60 && game.mTurnsAdvanced == 0; ++guard) {
        // The cast gives null both for an empty machine and for a lowest state of another kind;
        // either ends the run.
        auto* state = dynamic_cast<VXTurnPhaseState*>(lowestState(machine));
        if (!state)
            break;
        run.phases.emplace_back(turn->getCurrentPhase(), state->getClassID());
        // The ID is taken before popping because the state may be gone afterwards. The inner loop
        // compares IDs, not pointers, and stops once another state lies lowest or the machine is
        // empty.
        const int32_t stateID = state->getStateID();
        for (int pops = 0; pops < 30 && lowestState(machine) && lowestState(machine)->getStateID() == stateID;
             ++pops)
            machine->popState();
    }
    run.turnLines = game.takeTurnLinePhases();
    return run;
}

// The order is not numerical: 20040 comes between 20028 and 20029, and 20038 is left out here
// because it follows only on voting turns. Pairs whose state passes unseen, such as 20032, are
// listed too and filtered out by the test.
const std::vector<PhaseState> kTurnStart = {{20028, 20017}, {20040, 20018}, {20029, 20027}, {20030, 20029},
                                            {20031, 20036}, {20032, 20038}, {20033, 20039}, {20034, 20040},
                                            {20035, 20041}, {20036, 20043}, {20037, 20044}, {20039, 20045}};
// Has a line for each phase above except 20028, which is entered directly by enterPhase; that call
// shows no line.
const std::vector<int32_t> kTurnStartLines = {20040, 20029, 20030, 20031, 20032, 20033,
                                              20034, 20035, 20036, 20037, 20039};

// Works on a copy, so the shared start stays unchanged for the other cases. With {20042, 20086}
// the 12 pairs become 13.
std::vector<PhaseState> turnStartThen(std::vector<PhaseState> rest)
{
    std::vector<PhaseState> phases = kTurnStart;
    phases.insert(phases.end(), rest.begin(), rest.end());
    return phases;
}

std::vector<int32_t> turnLinesThen(std::vector<int32_t> rest)
{
    std::vector<int32_t> lines = kTurnStartLines;
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

// Runs whole turns and compares both the states seen and the lines shown. The options cut a turn
// short at different points: on a voting turn, novictory 1 stops after the line of 20047, while
// skipvotingphase 1 still shows the line of 20038 but pushes no state for it. The value 2 for
// novictory changes nothing against a plain voting turn.
TEST(VXGameTurnTest, LeavingEachPhaseStatePushesTheNextPhaseInTheOrderOfTheTurn)
{
    const struct {
        const char* name;
        int32_t turnNumber;
        int32_t startPhase;
        std::map<std::string, int32_t> options;
        // Lists phases together with those the run cannot see; the latter are removed before the
        // comparison.
        std::vector<PhaseState> phases;
        // Compared unfiltered, so this is where an unseen phase can still be checked.
        std::vector<int32_t> turnLines;
    } cases[] = {
        {"start of game", 0, 41, {}, {{41, 20011}, {20037, 20044}, {20039, 20045}, {20042, 20086}}, {41, 20039}},
        {"ordinary turn", 1, 20028, {}, turnStartThen({{20042, 20086}}), kTurnStartLines},
        {"voting turn", 6, 20028, {}, turnStartThen({{20047, 20086}, {20038, 20057}, {20042, 20086}}),
         turnLinesThen({20047, 20038})},
        {"novictory 1", 1, 20028, {{"novictory", 1}}, kTurnStart, kTurnStartLines},
        {"novictory 1 on a voting turn", 12, 20028, {{"novictory", 1}}, kTurnStart, turnLinesThen({20047})},
        {"novictory 2", 6, 20028, {{"novictory", 2}},
         turnStartThen({{20047, 20086}, {20038, 20057}, {20042, 20086}}), turnLinesThen({20047, 20038})},
        {"skipvotingphase 1", 6, 20028, {{"skipvotingphase", 1}}, turnStartThen({{20047, 20086}}),
         turnLinesThen({20047, 20038})},
        {"skipvotingphase 1 on another turn", 5, 20028, {{"skipvotingphase", 1}}, turnStartThen({{20042, 20086}}),
         kTurnStartLines},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TurnTestGame game;
        // Options must be set before the run, which plays the turn to its end.
        for (const auto& [name, value] : testCase.options)
            game.setGameOption(name, value);
        const PhaseRun run = runTurn(game, testCase.turnNumber, testCase.startPhase);
        // The victory check of a match without players finds nobody to lose
        // and the bombing of a match at peace drops nothing: each ends
        // within the change into its phase, unseen by the run; the turn
        // lines show that the victory check was reached.
        std::vector<PhaseState> seen;
        // For the ordinary turn the 13 listed pairs lose 20032 and 20042, which leaves 11 to
        // compare.
        for (const PhaseState& phase : testCase.phases) {
            if (phase.second != 20086 && phase.second != 20038)
                seen.push_back(phase);
        }
        EXPECT_EQ(run.phases, seen);
        EXPECT_EQ(run.turnLines, testCase.turnLines);
        // Also proves that the run ended by the turn advancing and not by one of the loop limits.
        EXPECT_EQ(game.mTurnsAdvanced, 1);
        // After the last phase the machine is left empty for the next turn.
        EXPECT_EQ(game.getCurrentTurn()->getCurrentStateMachine()->getStateCount(), 0u);
    }
}

TEST(VXGameTurnTest, TheEndOfTheStartOfGameClearsTheGameWonFlag)
{
    TurnTestGame game;
    VXGameTurn* turn = game.startTurn(0);
    turn->enterPhase(41);
    // Set after entering the phase, so that clearing it can only come from the pop that follows.
    // Phase 41 has a single state, so one pop ends it.
    game.setGameEnded(true);
    turn->getCurrentStateMachine()->popState();
    EXPECT_FALSE(game.isGameEnded());
}

TEST(VXGameTurnTest, StartingAPhaseEmptiesTheMachineAndPushesOnlyTheFirstPhases)
{
    // A class id of 0 stands for no state expected: 20030 lies within the order of the turn, but
    // entering it directly pushes nothing.
    for (const auto& [phase, classID] : {std::pair<int32_t, int32_t>{41, 20011}, {20028, 20017}, {20030, 0}}) {
        TurnTestGame game;
        VXGameTurn* turn = game.startTurn(1);
        StateMachine* machine = turn->getCurrentStateMachine();
        // Leaves states, a pending phase and an event behind on purpose, so that the second
        // enterPhase has something to clear. The machine itself is kept, which is why the pointer
        // taken before remains the one to inspect.
        turn->enterPhase(20028);
        turn->setPendingStartPhase(41);
        turn->setCurrentEvent(20092);
        turn->enterPhase(phase);
        // The begin-turn phase emits its event at once and waits for it.
        const bool emits = phase == 20028;
        // 27 is the value the event is reset to; for 20028 the emission has already replaced it
        // with 20079.
        EXPECT_EQ(turn->getCurrentEvent(), emits ? 20079 : 27);
        // The pending 41 is dropped, not started.
        EXPECT_EQ(turn->getPendingStartPhase(), 0);
        if (classID == 0) {
            EXPECT_EQ(machine->getStateCount(), 0u);
            EXPECT_EQ(machine->getEnvironmentCount(), 0u);
            continue;
        }
        // Must stop the test on failure, since the next line dereferences the lowest state, which
        // is null for an empty machine.
        ASSERT_EQ(machine->getStateCount(), emits ? 2u : 1u);
        EXPECT_EQ(lowestState(machine)->getClassID(), classID);
        EXPECT_EQ(turn->getCurrentPhase(), phase);
        EXPECT_TRUE(game.takeTurnLinePhases().empty());
    }
}

TEST(VXGameTurnTest, APendingStartPhaseIsStartedInPlaceOfTheNextPhase)
{
    TurnTestGame game;
    VXGameTurn* turn = game.startPlanningTurn(3);
    StateMachine* machine = turn->getCurrentStateMachine();
    ASSERT_EQ(turn->getCurrentPhase(), 20040);
    // Without this the phase after 20040 would be 20029.
    turn->setPendingStartPhase(20028);
    machine->popState();
    // The begin-turn phase waits under the emission of its event.
    ASSERT_EQ(machine->getStateCount(), 2u);
    EXPECT_EQ(lowestState(machine)->getClassID(), 20017);
    EXPECT_EQ(turn->getCurrentPhase(), 20028);
    // The request is used up, so it does not restart the phase at the next change.
    EXPECT_EQ(turn->getPendingStartPhase(), 0);
}

TEST(VXGameTurnTest, ASuspendedPhaseOnlyRestoresItsID)
{
    TurnTestGame game;
    VXGameTurn* turn = game.startPlanningTurn(2);
    StateMachine* machine = turn->getCurrentStateMachine();
    ASSERT_EQ(turn->getCurrentPhase(), 20040);
    // Discards the lines shown while setting up, so that the later check sees just the one from
    // the way back.
    game.takeTurnLinePhases();
    const int32_t updatesBefore = game.mAttributeUpdates;

    turn->suspendPhase();
    EXPECT_EQ(game.mAttributeUpdates, updatesBefore + 1) << "suspending recomputes the attributes";
    // Moves the phase ID and event away from the suspended phase, as something running in between
    // could; advancePhase has to bring back 20040 and reset the event to 27.
    turn->setPhase(20031);
    turn->setCurrentEvent(20092);
    EXPECT_TRUE(turn->advancePhase());
    EXPECT_EQ(turn->getCurrentPhase(), 20040);
    EXPECT_EQ(turn->getCurrentEvent(), 27);
    EXPECT_EQ(game.takeTurnLinePhases(), std::vector<int32_t>{20040});
    EXPECT_EQ(game.mAttributeUpdates, updatesBefore + 1) << "the way back recomputes nothing";
    // The planning phase stays, under its orders.
    ASSERT_EQ(machine->getStateCount(), 2u);
    EXPECT_EQ(lowestState(machine)->getClassID(), 20018);
    // Coming back does not lift the suspension; resumePhase has to be called before the turn can
    // move on.
    EXPECT_TRUE(turn->isPhaseSuspended());

    // Resumed, the turn moves on from the phase.
    turn->resumePhase();
    EXPECT_EQ(game.mAttributeUpdates, updatesBefore + 2) << "resuming recomputes them";
    EXPECT_TRUE(turn->advancePhase());
    EXPECT_EQ(turn->getCurrentPhase(), 20029);
    // One recomputation came from resuming and one more from the change to 20029.
    EXPECT_EQ(game.mAttributeUpdates, updatesBefore + 3);
}

TEST(VXGameTurnTest, AnAdvanceFromAPhaseOutsideTheOrderPushesNothing)
{
    TurnTestGame game;
    VXGameTurn* turn = game.startTurn(1);
    turn->setPhase(12345);
    // The call still returns true, so the result alone does not tell whether a phase was pushed.
    EXPECT_TRUE(turn->advancePhase());
    EXPECT_EQ(turn->getCurrentStateMachine()->getStateCount(), 0u);
    EXPECT_EQ(turn->getCurrentPhase(), 12345);
    EXPECT_EQ(game.mTurnsAdvanced, 0);
}

TEST(VXGameTurnTest, TheTurnMakesMachinesOfTheGamesOwnKindAndKeepsTheOldOnes)
{
    TurnTestGame game;
    VXGameTurn* turn = game.startTurn(1);
    StateMachine* first = turn->getCurrentStateMachine();
    EXPECT_NE(dynamic_cast<VXStateMachine*>(first), nullptr);
    EXPECT_EQ(first->getGame(), &game);
    StateMachine* second = turn->createStateMachine();
    EXPECT_NE(second, first);
    // A new machine becomes the current one at once; a pointer fetched earlier then no longer
    // names the machine the turn works with.
    EXPECT_EQ(turn->getCurrentStateMachine(), second);
    EXPECT_EQ(turn->getCurrentBroadPhaseID(), 0);
    turn->setPhase(20033);
    EXPECT_EQ(turn->getCurrentBroadPhaseID(), 20033);
}

TEST(VXGameTurnTest, EveryNonZeroSixthTurnIsAVotingTurn)
{
    TurnTestGame game;
    VXGameTurn* turn = game.startTurn(0);
    // The range takes in zero, which a bare remainder test would accept, and the neighbours of
    // three multiples of six. The same turn object serves throughout, so the answer must follow
    // the game's present turn number.
    for (int32_t turnNumber = 0; turnNumber <= 19; ++turnNumber) {
        game.setTurnNumber(turnNumber);
        const bool voting = turnNumber == 6 || turnNumber == 12 || turnNumber == 18;
        EXPECT_EQ(turn->isVotingTurn(), voting) << turnNumber;
    }
}

TEST(VXGameTurnTest, AnEventExpiresTheDurationsThatEndWithItInOrder)
{
    const struct {
        int32_t eventID;
        // Order counts in the comparison: 20099 must expire 20 before 20025 and 20026. An empty
        // list means that the event ends no duration.
        std::vector<int32_t> expired;
    } cases[] = {
        {20099, {20, 20025, 20026}}, {20092, {7, 14}}, {20081, {20}}, {20129, {20}},
        {20128, {20024}},            {27, {}},          {20098, {}},
    };
    for (const auto& testCase : cases) {
        TurnTestGame game;
        VXGameTurn* turn = game.startTurn(1);
        // Without players nobody can respond.
        EXPECT_FALSE(turn->generateEvent(testCase.eventID));
        EXPECT_EQ(game.mExpired, testCase.expired) << testCase.eventID;
        EXPECT_EQ(turn->getCurrentEvent(), testCase.eventID);
    }
}

// A player with a hand limit on his card, raised by a modifier, and the
// given numbers of cards in hand and draw deck.
TEST(VXGameTurnTest, APlayerDrawsUpToTheHandLimitAndNoMoreThanTheDeckHolds)
{
    const struct {
        // The expected number is the smallest of the count asked for, the room left in the hand
        // and the cards in the deck, and never below 0. A limit of 0 acts as 6: with 2 in hand and
        // 9 asked for, 4 are drawn. A hand of 5 over a limit of 3 gives 0, not -2.
        int32_t handLimit, raisedBy, inHand, inDeck, count, drawn;
    } cases[] = {
        {0, 0, 6, 10, 1, 0}, {0, 0, 2, 10, 9, 4}, {6, 0, 6, 10, 3, 0}, {6, 0, 4, 1, 3, 1},
        {6, 0, 2, 10, 3, 3}, {6, 0, 2, 0, 3, 0},  {3, 0, 5, 10, 1, 0}, {8, 0, 0, 10, 8, 8},
        {4, 2, 4, 10, 3, 2},
    };
    // Definitions answer for the account of the client application.
    setTestNetworkDefaults();
    // Registered once, outside the loop, because the database is a single shared instance that
    // outlasts the games of the cases.
    auto* definition = new Archetype;
    auto data = std::make_unique<FormatSpecificData>();
    data->setProperty(Archetype::kSetKey, integerValue(1));
    data->setProperty(Archetype::kCardNumberKey, integerValue(1));
    // The move leaves the local pointer empty, so both keys have to be set before it; the ID is
    // computed once the data is in place.
    definition->setFormatSpecificData(std::move(data));
    definition->computeArchetypeID();
    ASSERT_TRUE(ArchetypeDB::instance().addToCache(definition));
    for (const auto& testCase : cases) {
        TurnTestGame game;
        auto* player = new VXPlayer;
        game.addPlayer(player);
        VXGameTurn* turn = game.startTurn(1);
        // Only a card with a definition answers its properties.
        Card* holder = player->getHolderCard();
        holder->setArchetypeID(definition->getArchetypeID());
        holder->setProperty(20695, integerValue(testCase.handLimit));
        // In the last case a base of 4 raised by 2 gives a limit of 6, which with 4 cards in hand
        // leaves room for 2 of the 3 asked for.
        if (testCase.raisedBy != 0) {
            ASSERT_TRUE(addStaticModifier(game, holder, holder, 20695, testCase.raisedBy));
            game.incrementChangeCounter();
        }
        PlayerPlayArea* area = player->getPlayArea();
        for (int32_t i = 0; i < testCase.inHand + testCase.inDeck; ++i) {
            auto* card = new Card;
            card->addCardToGameForPlayer(&game, player->getPlayerID());
            // The first cards fill the hand and the remainder goes to the draw deck.
            card->moveTo(i < testCase.inHand ? area->getHand() : area->getDrawDeck(), kPlayAreaContainmentType);
        }
        EXPECT_EQ(turn->canDrawCards(testCase.count, player->getPlayerID()), testCase.drawn)
            << testCase.handLimit << "+" << testCase.raisedBy << " " << testCase.inHand << " " << testCase.inDeck << " "
            << testCase.count;
        // Every case asks for at least one card, so a single card can be drawn exactly when the
        // expected number is above 0.
        EXPECT_EQ(turn->canDrawCard(player->getPlayerID()), testCase.drawn > 0);
        // No player with the ID 9 was added, and an unknown player draws nothing.
        EXPECT_EQ(turn->canDrawCards(testCase.count, 9), 0);
    }
}

TEST(VXGameTurnTest, AFleetGivenAWaypointAgainMovesToTheEnd)
{
    TurnTestGame game;
    VXGameTurn* turn = game.startTurn(1);
    for (int32_t fleetID : {5, 7, 5})
        turn->addWaypointFleet(1, fleetID);
    turn->addWaypointFleet(2, 9);
    // Adding 5 a second time removes its first entry, so 5, 7, 5 becomes 7, 5. Lists are kept
    // apart by waypoint, and one never used reads as empty.
    EXPECT_EQ(turn->getWaypointFleets(1), (std::vector<int32_t>{7, 5}));
    EXPECT_EQ(turn->getWaypointFleets(2), (std::vector<int32_t>{9}));
    EXPECT_TRUE(turn->getWaypointFleets(3).empty());
}

TEST(VXGameTurnTest, TheBattleListsKeepEveryEntryInOrderUntilCleared)
{
    // No game is set, as these lists work without one.
    VXGameTurn turn;
    for (int32_t elementID : {4, 2, 4})
        turn.addWithdrawnElementID(elementID);
    turn.addEnteredBattleElementID(8);
    // Starts with a stray entry to show that the getter replaces the contents of the vector and
    // does not append to them.
    std::vector<int32_t> withdrawn = {99};
    std::vector<int32_t> entered;
    turn.getWithdrawnElementIDs(withdrawn);
    turn.getEnteredBattleElementIDs(entered);
    EXPECT_EQ(withdrawn, (std::vector<int32_t>{4, 2, 4}));
    EXPECT_EQ(entered, std::vector<int32_t>{8});
    turn.clearWithdrawnElementIDs();
    turn.clearEnteredBattleElementIDs();
    // Both vectors still hold the entries read before, so finding them empty shows that the lists
    // were cleared and the old contents replaced.
    turn.getWithdrawnElementIDs(withdrawn);
    turn.getEnteredBattleElementIDs(entered);
    EXPECT_TRUE(withdrawn.empty());
    EXPECT_TRUE(entered.empty());
}

TEST(VXGameTurnTest, TheTurnDeletesEveryOrderItHoldsOnce)
{
    // Counts deletions by order number. It is declared outside the inner block because the orders
    // write to it when the turn is destroyed at the end of that block.
    std::map<int32_t, int32_t> deletions;
    TurnTestGame game;
    {
        VXGameTurn turn;
        turn.setGame(&game);
        auto* kept = new TrackedOrder(1, deletions);
        auto* dropped = new TrackedOrder(2, deletions);
        auto* both = new TrackedOrder(3, deletions);
        // Handing over the map gives the turn ownership of the orders in it; the test deletes none
        // itself.
        turn.setQueuedCommandListMap({{1, {dropped, kept}}});
        EXPECT_TRUE(deletions.empty());
        // A new map takes over: the order it lacks is deleted now.
        turn.setQueuedCommandListMap({{1, {kept}}, {2, {both, new TrackedOrder(4, deletions)}}});
        // Order 1 stands in both maps and must survive the exchange, so just order 2 is counted.
        EXPECT_EQ(deletions, (std::map<int32_t, int32_t>{{2, 1}}));
        EXPECT_EQ(turn.getQueuedCommandListMap().at(2).size(), 2u);
        // Orders that rules made are the turn's too, even when listed twice.
        turn.addScriptedCommand(new TrackedOrder(5, deletions));
        // Order 3 is now in the queued map and among the scripted commands, so the destructor
        // meets it twice but may delete it once.
        turn.addScriptedCommand(both);
        EXPECT_EQ(turn.getScriptedCommands().size(), 2u);
    }
    // Order 2 was deleted by the exchange of maps and the other four by the destructor. A count of
    // 2 would mean a double deletion, a missing number a leak.
    EXPECT_EQ(deletions, (std::map<int32_t, int32_t>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}));
}

} // namespace
