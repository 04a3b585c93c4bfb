/*
 * Runs a turn as a walk through a table of phases. When a phase is over, advancePhase looks up the
 * row of the current phase, makes the next phase current and pushes its state on the turn's
 * machine; a row without a next phase, or an option that is switched on, hands over to the game's
 * advanceTurn instead. Events are matched against a second table that names the effect durations
 * they end. The turn owns the queued orders it holds and deletes them itself, while its archive
 * carries the element and waypoint lists.
 */
#include "rules/game/vxgameturn.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/game/card.h"
#include "common/game/cardlist.h"
#include "common/game/game.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/rules/evaluationenvironment.h"
#include "rules/queuedcommands/queuedcommand.h"
#include "rules/state/vxbeginturnphasestate.h"
#include "rules/state/vxbombingphasestate.h"
#include "rules/state/vxcheckvictorystate.h"
#include "rules/state/vxcleanupphasestate.h"
#include "rules/state/vxcombatphasestate.h"
#include "rules/state/vxconquerphasestate.h"
#include "rules/state/vxdeployphasestate.h"
#include "rules/state/vxdestinyphasestate.h"
#include "rules/state/vxdrawphasestate.h"
#include "rules/state/vxendturnphasestate.h"
#include "rules/state/vxmovementphasestate.h"
#include "rules/state/vxplanningphasestate.h"
#include "rules/state/vxproductionphasestate.h"
#include "rules/state/vxstartofgamestate.h"
#include "rules/state/vxstatemachine.h"
#include "rules/state/vxvotingphasestate.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <set>

