/*
 * Groups units into fleets and reports the destiny standings. mFleetMap lists fleet ids per player
 * while the fleets themselves are found through getPlayElement, so creating and removing a fleet
 * must keep the two in step. addEntityToFleet looks for a fleet the unit can join and otherwise
 * has one made; removeEntityFromFleets deletes a fleet when its last member leaves. A client can
 * also regroup its own units from a table of the kind getFleetMembership builds. The destiny
 * totals are independent of the fleets.
 */
#include "rules/game/vxgame.h"

#include "common/all/hverror.h"
#include "common/all/valuedata.h"
#include "common/client/displayaction.h"
#include "common/game/player.h"
#include "common/rules/evaluationenvironment.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxfleet.h"
#include "rules/game/vxplayer.h"

#include <algorithm>

namespace {

// The board repost announces fleets with the same number and the same arguments, so the two must
// change together.
constexpr int32_t kFleetCreatedAction = 20002;
constexpr int32_t kFleetRemovedAction = 20003;
constexpr int32_t kTravelGroupArchetypeID = 100000022;
// Seats a match began with when destiny counts against the runner-up.
constexpr int32_t kDuelPlayerCount = 2;
// A starting value low enough for the first seat examined to become the highest.
constexpr int32_t kLowestDestiny = -9999;

// A missing property and one that is no integer both read as 0, which the callers treat as not
// set.
int32_t integerPropertyOf(const PlayElement& element, int32_t key)
{
    ValueData value;
    return element.getProperty(key, value) && value.isIntegerValue() ? value.getValueAsInteger() : 0;
}

} // namespace

// An elementID of 0 lets the game choose the id; another value is used as given, so a fleet can be
// made under an id named in a membership table. The fleet enters mFleetMap only after it was added
// to the game, when its id is known.
VXFleet* VXGame::createFleet(int32_t playerID, int32_t elementID)
{
    auto* fleet = new VXFleet;
    fleet->setPlayerID(playerID);
    if (elementID != 0)
        fleet->addToGameWithID(this, elementID);
    else
        fleet->addToGame(this);
    mFleetMap[playerID].push_back(fleet->getElementID());
    auto* created = new DisplayAction(kFleetCreatedAction);
    created->addArg(getGameID());
    created->addArg(fleet->getElementID());
    created->addArg(playerID);
    queueDisplayAction(created);
    return fleet;
}

// Puts a unit into the first suitable fleet of the player at the location. At a system, stationary
// and mobile units do not mix, a unit new this turn joins only a fleet marked with the same turn,
// and a fleet with a destination is passed over. In a travel group these tests are dropped and
// sharing the location is enough.
void VXGame::addEntityToFleet(VXCard* entity, VXCard* location, int32_t playerID)
{
    const bool stationary = entity->hasKeyword(VXCard::kStationaryKeyword);
    const int32_t enteredTurn = entity->getAttributeValue(Card::kTurnEnteredPlayKey, nullptr);
    const bool newEntity = enteredTurn == getTurnNumber();
    log("turnEnteredPlay: %d, newEntity: %d", enteredTurn, newEntity ? 1 : 0);
    const bool travel = location && location->isCardType(VXCard::kTravelGroupType);
    VXFleet* taken = nullptr;
    for (int32_t fleetID : getPlayerFleetIDs(playerID)) {
        auto* fleet = dynamic_cast<VXFleet*>(getPlayElement(fleetID));
        if (!fleet)
            continue;
        log("examining fleet: %d", fleetID);
        if (!location || fleet->getLocationID() != location->getElementID())
            continue;
        const bool fleetStationary = fleet->hasStationaryMember();
        log("fleet is at location, is stationary: %d", fleetStationary ? 1 : 0);
        if (stationary && !fleetStationary && !travel) {
            log("isStationary && fleet is not.");
            continue;
        }
        if (!stationary && fleetStationary && !travel) {
            log("is not Stationary && fleet is.");
            continue;
        }
        const int32_t fleetEntered = integerPropertyOf(*fleet, Card::kTurnEnteredPlayKey);
        log("fleet: %d, enteredPlay: %s", fleetID, std::to_string(fleetEntered).c_str());
        // In turn 5, a unit that entered in turn 5 is kept out of a fleet marked 4 or not marked.
        // A unit from turn 3 is not stopped by this test.
        if (newEntity && fleetEntered != enteredTurn && !travel) {
            log("new entity and not equivalent to fleet entered play.");
            continue;
        }
        if (integerPropertyOf(*fleet, VXCard::kDestinationKey) != 0 && !travel) {
            log("fleet has destination..");
            continue;
        }
        log("fleet matched.");
        taken = fleet;
        break;
    }
    // Without a location no fleet matches, and addEnittyToNewFleet then logs an error and leaves
    // the unit in no fleet.
    if (taken)
        taken->addEntity(entity);
    else
        addEnittyToNewFleet(entity, location, playerID, newEntity);
}

