/*
 * Runs one movement phase as a chain of steps kept in mState: a begin event, the wandering, the
 * movement, an end event and the close. The seat in server mode draws the wandering at random,
 * sends the result out and goes straight on to the movement; another seat stops until
 * stateSpecificMessage brings that result, applies it and resumes. Wandering merely forms neutral
 * fleets with a destination, so it has to be applied before the movement, which then treats them
 * like other fleets. The movement fills a single command list, groups under way first and
 * departures after them, and pushes it for execution.
 */
#include "rules/state/vxmovementphasestate.h"

#include "common/all/hverror.h"
#include "common/all/mtrandom.h"
#include "common/all/valuedata.h"
#include "common/command/commandobject_dummyevent.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/networking/game_command/gamecommand_statespecificmessage.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/statemachine.h"
#include "rules/command/vxcommandobject_createtravelgroup.h"
#include "rules/command/vxcommandobject_movetravelgroup.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxfleet.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/game/vxplayer.h"
#include "rules/state/phasesupport.h"
#include "rules/state/vxbeginturnphasestate.h"

#include <algorithm>

namespace {

// The numbers do not follow the running order: the phase goes 1, 5, 2, 3, 4, with the wandering
// (5) between the begin event and the movement.
enum MovementStep : int32_t {
    kInitialMovementState = 1,
    kDoMovementState = 2,
    kEmitEndEventMovementState = 3,
    kDoneMovementState = 4,
    kDoWanderLustMovementState = 5,
};

constexpr int32_t kMovementBeginsEvent = 20093;
constexpr int32_t kMovementEndsEvent = 20094;
constexpr int32_t kUnitLeavesEvent = 20100;
constexpr int32_t kFleetDestinationAction = 20013;
constexpr int32_t kFleetTripAction = 20012;
// addDeparture fills these two environment entries for each leaving unit: the id of the system it
// leaves under 52, its own id under 51.
constexpr int32_t kDepartureSystemKey = 52;
constexpr int32_t kDepartingUnitKey = 51;

} // namespace

bool VXMovementPhaseState::updateState()
{
    Game* game = getGame();
    game->log("VXMovementPhaseState::updateState");
    switch (mState) {
    case kInitialMovementState:
        logStepName("kInitialMovementState");
        postPhaseAndTurn();
        return pushEventEmission(kMovementBeginsEvent, kDoWanderLustMovementState);
    case kDoWanderLustMovementState:
        logStepName("kDoWanderLustMovementState");
        return doWanderLust();
    // A seat that waited for the wandering comes in here from stateSpecificMessage; the server
    // seat calls doMovement directly from doWanderLust.
    case kDoMovementState:
        return doMovement();
    case kEmitEndEventMovementState:
        logStepName("kEmitEndEventMovementState");
        return pushEventEmission(kMovementEndsEvent, kDoneMovementState);
    case kDoneMovementState:
        logStepName("kDoneMovementState");
        return closeWithPause();
    // A step outside the enum, 0 included, ends the phase without moving anything.
    default:
        return mMachine->popState();
    }
}

bool VXMovementPhaseState::doWanderLust()
{
    Game* game = getGame();
    // Set before the branch because a waiting seat must already stand in this step:
    // stateSpecificMessage ignores wandering that arrives in another one.
    mState = kDoMovementState;
    if (!game->isServerMode()) {
        game->log("Waiting for wanderlust data from server.");
        // Returning without pushing or popping a state leaves the phase waiting; the message
        // handler calls updateState to carry on.
        return true;
    }
    LocationMap locations;
    DestinationMap destinations;
    getWanderingShips(locations, destinations);
    ValueData wanderers;
    wanderers.ensureIntValueMap();
    for (const auto& [systemID, entityIDs] : locations) {
        ValueData list;
        list.ensureIntegerList();
        list.getValueAsIntegerList() = entityIDs;
        wanderers.setIntValueMapEntry(systemID, &list);
    }
    ValueData bound;
    bound.ensureIntIntMap();
    bound.getValueAsIntIntMap() = destinations;
    auto* message = new GameCommand_StateSpecificMessage(game);
    message->setValue1(&wanderers);
    message->setValue2(&bound);
    // Sent even when both maps are empty, for instance under the option that turns wandering off,
    // since the other seats do not move on without the message. The maps sent are the same ones
    // applied here on the next line, so the seats form their fleets from equal data.
    game->sendCommandToAllPlayers(message);
    doWandering(locations, destinations);
    return doMovement();
}