namespace {

// The event a phase answers until one is announced.
constexpr int32_t kPhaseEntryEvent = 27;

// enterPhase can start only this phase and kBeginTurnPhase; the others get their states from the
// phase order below.
constexpr int32_t kStartOfGamePhase = 41;
constexpr int32_t kBeginTurnPhase = 20028;
constexpr int32_t kPlanningPhase = 20040;
constexpr int32_t kDeployPhase = 20029;
constexpr int32_t kMovementPhase = 20030;
constexpr int32_t kCombatPhase = 20031;
constexpr int32_t kBombingPhase = 20032;
constexpr int32_t kConquerPhase = 20033;
constexpr int32_t kProductionPhase = 20034;
constexpr int32_t kDestinyPhase = 20035;
constexpr int32_t kDrawPhase = 20036;
constexpr int32_t kEndTurnPhase = 20037;
constexpr int32_t kCleanupPhase = 20039;
// The victory check runs under two phase ids because the row is found by the phase that ended:
// after this one comes the vote, after kCheckVictoryPhase the turn ends.
constexpr int32_t kVoteCheckVictoryPhase = 20047;
constexpr int32_t kVotingPhase = 20038;
constexpr int32_t kCheckVictoryPhase = 20042;

constexpr int32_t kVotingTurnInterval = 6;

// The player card's hand limit; 0 stands for the default.
constexpr int32_t kHandLimitKey = 20695;
constexpr int32_t kDefaultHandLimit = 6;

using StateFactory = StateMachineState* (*)(StateMachine*);

// Gives each state class a plain function that fits StateFactory, so the table can be constant and
// a state is built only when its row is reached.
template <class State>
StateMachineState* makePhaseState(StateMachine* machine)
{
    return new State(machine);
}

// Which turns a row of the phase order is for.
enum class TurnKind { kAny, kVoting, kOther };

// When the turn line is shown: after the start of the game it still names
// the phase that ended.
enum class TurnLine { kNone, kBeforeChange, kAfterChange };

// One row of the phase order: the phase that has ended, the next phase (0
// for none: the turn ends), the turn line, the option that ends the turn
// instead (1 switches it on) and the next phase's state.
struct PhaseStep
{
    int32_t endedPhase;
    TurnKind turns;
    int32_t nextPhase;
    TurnLine turnLine;
    const char* endingOption;
    // Null only in the row without a next phase, where moveToNextPhase ends the turn before it
    // would call this.
    StateFactory createState;
};

// On turn 6 the cleanup (20039) leads to 20047, 20038 and 20042, and then the turn ends; on turn 7
// it leads straight to 20042. The start of the game jumps to the end-turn phase and so passes over
// planning to draw. A new phase needs a row of its own as well as a row that leads to it, or the
// turn stops there.
constexpr PhaseStep kPhaseOrder[] = {
    {kStartOfGamePhase, TurnKind::kAny, kEndTurnPhase, TurnLine::kBeforeChange, nullptr,
     makePhaseState<VXEndTurnPhaseState>},
    {kBeginTurnPhase, TurnKind::kAny, kPlanningPhase, TurnLine::kAfterChange, nullptr, makePhaseState<VXPlanningPhaseState>},
    {kPlanningPhase, TurnKind::kAny, kDeployPhase, TurnLine::kAfterChange, nullptr, makePhaseState<VXDeployPhaseState>},
    {kDeployPhase, TurnKind::kAny, kMovementPhase, TurnLine::kAfterChange, nullptr, makePhaseState<VXMovementPhaseState>},
    {kMovementPhase, TurnKind::kAny, kCombatPhase, TurnLine::kAfterChange, nullptr, makePhaseState<VXCombatPhaseState>},
    {kCombatPhase, TurnKind::kAny, kBombingPhase, TurnLine::kAfterChange, nullptr, makePhaseState<VXBombingPhaseState>},
    {kBombingPhase, TurnKind::kAny, kConquerPhase, TurnLine::kAfterChange, nullptr, makePhaseState<VXConquerPhaseState>},
    {kConquerPhase, TurnKind::kAny, kProductionPhase, TurnLine::kAfterChange, nullptr, makePhaseState<VXProductionPhaseState>},
    {kProductionPhase, TurnKind::kAny, kDestinyPhase, TurnLine::kAfterChange, nullptr, makePhaseState<VXDestinyPhaseState>},
    {kDestinyPhase, TurnKind::kAny, kDrawPhase, TurnLine::kAfterChange, nullptr, makePhaseState<VXDrawPhaseState>},
    {kDrawPhase, TurnKind::kAny, kEndTurnPhase, TurnLine::kAfterChange, nullptr, makePhaseState<VXEndTurnPhaseState>},
    {kEndTurnPhase, TurnKind::kAny, kCleanupPhase, TurnLine::kAfterChange, nullptr, makePhaseState<VXCleanupPhaseState>},
    {kCleanupPhase, TurnKind::kVoting, kVoteCheckVictoryPhase, TurnLine::kAfterChange, "novictory", makePhaseState<VXCheckVictoryState>},
    {kCleanupPhase, TurnKind::kOther, kCheckVictoryPhase, TurnLine::kNone, "novictory", makePhaseState<VXCheckVictoryState>},
    {kVoteCheckVictoryPhase, TurnKind::kAny, kVotingPhase, TurnLine::kAfterChange, "skipvotingphase",
     makePhaseState<VXVotingPhaseState>},
    {kVotingPhase, TurnKind::kAny, kCheckVictoryPhase, TurnLine::kNone, "novictory", makePhaseState<VXCheckVictoryState>},
    {kCheckVictoryPhase, TurnKind::kAny, 0, TurnLine::kNone, nullptr, nullptr},
};

// Answers the first row that fits, or null for a phase that has no row.
const PhaseStep* findPhaseStep(int32_t endedPhase, bool votingTurn)
{
    for (const PhaseStep& step : kPhaseOrder) {
        if (step.endedPhase != endedPhase)
            continue;
        // Off a voting turn, the kVoting row compares true with false and is passed over, while
        // the kOther row compares false with false and is taken.
        if (step.turns == TurnKind::kAny || (step.turns == TurnKind::kVoting) == votingTurn)
            return &step;
    }
    return nullptr;
}

// The durations that end with a game event, in the order they expire.
struct EventExpiry
{
    int32_t eventID;
    const char* trace;
    std::array<int32_t, 3> durations;
    // The array has three slots in every row and the unused ones hold 0, so this count keeps
    // generateEvent from expiring a duration 0.
    size_t count;
};

constexpr const char* kEndOfPhaseTrace = "Duration Found: End of Phase";

// An event has at most one row, as the search stops at the first match. Event 20099, for example,
// expires duration 20, then 20025, then 20026.
constexpr EventExpiry kEventExpiries[] = {
    {20092, "Duration Found: End of Turn Event", {7, 14}, 2},
    {20081, kEndOfPhaseTrace, {20}, 1},
    {20083, kEndOfPhaseTrace, {20}, 1},
    {20085, kEndOfPhaseTrace, {20}, 1},
    {20087, kEndOfPhaseTrace, {20}, 1},
    {20089, kEndOfPhaseTrace, {20}, 1},
    {20091, kEndOfPhaseTrace, {20}, 1},
    {20094, kEndOfPhaseTrace, {20}, 1},
    {20096, kEndOfPhaseTrace, {20}, 1},
    {20099, kEndOfPhaseTrace, {20, 20025, 20026}, 3},
    {20129, kEndOfPhaseTrace, {20}, 1},
    {20128, "Duration Found: Start Cleanup", {20024}, 1},
};

const EventExpiry* findEventExpiry(int32_t eventID)
{
    for (const EventExpiry& expiry : kEventExpiries) {
        if (expiry.eventID == eventID)
            return &expiry;
    }
    return nullptr;
}

int32_t countPileCards(PilePlayArea* pile)
{
    hv_assert(pile);
    CardList cards;
    pile->collectAllCards(cards);
    return static_cast<int32_t>(cards.size());
}

} // namespace