int32_t VXGame::addEnittyToNewFleet(VXCard* entity, VXCard* location, int32_t playerID, bool newEntity)
{
    log("addEnittyToNewFleet newEntity:%d", newEntity ? 1 : 0);
    if (!location) {
        log("ERROR: couldn't get destination!");
        return 0;
    }
    VXFleet* fleet = createFleet(playerID, 0);
    // addEntityToFleet compares this mark with the turn a unit entered, so units that arrive later
    // in the same turn can share the fleet.
    if (newEntity)
        fleet->setProperty(Card::kTurnEnteredPlayKey, integerValueOf(getTurnNumber()));
    if (location->isCardType(VXCard::kTravelGroupType)) {
        addEntityToTravelGroupFleet(entity, location, playerID, fleet);
    } else {
        fleet->setLocationID(location->getElementID());
        fleet->addEntity(entity);
    }
    return fleet->getElementID();
}

// Makes sure the fleet travels in a group controlled by its own player. If another player controls
// the given group, a new one copies its origin, destination, distance and jump factor, so the trip
// goes on from the same point.
void VXGame::addEntityToTravelGroupFleet(VXCard* entity, VXCard* group, int32_t playerID, VXFleet* fleet)
{
    const int32_t jumpFactor = group->getAttributeValue(VXCard::kJumpFactorKey, nullptr);
    const int32_t distance = group->getAttributeValue(VXCard::kDistanceKey, nullptr);
    const int32_t origin = group->getAttributeValue(VXCard::kOriginKey, nullptr);
    const int32_t destination = group->getAttributeValue(VXCard::kDestinationKey, nullptr);
    // The lane is looked up in both directions, because the trip may run against the way the lane
    // was laid.
    int32_t laneID = getEdgeID(origin, destination);
    if (laneID == 0)
        laneID = getEdgeID(destination, origin);
    VXCard* travelGroup = group;
    if (group->getControllerPlayerID() != playerID) {
        travelGroup = new VXCard;
        travelGroup->addCardToGameForPlayer(this, playerID);
        travelGroup->setArchetypeID(kTravelGroupArchetypeID);
        if (auto* lane = dynamic_cast<VXCard*>(getPlayElement(laneID)))
            travelGroup->moveToElement(lane);
        travelGroup->setProperty(VXCard::kOriginKey, integerValueOf(origin));
        travelGroup->setProperty(VXCard::kDestinationKey, integerValueOf(destination));
        travelGroup->setProperty(VXCard::kDistanceKey, integerValueOf(distance));
        travelGroup->setProperty(VXCard::kJumpFactorKey, integerValueOf(jumpFactor));
    }
    // The link runs both ways: the group names its fleet, and the fleet has the group as its
    // location, which is how addEntityToFleet finds it for later units.
    travelGroup->setProperty(VXCard::kFleetKey, integerValueOf(fleet->getElementID()));
    fleet->setLocationID(travelGroup->getElementID());
    fleet->setDestination(destination);
    fleet->addEntity(entity);
    entity->moveToElement(travelGroup);
}

// Searches the fleets of all players, so the caller need not know whose fleet the unit is in. Only
// a fleet that loses its last member here is deleted.
void VXGame::removeEntityFromFleets(VXCard* entity)
{
    for (auto& [playerID, fleetIDs] : mFleetMap) {
        for (auto fleetID = fleetIDs.begin(); fleetID != fleetIDs.end(); ++fleetID) {
            auto* fleet = dynamic_cast<VXFleet*>(getPlayElement(*fleetID));
            if (!fleet || !fleet->removeEntity(entity) || fleet->getMemberCount() != 0)
                continue;
            auto* removed = new DisplayAction(kFleetRemovedAction);
            removed->addArg(getGameID());
            removed->addArg(*fleetID);
            queueDisplayAction(removed);
            // Erasing invalidates the iterator, so the id is put into the action beforehand and
            // the inner loop has to end here. The outer loop goes on with the next player.
            fleetIDs.erase(fleetID);
            delete fleet;
            break;
        }
    }
}