bool VXMovementPhaseState::stateSpecificMessage(int32_t playerID, const ValueData* arg1, const ValueData* arg2)
{
    hv_assert(arg1);
    hv_assert(arg2);
    getGame()->log("VXMovementPhaseState::stateSpecificMessage %d, %s, %s", playerID, messageValueText(arg1).c_str(),
                   messageValueText(arg2).c_str());
    // The seat that draws the wandering takes none from another; a seat
    // takes it once, while it waits for it.
    hv_assert(!getGame()->isServerMode());
    if (mState != kDoMovementState) {
        getGame()->log("VXMovementPhaseState: the wandering came in step %d and is ignored", mState);
        return true;
    }
    hv_assert(arg1->isIntValueMapValue());
    hv_assert(arg2->isIntIntMapValue());
    const DestinationMap destinations = arg2->getValueAsIntIntMap();
    LocationMap locations;
    for (const auto& [systemID, data] : arg1->getValueAsIntValueMap()) {
        hv_assert_quoted(data && data->isIntegerListValue(), "data->isIntegerListValue()");
        locations[systemID] = data->getValueAsIntegerList();
    }
    doWandering(locations, destinations);
    // mState is still kDoMovementState, so this leads into doMovement with the new neutral fleets
    // in place.
    return updateState();
}

// Wandering

void VXMovementPhaseState::getWanderingShips(LocationMap& locations, DestinationMap& destinations)
{
    auto* game = static_cast<VXGame*>(getGame());
    EvaluationEnvironment* environment = getEnvironment();
    if (game->getGameOption("nowanderlust") == 1)
        return;
    const Player* neutral = game->getNeutralPlayer();
    if (!neutral)
        return;
    CardList entities;
    for (Card* card : allCardsOfType(*game, VXCard::kEntityType, environment)) {
        auto* entity = dynamic_cast<VXCard*>(card);
        if (entity && entity->getControllerPlayerID() == neutral->getPlayerID())
            entities.push_back(entity);
    }
    environment->traceCardList("neutral Entities: ", entities);
    // The draws depend on the order of the loops below: one for each unit that passes the checks
    // ahead of it, then one for each system with several neighbours. Moving a check across a draw
    // changes the results that follow.
    MTRandom random(game->getRandomSource(), game);
    for (Card* card : entities) {
        auto* entity = static_cast<VXCard*>(card);
        environment->traceCard("examining card: ", entity);
        if (entity->hasKeyword(VXCard::kStationaryKeyword)) {
            environment->trace("entity is stationary.");
            continue;
        }
        const int32_t entered = entity->getAttributeValue(Card::kTurnEnteredPlayKey, environment);
        // Only ships are held back in the turn they enter play; another kind of unit may wander at
        // once.
        if (entered >= game->getTurnNumber() && entity->isCardType(VXCard::kShipType)) {
            environment->trace("card entered play this turn! %d, %d", entered, game->getTurnNumber());
            continue;
        }
        const int32_t wanderlust = entity->getAttributeValue(kWanderlustKey, environment);
        environment->trace("got wanderlust: %d", wanderlust);
        if (wanderlust <= 0)
            continue;
        const int32_t draw = random.nextInt(100);
        environment->trace("got random: %d", draw);
        // The unit goes when the draw is not above its value: with wanderlust 30 a draw of 30
        // still sends it off, while 31 keeps it where it is.
        if (wanderlust < draw)
            continue;
        VXCard* location = entity->getLocationCard();
        environment->traceCard("got location: ", location);
        if (!location)
            continue;
        if (location->isCardType(VXCard::kTravelGroupType)) {
            environment->trace("card is already traveling!");
            continue;
        }
        locations[location->getElementID()].push_back(entity->getElementID());
    }
    // Units were grouped by system first, so all wanderers of a system share one destination. The
    // map is sorted, which makes the destinations come up in ascending order of system id.
    for (const auto& entry : locations) {
        const int32_t systemID = entry.first;
        std::vector<int32_t> neighbours;
        game->getAdjacentNodes(systemID, neighbours);
        const auto count = static_cast<int32_t>(neighbours.size());
        environment->trace("node %d has %d possible destinations.", systemID, count);
        // The system stays in locations without an entry in destinations; doWandering passes over
        // such a system, and its units stay in their fleets.
        if (count == 0) {
            game->log("Couldn't get destination!");
            continue;
        }
        // A single neighbour is taken without using up a random number.
        const int32_t destination = neighbours[count == 1 ? 0 : random.nextInt(count)];
        game->log("Got destination: %d", destination);
        destinations[systemID] = destination;
    }
}