VXGameTurn::VXGameTurn() = default;

// The orders rules made are deleted with the listed ones: the planning
// orders take them over only while they run, so an order made in a later
// phase, or in a turn that ended first, would be left to nobody. An order
// in both lists is deleted once.
VXGameTurn::~VXGameTurn()
{
    std::set<QueuedCommand*> commands(mScriptedCommands.begin(), mScriptedCommands.end());
    for (const auto& [playerID, list] : mQueuedCommandListMap)
        commands.insert(list.begin(), list.end());
    for (QueuedCommand* command : commands)
        delete command;
}

// Each order may stand only once in the map, since repeats are not filtered out here as they are
// in the destructor. The map is emptied afterwards so that it keeps no pointers to deleted orders.
void VXGameTurn::deleteQueuedCommands(QueuedCommandListMap& commands)
{
    for (auto& [playerID, list] : commands) {
        for (QueuedCommand* command : list)
            delete command;
    }
    commands.clear();
}

// The turn must have its game before this call, because the machine takes it over here. The
// machine also becomes the current one, which enterPhase relies on, so this has to run before a
// phase is entered.
StateMachine* VXGameTurn::createStateMachine()
{
    auto* machine = new VXStateMachine;
    setCurrentStateMachine(machine);
    machine->setGame(getGame());
    return machine;
}

// Phases

void VXGameTurn::enterPhase(int32_t phaseID)
{
    setCurrentEvent(kPhaseEntryEvent);
    // Without this reset the next advancePhase would start the pending phase again instead of
    // moving on through the phase order.
    setPendingStartPhase(0);
    StateMachine* machine = getCurrentStateMachine();
    // States left from before must go first, or the new phase's state would be stacked on top of
    // them.
    machine->clearStates();
    if (phaseID == kStartOfGamePhase) {
        setPhase(kStartOfGamePhase);
        machine->pushState(new VXStartOfGameState(machine));
    } else if (phaseID == kBeginTurnPhase) {
        setPhase(kBeginTurnPhase);
        machine->pushState(new VXBeginTurnPhaseState(machine));
    }
}

bool VXGameTurn::advancePhase()
{
    setCurrentEvent(kPhaseEntryEvent);
    // A suspended phase is only made current and shown again: no state is pushed, and neither the
    // loop check nor the attributes are touched.
    if (isPhaseSuspended()) {
        setPhase(getSuspendedPhaseID());
        showTurnLine();
        return true;
    }
    Game* game = getGame();
    hv_assert(game);
    game->clearLoopCheck();
    getCurrentStateMachine()->clearReturnValueMaps();
    game->log("VXGameTurn::advancePhase");
    EvaluationEnvironment environment;
    environment.setGame(game);
    // Attributes are brought up to date before a phase is entered or its state is created, so both
    // paths below start from current values.
    game->updateAttributes(&environment);
    if (getPendingStartPhase() != 0) {
        enterPhase(getPendingStartPhase());
        return true;
    }
    moveToNextPhase();
    return true;
}