// Returns a copy, empty for an unknown player, so a caller can change the fleets while walking the
// ids.
std::vector<int32_t> VXGame::getPlayerFleetIDs(int32_t playerID) const
{
    const auto found = mFleetMap.find(playerID);
    return found == mFleetMap.end() ? std::vector<int32_t>() : found->second;
}

VXGame::FleetMembership VXGame::getFleetMembership() const
{
    FleetMembership membership;
    for (const auto& [playerID, fleetIDs] : mFleetMap) {
        for (int32_t fleetID : fleetIDs) {
            // Indexing creates the entry before it is filled, so a fleet without members still
            // appears, with an empty list.
            if (const auto* fleet = dynamic_cast<const VXFleet*>(getPlayElement(fleetID)))
                fleet->getEntityIDs(membership[playerID][fleetID]);
        }
    }
    return membership;
}

// The ids come from a message and are checked before they are used: a fleet
// id of 0 or below, or one of another element, would make a fleet under a
// fresh id or over that element, and a member that is not a unit of the local
// player would take another seat's unit, or a card that moves in no fleet,
// into the local fleets.
void VXGame::applyFleetMembership(const FleetMembership& membership)
{
    if (isServerMode())
        return;
    const int32_t localID = getMyPlayerID();
    const auto local = membership.find(localID);
    if (local == membership.end())
        return;
    for (const auto& [fleetID, memberIDs] : local->second) {
        PlayElement* named = getPlayElement(fleetID);
        auto* fleet = dynamic_cast<VXFleet*>(named);
        if (fleetID <= 0 || (named && !fleet)) {
            log("refusing fleet %d: the id names no fleet", fleetID);
            continue;
        }
        for (int32_t memberID : memberIDs) {
            auto* member = dynamic_cast<VXCard*>(getPlayElement(memberID));
            if (!member || member->getPlayerID() != localID || !member->isCardType(VXCard::kEntityType)) {
                log("refusing member %d of fleet %d: no unit of player %d", memberID, fleetID, localID);
                continue;
            }
            // A unit already in the fleet must be skipped: if it were the only member,
            // removeEntityFromFleets would delete the fleet just before it is used again.
            if (integerPropertyOf(*member, VXCard::kFleetKey) == fleetID)
                continue;
            VXCard* location = member->getLocationCard();
            hv_assert_quoted(location, "location");
            // An unused id becomes a fleet only when the first accepted member needs it, and takes
            // that member's location. If no member is accepted, no fleet is made.
            if (!fleet) {
                fleet = createFleet(localID, fleetID);
                fleet->setLocationID(location->getElementID());
            }
            removeEntityFromFleets(member);
            fleet->addEntity(member);
        }
    }
}

// Posts each seat's destiny relative to its rivals. Three seats with 9, 7 and 4 get 0, -2 and -5.
// In a match that began with two, the leader is measured against the runner-up, so 7 and 4 give 3
// and -3.
void VXGame::updatePlayerDestinyTotals(EvaluationEnvironment* environment)
{
    environment->trace("updatePlayerDestinyTotals");
    std::map<int32_t, int32_t> destinies;
    std::vector<int32_t> seatOrder;
    for (Player* player : getPlayers()) {
        const auto* seat = dynamic_cast<const VXPlayer*>(player);
        if (!seat || seat->isNeutralPlayer() || !player->getHolderCard())
            continue;
        destinies[player->getPlayerID()] = player->getHolderCard()->getAttributeValue(VXCard::kDestinyKey, environment);
        seatOrder.push_back(player->getPlayerID());
    }
    int32_t highest = kLowestDestiny;
    int32_t second = 0;
    for (int32_t playerID : seatOrder) {
        const int32_t destiny = destinies[playerID];
        // A new leader passes the old highest down to second. An equal value takes the other
        // branch, so 5 and 5 leave both at 5 and a tied duel shows 0 twice.
        if (destiny > highest) {
            second = highest;
            highest = destiny;
        } else if (destiny > second) {
            second = destiny;
        }
    }
    // Uses the count at the start, so a larger match that has shrunk to two seats keeps the
    // general rule.
    const bool duel = getOriginalPlayerCount() == kDuelPlayerCount;
    for (const auto& [playerID, destiny] : destinies) {
        const int32_t relative = duel && destiny == highest ? destiny - second : destiny - highest;
        environment->trace("player %d has destiny: %d", playerID, relative);
        auto* shown = new DisplayAction(kPlayerAttributeAction);
        shown->addArg(getGameID());
        shown->addArg(playerID);
        shown->addArg(VXCard::kDestinyKey);
        shown->addArg(relative);
        queueDisplayAction(shown);
    }
}
