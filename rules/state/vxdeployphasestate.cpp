/*
 * Carries out the orders in the turn's queued command map and turns the planets' build queues into
 * units. updateState walks the steps in numeric order; each of the three working steps fills a
 * CommandObjectList and pushes it together with the step to follow. Card plays are met twice:
 * their cards are set aside first, and the plays run after the units are built. On a client the
 * walk stops after the start event until synchPointReached resumes it. The sending, the first pass
 * and the plays all read the same map, so its lists must last until the plays have run.
 */
#include "rules/state/vxdeployphasestate.h"

#include "common/all/hverror.h"
#include "common/command/commandobject_dummyevent.h"
#include "common/command/commandobject_emittextmessage.h"
#include "common/game/cardlist.h"
#include "common/messages/message.h"
#include "common/messages/messagedb.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/statemachine.h"
#include "rules/command/vxcommandobject_createcard.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/game/vxplayer.h"
#include "rules/networking/game_command/vxgamecommand_queuedcommandmap.h"
#include "rules/queuedcommands/queuedcommand.h"
#include "rules/queuedcommands/queuedcommand_changeproduction.h"
#include "rules/queuedcommands/queuedcommand_playcard.h"
#include "rules/state/phasesupport.h"
#include "rules/state/vxbeginturnphasestate.h"

#include <memory>

namespace {

constexpr int32_t kDeployBeginsEvent = 20086;
constexpr int32_t kDeployEndsEvent = 20087;
constexpr int32_t kUnitBuiltEvent = 20137;
constexpr int32_t kDeployStartsMessage = 10088;
constexpr int32_t kUnitBuiltMessage = 10018;
constexpr int32_t kUnitBuiltMessageTarget = 3;

// A planet's race for the units it builds, and the card its units appear at
// instead of itself.
constexpr int32_t kBuildRaceKey = 20813;
constexpr int32_t kBuildTargetKey = 20767;
constexpr int32_t kBomberQueue = QueuedCommand_ChangeProduction::kBuildQueueBomber;
constexpr int32_t kCitizenQueue = QueuedCommand_ChangeProduction::kBuildQueueCitizen;
constexpr int32_t kCruiserQueue = QueuedCommand_ChangeProduction::kBuildQueueCruiser;
constexpr int32_t kScoutQueue = QueuedCommand_ChangeProduction::kBuildQueueScout;
// Environment keys of a built unit's event: the planet and the unit.
constexpr int32_t kBuiltAtKey = 51;
constexpr int32_t kBuiltUnitKey = 52;

using QueuedCommandListMap = VXGameTurn::QueuedCommandListMap;

// The phase needs a current turn of type VXGameTurn, since the order lists are kept there; the
// assertion holds callers to that.
VXGameTurn& turnOf(const Game& game)
{
    auto* turn = dynamic_cast<VXGameTurn*>(game.getCurrentTurn());
    hv_assert(turn);
    return *turn;
}

// Calls visit for the entries from the edge player's to the end, then for
// those before it; without an entry of the edge player in ascending order.
template <class Map, class Visit>
void visitFromEdgePlayer(Map& entries, int32_t edgePlayerID, Visit visit)
{
    // With entries for 1, 2 and 4 and edge player 2 the order is 2, 4, 1. If the edge player is 3,
    // find gives end(), the first loop does nothing and the second visits 1, 2, 4; it does not
    // start at the next higher id.
    const auto edge = entries.find(edgePlayerID);
    for (auto entry = edge; entry != entries.end(); ++entry)
        visit(entry->first, entry->second);
    for (auto entry = entries.begin(); entry != edge; ++entry)
        visit(entry->first, entry->second);
}

} // namespace