void VXGameTurn::moveToNextPhase()
{
    Game* game = getGame();
    // The voting flag matters only after the cleanup, the one phase with two rows. A phase without
    // a row leaves everything as it is.
    const PhaseStep* step = findPhaseStep(getCurrentPhase(), isVotingTurn());
    if (!step)
        return;
    // Leaving the start of the game clears the ended flag before the end-turn phase begins.
    if (step->endedPhase == kStartOfGamePhase)
        game->setGameEnded(false);
    if (step->nextPhase == 0) {
        endTurn();
        return;
    }
    if (step->turnLine == TurnLine::kBeforeChange)
        showTurnLine();
    setPhase(step->nextPhase);
    if (step->turnLine == TurnLine::kAfterChange)
        showTurnLine();
    // Tested after the phase change, so the phase that is cut short is already current, and its
    // turn line already shown, when the turn ends. With "novictory" on, a voting turn ends at its
    // first victory check and never reaches the vote. The return matters: a state must not be
    // pushed for a turn that has been handed over.
    if (step->endingOption && game->getGameOption(step->endingOption) == 1) {
        endTurn();
        return;
    }
    StateMachine* machine = getCurrentStateMachine();
    machine->pushState(step->createState(machine));
}

// Unless the game is over, advanceTurn archives this turn and makes a new one current, so callers
// return right after it.
void VXGameTurn::endTurn()
{
    getGame()->advanceTurn();
}

bool VXGameTurn::isVotingTurn() const
{
    hv_assert(getGame());
    // Turns 6, 12 and 18 vote. Turn 0 is excluded by hand, since 0 % 6 is also 0 and the start of
    // the game would count as a voting turn.
    const int32_t turnNumber = getGame()->getTurnNumber();
    return turnNumber != 0 && turnNumber % kVotingTurnInterval == 0;
}

// Events and drawing

bool VXGameTurn::generateEvent(int32_t eventID)
{
    Game* game = getGame();
    hv_assert(game);
    setCurrentEvent(eventID);
    game->log("GENERATEEVENT: %d", eventID);
    // The durations expire before the generic turn handles the event, so its answer is formed
    // without the effects that end here. An event without a row expires nothing and is merely
    // logged; the phase entry event skips even that log line.
    if (const EventExpiry* expiry = findEventExpiry(eventID)) {
        game->log("%s", expiry->trace);
        for (size_t i = 0; i < expiry->count; ++i)
            game->expireCommands(expiry->durations[i]);
    } else if (eventID != kPhaseEntryEvent) {
        game->log("VXGameTurn::generateEvent() got event %d ", eventID);
    }
    return GameTurn::generateEvent(eventID);
}

int32_t VXGameTurn::canDrawCards(int32_t count, int32_t playerID)
{
    Game* game = getGame();
    hv_assert(game);
    game->log("canDrawCards %d, %d", count, playerID);
    Player* player = game->getPlayer(playerID);
    if (!player) {
        game->log("couldn't get player");
        return 0;
    }
    PlayerPlayArea* area = player->getPlayArea();
    hv_assert(area);
    const int32_t inHand = countPileCards(area->getHand());
    const int32_t inDeck = countPileCards(area->getDrawDeck());
    game->log("cardsInHand: %d, cardsInDeck: %d", inHand, inDeck);
    EvaluationEnvironment environment;
    environment.setGame(game);
    environment.setPlayer(player);
    hv_assert(player->getHolderCard());
    int32_t handLimit = player->getHolderCard()->getAttributeValue(kHandLimitKey, &environment);
    game->log("handLimit: %d, cardsInHand: %d, cardsInDeck: %d", handLimit, inHand, inDeck);
    // An attribute value of 0 means that the card sets no limit, so it cannot be used to forbid
    // drawing.
    if (handLimit == 0)
        handLimit = kDefaultHandLimit;
    // With a limit of 6, 4 cards in hand and 10 in the deck, the room is 2, so a request for 3
    // answers 2. With 1 card left in the deck it answers 1. The comparison is unsigned, so a
    // negative limit passes it as a huge number; the room is then negative and the check below
    // answers 0.
    if (static_cast<uint32_t>(inHand) >= static_cast<uint32_t>(handLimit))
        return 0;
    const int32_t room = std::min(handLimit - inHand, inDeck);
    if (room < 1)
        return 0;
    return std::min(room, count);
}