void VXMovementPhaseState::doWandering(const LocationMap& locations, const DestinationMap& destinations)
{
    auto* game = static_cast<VXGame*>(getGame());
    EvaluationEnvironment* environment = getEnvironment();
    const int32_t neutralID = game->getNeutralPlayerID();
    for (const auto& [systemID, entityIDs] : locations) {
        const auto destination = destinations.find(systemID);
        if (destination == destinations.end()) {
            game->log("Couldn't find %d location in destMap!", systemID);
            continue;
        }
        auto* system = dynamic_cast<VXCard*>(game->getPlayElement(systemID));
        environment->traceCard("doing location: ", system);
        if (!system || !system->isCardType(VXCard::kNodeType)) {
            game->log("Got non-node location1");
            continue;
        }
        // 0 means no fleet has been formed yet. With units 7, 9 and 12, unit 7 founds the fleet
        // and 9 and 12 join it; if 7 is no longer in play, 9 founds it instead.
        int32_t fleetID = 0;
        for (int32_t entityID : entityIDs) {
            auto* entity = dynamic_cast<VXCard*>(game->getPlayElement(entityID));
            if (!entity)
                continue;
            environment->traceCard("Entity: ", entity);
            // The unit must leave its old fleet before it joins the new one, or it would be a
            // member of both. Members that do not wander remain in the old fleet.
            game->removeEntityFromFleets(entity);
            if (fleetID == 0) {
                fleetID = game->addEnittyToNewFleet(entity, system, neutralID, false);
            } else if (auto* fleet = dynamic_cast<VXFleet*>(game->getPlayElement(fleetID))) {
                fleet->addEntity(entity);
            }
        }
        if (fleetID == 0) {
            game->log("couldn't get fleet!");
            continue;
        }
        game->log("Location %d has destionation: %d", systemID, destination->second);
        if (auto* fleet = dynamic_cast<VXFleet*>(game->getPlayElement(fleetID)))
            fleet->setDestination(destination->second);
        else
            game->log("fleet is null!");
    }
}

// Moving

bool VXMovementPhaseState::doMovement()
{
    logStepName("kDoMovementState");
    auto* game = static_cast<VXGame*>(getGame());
    auto* turn = static_cast<VXGameTurn*>(getCurrentTurn());
    CommandObjectList commands;
    // The groups are gathered before any departure command has run, so a fleet that sets off in
    // this phase gets no additional step from this list.
    doTravelGroupMoves(commands);
    for (int32_t playerID : movingPlayerIDs()) {
        std::vector<int32_t> fleets = game->getPlayerFleetIDs(playerID);
        orderFleets(turn->getWaypointFleets(playerID), fleets);
        doMoves(fleets, commands);
    }
    return pushCommands(commands, kEmitEndEventMovementState);
}

// The list is rotated to start at the edge player: with players 1, 2, 3, neutral player 4 and edge
// player 2 the order is 2, 3, 1, 4. If no player matches the edge id, the first pass adds nobody
// and the second adds the players in their usual order.
std::vector<int32_t> VXMovementPhaseState::movingPlayerIDs() const
{
    auto* game = static_cast<VXGame*>(getGame());
    VXCard* galaxy = game->getGalaxy();
    const int32_t edgePlayerID =
        galaxy ? galaxy->getAttributeValue(VXBeginTurnPhaseState::kEdgePlayerKey, getEnvironment()) : 0;
    const Player* neutral = game->getNeutralPlayer();
    const std::vector<Player*>& players = game->getPlayers();
    const auto edge = std::find_if(players.begin(), players.end(), [edgePlayerID](const Player* player) {
        return player && player->getPlayerID() == edgePlayerID;
    });
    std::vector<int32_t> order;
    const auto add = [&order, neutral](const Player* player) {
        if (player && player != neutral)
            order.push_back(player->getPlayerID());
    };
    std::for_each(edge, players.end(), add);
    std::for_each(players.begin(), edge, add);
    if (neutral)
        order.push_back(neutral->getPlayerID());
    return order;
}