bool VXDeployPhaseState::updateState()
{
    Game* game = getGame();
    game->log("VXDeployPhaseState::updateState");
    switch (mState) {
    case kInitialDeployState:
        logStepName("kInitialDeployState");
        announce();
        return pushEventEmission(kDeployBeginsEvent, kGetQueuedCommandsDeployState);
    case kGetQueuedCommandsDeployState:
        logStepName("kGetQueuedCommandsDeployState");
        // Moved on before a client returns, so that synchPointReached continues with the set-up
        // step. A server gets there by falling through, and a standalone game does so without
        // sending anything.
        mState = kSetupQueuedCommandsDeployState;
        if (!game->isServerMode())
            return true;
        if (!game->isStandaloneGame())
            sendQueuedCommandMap();
        [[fallthrough]];
    case kSetupQueuedCommandsDeployState: {
        logStepName("kSetupQueuedCommandsDeployState");
        CommandObjectList commands;
        processInitialQueuedCommandMap(commands);
        return pushCommands(commands, kBuildShipsDeployState);
    }
    case kBuildShipsDeployState: {
        logStepName("kBuildShipsDeployState");
        CommandObjectList commands;
        buildUnits(commands);
        return pushCommands(commands, kPlayCardsDeployState);
    }
    case kPlayCardsDeployState: {
        logStepName("kPlayCardsDeployState");
        CommandObjectList commands;
        processPlayCardsQueuedCommandMap(commands);
        // The plays come in a step of their own after the building commands were pushed, so the
        // two kinds never share a command list.
        return pushCommands(commands, kEmitEndEventDeployState);
    }
    case kEmitEndEventDeployState:
        logStepName("kEmitEndEventDeployState");
        return pushEventEmission(kDeployEndsEvent, kDoneDeployState);
    case kDoneDeployState:
        logStepName("kDoneDeployState");
        return closeWithPause();
    default:
        // A state value outside the known steps ends the phase without the closing pause.
        return mMachine->popState();
    }
}

// The value is only logged; what happens next depends on mState alone, which on a waiting client
// is kSetupQueuedCommandsDeployState.
bool VXDeployPhaseState::synchPointReached(int32_t value)
{
    getGame()->log("VXDeployPhaseState::synchPointReached %d", value);
    return updateState();
}

// Called from the initial step only, so reserved tech is cleared before any order of this phase
// runs.
void VXDeployPhaseState::announce()
{
    Game* game = getGame();
    postPhaseAndTurn();
    Message message;
    message.setMessageID(kDeployStartsMessage);
    message.addParameter("[TURN]", std::to_string(game->getTurnNumber()));
    // The finished text is passed as an argument to "%s", so a percent sign in it is not taken for
    // a format.
    game->sendFormattedTextToPlayer(game->getMyPlayerID(), "%s", message.getText().c_str());
    for (Player* player : game->getPlayers()) {
        if (auto* seat = dynamic_cast<VXPlayer*>(player))
            seat->clearReservedTech();
    }
}

// Called before the server works through the map itself, so the orders are handed over before any
// of them has run or had its card moved to limbo. The fleet membership travels in the same
// command.
void VXDeployPhaseState::sendQueuedCommandMap()
{
    auto* game = static_cast<VXGame*>(getGame());
    game->log("sending queuedcomamndmap");
    auto* command = new VXGameCommand_QueuedCommandMap(game);
    command->setQueuedCommands(turnOf(*game).getQueuedCommandListMap());
    command->setFleetEntityMap(game->getFleetMembership());
    game->sendCommandToAllPlayers(command);
}

// The commands are only collected here and are pushed by updateState, but the moves to limbo
// happen at once, while the list is still being filled.
void VXDeployPhaseState::processInitialQueuedCommandMap(CommandObjectList& commands)
{
    Game* game = getGame();
    QueuedCommandListMap& orders = turnOf(*game).getQueuedCommandListMap();
    game->log("VXDeployPhaseState::processInitialQueuedCommandMap %d", static_cast<int32_t>(orders.size()));
    for (auto& [playerID, list] : orders) {
        for (QueuedCommand* order : list) {
            // A play adds no command on this pass and stays in its list, where
            // processPlayCardsQueuedCommandMap finds it again.
            if (auto* play = dynamic_cast<QueuedCommand_PlayCard*>(order))
                play->moveToDeploymentLimbo();
            else
                order->runCommand(commands, getEnvironment());
        }
    }
}