// Per-turn lists

void VXGameTurn::setQueuedCommandListMap(const QueuedCommandListMap& commands)
{
    hv_assert(getGame());
    getGame()->log("VXGameTurn::setQueuedCommandListMap %d", static_cast<int32_t>(commands.size()));
    // Orders are compared by pointer across all players, so one that moves to another player's
    // list is kept. If the turn holds A and B and the new map has B and C, only A is deleted.
    std::set<QueuedCommand*> kept;
    for (const auto& [playerID, list] : commands)
        kept.insert(list.begin(), list.end());
    std::set<QueuedCommand*> dropped;
    for (const auto& [playerID, list] : mQueuedCommandListMap) {
        for (QueuedCommand* command : list) {
            if (!kept.count(command))
                dropped.insert(command);
        }
    }
    // The new map is in place before the deletions, so the turn's map never holds a deleted order.
    // Passing the turn's own map is harmless, as nothing is dropped then.
    mQueuedCommandListMap = commands;
    for (QueuedCommand* command : dropped)
        delete command;
}

void VXGameTurn::addWaypointFleet(int32_t playerID, int32_t fleetID)
{
    // Creates the player's list on first use. With fleets 5 and 7 listed, adding 5 again gives 7,
    // 5.
    std::vector<int32_t>& fleets = mWaypointFleetMap[playerID];
    const auto found = std::find(fleets.begin(), fleets.end(), fleetID);
    if (found != fleets.end())
        fleets.erase(found);
    fleets.push_back(fleetID);
}

std::vector<int32_t> VXGameTurn::getWaypointFleets(int32_t playerID) const
{
    // Looked up with find, so that asking about a player without waypoints adds no empty entry.
    const auto found = mWaypointFleetMap.find(playerID);
    return found == mWaypointFleetMap.end() ? std::vector<int32_t>{} : found->second;
}

// Archive

template <class F>
bool VXGameTurn::runGuarded(F&& operation) const
{
    Game* game = getGame();
    if (!game)
        return operation();
    return game->runGuarded(false, operation);
}

BinaryStream& VXGameTurn::convertComponentToData(BinaryStream& stream) const
{
    runGuarded([&] { return writeTurn(stream); });
    return stream;
}

bool VXGameTurn::writeTurn(BinaryStream& stream) const
{
    // readTurn takes the parts back in exactly this order, so a change here needs the same change
    // there.
    writeHeader(stream);
    GameTurn::convertComponentToData(stream);
    writeElement(stream, mWithdrawnElementIDs);
    writeElement(stream, mEnteredBattleElementIDs);
    writeElement(stream, mWaypointFleetMap);
    endWriting(stream);
    return true;
}

bool VXGameTurn::reconstructComponentFromData(BinaryStream& stream)
{
    return runGuarded([&] { return readTurn(stream); });
}

bool VXGameTurn::readTurn(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(GameTurn::reconstructComponentFromData(stream));
    if (!readElement(stream, mWithdrawnElementIDs) || !readElement(stream, mEnteredBattleElementIDs))
        return false;
    // Archives up to version 13 end before the waypoint fleets; for them the map is left as it
    // was. A further field belongs after this one, behind its own version test and with getVersion
    // raised, so that older archives can still be read.
    if (version > 13 && !readElement(stream, mWaypointFleetMap))
        return false;
    return endReading(stream);
}