// Order {5, 9, 5} on fleets {3, 5, 7, 9} gives {5, 9, 3, 7}. Ids the player has no fleet for are
// dropped.
void VXMovementPhaseState::orderFleets(std::vector<int32_t> order, std::vector<int32_t>& fleets)
{
    std::vector<int32_t> result;
    for (int32_t fleetID : order) {
        const auto found = std::find(fleets.begin(), fleets.end(), fleetID);
        if (found == fleets.end())
            continue;
        // Erasing the match keeps a repeated id from being listed twice and leaves just the
        // unordered fleets for the tail.
        fleets.erase(found);
        result.push_back(fleetID);
    }
    result.insert(result.end(), fleets.begin(), fleets.end());
    fleets = result;
}

void VXMovementPhaseState::doTravelGroupMoves(CommandObjectList& commands)
{
    Game* game = getGame();
    EvaluationEnvironment* environment = getEnvironment();
    for (Card* card : allCardsOfType(*game, VXCard::kTravelGroupType, environment)) {
        if (!card)
            continue;
        environment->traceCard("examining travelgroup: ", card);
        if (card->hasKeyword(VXCard::kStationaryKeyword)) {
            game->log("TravelGroup has stationary keyword.");
            continue;
        }
        const int32_t fleetID = card->getAttributeValue(VXCard::kFleetKey, environment);
        auto* fleet = dynamic_cast<VXFleet*>(game->getPlayElement(fleetID));
        if (!fleet) {
            game->log("Couldn't get fleetID!");
            continue;
        }
        // Each command gets its own copy, so setting the card and the fleet does not alter the
        // phase's environment or that of another command.
        EvaluationEnvironment step;
        step.copyFrom(environment);
        step.setOriginCard(card);
        step.setTarget2(fleet);
        auto* move = new VXCommandObject_MoveTravelGroup(&step);
        move->setTravelGroupID(card->getElementID());
        commands.push_back(move);
    }
}

void VXMovementPhaseState::doMoves(std::vector<int32_t> fleets, CommandObjectList& commands)
{
    auto* game = static_cast<VXGame*>(getGame());
    EvaluationEnvironment* environment = getEnvironment();
    for (int32_t fleetID : fleets) {
        auto* fleet = dynamic_cast<VXFleet*>(game->getPlayElement(fleetID));
        if (!fleet)
            continue;
        const int32_t destinationID = fleet->getNextDestinationID();
        if (destinationID == 0)
            continue;
        int32_t jumpFactor = fleet->getJumpFactor();
        VXCard* location = fleet->getLocationCard();
        if (!location) {
            game->log("couldn't get locationCard");
            continue;
        }
        environment->traceCard("got Location Card: ", location);
        // A fleet inside a travel group is already under way and is handled by doTravelGroupMoves;
        // the keyword check here affects nothing but the log.
        if (location->isCardType(VXCard::kTravelGroupType)) {
            if (location->hasKeyword(VXCard::kStationaryKeyword))
                game->log("TravelGroup is Stationary!");
            continue;
        }
        if (jumpFactor == 0 || fleet->hasStationaryMember()) {
            if (!splitOffStayingMembers(*fleet, *location))
                continue;
            // Read again because the members that held the fleet back have now left it.
            jumpFactor = fleet->getJumpFactor();
        }
        // A fleet that cannot jump would never arrive.
        if (jumpFactor <= 0)
            continue;
        game->log("got dest: %d, jumpFactor: %d, for fleet: %d", destinationID, jumpFactor, fleetID);
        auto* destination = dynamic_cast<VXCard*>(game->getPlayElement(destinationID));
        if (destination) {
            environment->traceCard("got Destination: ", destination);
            // The fleet stays put but its destination is not cleared here. A split made above also
            // remains in effect when this check or the lane check turns the departure down.
            if (destination->hasKeyword(kOffLimitsKeyword)) {
                environment->trace("Destination has OffLimits Keyword.");
                continue;
            }
        }
        game->log("creating travelgroup.");
        // Edge id 0 means that no lane joins the two systems.
        if (game->getEdgeID(location->getElementID(), destinationID) == 0 || !destination) {
            game->log("couldn't get edge to travel on between %d and %d!", location->getElementID(), destinationID);
            continue;
        }
        addDeparture(*fleet, *location, *destination, commands);
    }
}