void VXDeployPhaseState::processPlayCardsQueuedCommandMap(CommandObjectList& commands)
{
    auto* game = static_cast<VXGame*>(getGame());
    QueuedCommandListMap& orders = turnOf(*game).getQueuedCommandListMap();
    game->log("VXDeployPhaseState::processPlayCardsQueuedCommandMap");
    game->log("VXDeployPhaseState::processPlayCardsQueuedCommandMap %d", static_cast<int32_t>(orders.size()));
    VXCard* galaxy = game->getGalaxy();
    // Without a galaxy card the id is 0; if no player has that id, the lists are visited in
    // ascending player id.
    const int32_t edgePlayerID = galaxy ? galaxy->getIntegerProperty(VXBeginTurnPhaseState::kEdgePlayerKey) : 0;
    visitFromEdgePlayer(orders, edgePlayerID, [&](int32_t, VXGameTurn::QueuedCommandList& list) {
        for (QueuedCommand* order : list) {
            // The other orders have already run through processInitialQueuedCommandMap and are
            // still in the lists; without this test they would be carried out twice.
            if (dynamic_cast<QueuedCommand_PlayCard*>(order))
                order->runCommand(commands, getEnvironment());
        }
    });
}

// Groups the systems by player id. Within one player they keep the order in which
// allIndustrialSystems returned them, and that is later the order of building.
std::map<int32_t, std::vector<int32_t>> VXDeployPhaseState::collectBuildingSystems()
{
    Game* game = getGame();
    EvaluationEnvironment* environment = getEnvironment();
    std::map<int32_t, std::vector<int32_t>> building;
    for (Card* system : allIndustrialSystems(*game, environment)) {
        environment->traceCard("examining Card: ", system);
        if (system->hasKeyword(VXCard::kPreventBuildUnitsKeyword)) {
            environment->trace("has preventBuildUnits");
            continue;
        }
        // The attribute holds the element id of the controller's card, not a player id, so the
        // player has to be reached through that card. A value of 0 means that nobody controls the
        // system.
        const int32_t controllerID = system->getAttributeValue(VXCard::kControllerKey, environment);
        environment->trace("got controllerValue: %d", controllerID);
        if (controllerID == 0)
            continue;
        auto* controller = dynamic_cast<Card*>(game->getPlayElement(controllerID));
        if (!controller) {
            game->log("Couldn't get controllerCard");
            continue;
        }
        auto* player = dynamic_cast<VXPlayer*>(game->getPlayer(controller->getPlayerID()));
        game->log("got player %p", static_cast<void*>(player));
        if (player && !player->isNeutralPlayer())
            building[player->getPlayerID()].push_back(system->getElementID());
    }
    return building;
}

// The grouping is complete before the first unit command is made, which lets visitFromEdgePlayer
// go by whole players: with builders 1, 2 and 3 and edge player 3, all units of 3 come first, then
// those of 1 and 2.
void VXDeployPhaseState::buildUnits(CommandObjectList& commands)
{
    auto* game = static_cast<VXGame*>(getGame());
    std::map<int32_t, std::vector<int32_t>> building = collectBuildingSystems();
    VXCard* galaxy = game->getGalaxy();
    const int32_t edgePlayerID =
        galaxy ? galaxy->getAttributeValue(VXBeginTurnPhaseState::kEdgePlayerKey, getEnvironment()) : 0;
    visitFromEdgePlayer(building, edgePlayerID, [&](int32_t playerID, const std::vector<int32_t>& systemIDs) {
        buildUnitsForPlayer(playerID, systemIDs, commands);
    });
}

// Takes element ids and looks each one up again; an id that does not lead to a VXCard is skipped.
void VXDeployPhaseState::buildUnitsForPlayer(int32_t playerID, const std::vector<int32_t>& systemIDs,
                                             CommandObjectList& commands)
{
    for (const int32_t systemID : systemIDs) {
        if (auto* system = dynamic_cast<VXCard*>(getGame()->getPlayElement(systemID)))
            buildUnitsAt(playerID, *system, commands);
    }
}

// Reads the counts, appends the commands and then empties the queues. One citizen and two scouts
// give nine commands: create, event and message for the citizen, then the same three for each
// scout.
void VXDeployPhaseState::buildUnitsAt(int32_t playerID, VXCard& system, CommandObjectList& commands)
{
    Game* game = getGame();
    EvaluationEnvironment* environment = getEnvironment();
    // A prevented kind counts as 0 here, whatever its queue holds.
    const auto queued = [&](int32_t queueKey, int32_t preventKeyword) {
        return system.hasKeyword(preventKeyword) ? 0 : system.getAttributeValue(queueKey, environment);
    };
    // This keyword stops bombers, cruisers and scouts together; citizens are read through the
    // plain lambda and are still built.
    const bool shipsPrevented = system.hasKeyword(VXCard::kPreventBuildShipsKeyword);
    const auto queuedShips = [&](int32_t queueKey, int32_t preventKeyword) {
        return shipsPrevented ? 0 : queued(queueKey, preventKeyword);
    };
    const int32_t race = system.getIntegerProperty(kBuildRaceKey);
    const int32_t citizens = queued(kCitizenQueue, VXCard::kPreventBuildCitizenKeyword);
    const int32_t bombers = queuedShips(kBomberQueue, VXCard::kPreventBuildBomberKeyword);
    const int32_t cruisers = queuedShips(kCruiserQueue, VXCard::kPreventBuildCruiserKeyword);
    const int32_t scouts = queuedShips(kScoutQueue, VXCard::kPreventBuildScoutKeyword);
    game->log("build queue: bomber: %d, citizen: %d, cruiser: %d, scout: %d", bombers, citizens, cruisers, scouts);
    // Units appear at the planet itself unless its build target attribute names another element.
    // The built event reports the planet in either case.
    PlayElement* target = &system;
    const int32_t targetID = system.getAttributeValue(kBuildTargetKey, environment);
    if (targetID != 0) {
        game->log("Got build target: %d", targetID);
        target = game->getPlayElement(targetID);
    }
    auto* player = dynamic_cast<VXPlayer*>(game->getPlayer(playerID));
    // The id must belong to a VXPlayer. collectBuildingSystems ensures this for buildUnits;
    // another caller of buildUnitsForPlayer has to see to it.
    hv_assert(player);
    // A copy of its own, because target, player, origin and several integers are changed for each
    // unit and must not linger in the phase's environment.
    EvaluationEnvironment unitEnvironment;
    unitEnvironment.copyFrom(environment);
    unitEnvironment.setPlayer(player);
    unitEnvironment.setOriginCard(&system);
    using StandardUnit = int32_t (VXPlayer::*)(int32_t) const;
    // The order of the rows is the order of building. Each row pairs the getter for the player's
    // archetype of that kind, which is asked with the planet's race, with the number to build.
    const std::pair<StandardUnit, int32_t> units[] = {{&VXPlayer::getBomberArchetypeID, bombers},
                                                      {&VXPlayer::getCitizenArchetypeID, citizens},
                                                      {&VXPlayer::getCruiserArchetypeID, cruisers},
                                                      {&VXPlayer::getScoutArchetypeID, scouts}};
    const std::string builtText = MessageDB::instance().getMessage(kUnitBuiltMessage);
    for (const auto& [standardUnit, count] : units) {
        if (count <= 0)
            continue;
        const int32_t archetypeID = (player->*standardUnit)(race);
        for (int32_t unit = 0; unit < count; ++unit) {
            // Needed in each round: further down the target is switched to the planet for the
            // event and to the unit for the message, so the next unit would otherwise be created
            // with the wrong target.
            unitEnvironment.setTarget(target);
            auto* create = new VXCommandObject_CreateCard(archetypeID, &unitEnvironment);
            // The unit is announced by the built message further down instead.
            create->setShowCreationMessage(false);
            commands.push_back(create);
            // Read straight after the create command is constructed and before the next one is,
            // because the same key serves every unit in turn.
            const int32_t unitID = unitEnvironment.getInt(VXCommandObject_CreateCard::kNewCardKey);
            unitEnvironment.setTarget(&system);
            unitEnvironment.setInt(kBuiltAtKey, system.getElementID());
            unitEnvironment.setInt(kBuiltUnitKey, unitID);
            auto* built = new CommandObject_DummyEvent(&unitEnvironment);
            built->setEmittedEvent(kUnitBuiltEvent);
            commands.push_back(built);
            unitEnvironment.setTarget(game->getPlayElement(unitID));
            MessageParameterList noParameters;
            commands.push_back(
                new CommandObject_EmitTextMessage(builtText, kUnitBuiltMessageTarget, noParameters, &unitEnvironment));
        }
    }
    // The queues are emptied now, not when the commands run, so a second call would build nothing.
    // Units held back by a keyword above are dropped as well, whereas a system left out by
    // collectBuildingSystems keeps its queue.
    for (const int32_t queueKey : {kBomberQueue, kCitizenQueue, kCruiserQueue, kScoutQueue})
        system.setProperty(queueKey, integerValueOf(0));
}