bool VXMovementPhaseState::splitOffStayingMembers(VXFleet& fleet, VXCard& location)
{
    auto* game = static_cast<VXGame*>(getGame());
    EvaluationEnvironment* environment = getEnvironment();
    std::vector<int32_t> memberIDs;
    fleet.getEntityIDs(memberIDs);
    std::vector<VXCard*> staying;
    for (int32_t memberID : memberIDs) {
        auto* member = dynamic_cast<VXCard*>(game->getPlayElement(memberID));
        if (!member)
            continue;
        const bool ship = member->isCardType(VXCard::kShipType);
        if (member->hasKeyword(VXCard::kStationaryKeyword)) {
            game->log("entity %d is stationary in fleet %d", memberID, fleet.getElementID());
            staying.push_back(member);
        } else if (!ship || member->getAttributeValue(VXCard::kJumpFactorKey, environment) != 0) {
            game->log("entity %d is non-stationary in fleet %d", memberID, fleet.getElementID());
        } else {
            game->log("entity %d has 0 jump in fleet %d", memberID, fleet.getElementID());
            staying.push_back(member);
        }
    }
    // Tested before anyone is removed, so a fleet that cannot travel keeps all its members
    // together and merely loses its destination.
    if (!fleet.hasTravellingShip(environment)) {
        game->log("fleet is stationary, not moving.");
        fleet.setDestination(0);
        game->queueIntegerAction(kFleetDestinationAction, {fleet.getElementID(), -1});
        game->queueIntegerAction(kFleetTripAction, {fleet.getElementID(), 0});
        return false;
    }
    game->log("got both stationary and non-stationary units in fleet");
    // All staying members are taken out first; the first of them then founds a fleet at the same
    // system for the same player, and the rest join that one.
    for (VXCard* member : staying)
        fleet.removeEntity(member);
    VXFleet* stayingFleet = nullptr;
    for (VXCard* member : staying) {
        if (stayingFleet)
            stayingFleet->addEntity(member);
        else
            stayingFleet = dynamic_cast<VXFleet*>(game->getPlayElement(
                game->addEnittyToNewFleet(member, &location, fleet.getPlayerID(), false)));
    }
    return true;
}

void VXMovementPhaseState::addDeparture(VXFleet& fleet, VXCard& location, VXCard& destination,
                                        CommandObjectList& commands)
{
    Game* game = getGame();
    EvaluationEnvironment travel;
    travel.copyFrom(getEnvironment());
    travel.setPlayer(game->getPlayer(fleet.getPlayerID()));
    travel.setOriginCard(&location);
    travel.setTarget(&destination);
    travel.setTarget2(&fleet);
    std::vector<int32_t> memberIDs;
    fleet.getEntityIDs(memberIDs);
    // A fleet of three adds four commands: a leave event for each unit, then the one that creates
    // the travel group. Members split off earlier are no longer listed and get no event.
    for (int32_t memberID : memberIDs) {
        EvaluationEnvironment departure;
        departure.copyFrom(&travel);
        departure.setInt(kDepartureSystemKey, location.getElementID());
        departure.setInt(kDepartingUnitKey, memberID);
        auto* event = new CommandObject_DummyEvent(&departure);
        event->setEmittedEvent(kUnitLeavesEvent);
        commands.push_back(event);
    }
    commands.push_back(new VXCommandObject_CreateTravelGroup(&travel));
}
