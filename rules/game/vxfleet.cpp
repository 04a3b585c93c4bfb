/*
 * Keeps a fleet's members, location and travel plan, and queues display actions that show the
 * changes. Members are stored as IDs and looked up in the game when needed. The slowest ship that
 * is not stationary sets the jump factor, from which travel durations, trip turns and course marks
 * are worked out. Changing the members sends a new trip estimate, while setLocationID posts the
 * move, stores the location and then advances the patrol. The patrol, destination and waypoint are
 * kept as properties, and getNextDestinationID picks between them.
 */
#include "rules/game/vxfleet.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/all/valuedata.h"
#include "common/client/displayaction.h"
#include "common/rules/evaluationenvironment.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"

#include <algorithm>

namespace {

constexpr int32_t kEntityAddedAction = 20006;
constexpr int32_t kEntityRemovedAction = 20007;
constexpr int32_t kAtNodeAction = 20008;
constexpr int32_t kTravelAction = 20010;
constexpr int32_t kOnLaneAction = 20011;
constexpr int32_t kTripTurnsAction = 20012;
constexpr int32_t kDestinationAction = 20013;
// A lane without a card counts as this long.
constexpr int32_t kDefaultLaneDistance = 3;
// Faster ships than this travel no faster on the board.
constexpr int32_t kMaxShownJumpFactor = 7;
// Marks that no ship has been found while getJumpFactor looks for the smallest value. Real jump
// factors have to stay below it, since a slowest ship at 9999 would read as 0.
constexpr int32_t kNoJumpFactor = 9999;

// Rounds up: distance 7 at jump factor 3 gives (7 + 2) / 3 = 3 turns. A jump factor of 0 gives 0
// turns instead of dividing by zero, so 0 can also mean that the fleet cannot move.
int32_t turnsFor(int32_t distance, int32_t jumpFactor)
{
    return jumpFactor != 0 ? (distance + jumpFactor - 1) / jumpFactor : 0;
}

} // namespace

VXGame* VXFleet::getVXGame() const
{
    return dynamic_cast<VXGame*>(getGame());
}

// The game ID goes in front of the given arguments, so those start in second place.
void VXFleet::post(int32_t type, std::initializer_list<int32_t> arguments) const
{
    auto* action = new DisplayAction(type);
    action->addArg(getGame()->getGameID());
    for (int32_t argument : arguments)
        action->addArg(argument);
    getGame()->queueDisplayAction(action);
}

// present is false for a missing property and for one that is not an integer. The 0 returned then
// is not a stored value, so callers that care must test the flag.
int32_t VXFleet::integerProperty(int32_t key, bool& present) const
{
    ValueData value;
    present = getProperty(key, value) && value.isIntegerValue();
    return present ? value.getValueAsInteger() : 0;
}

// Members

bool VXFleet::hasShip() const
{
    return std::any_of(mEntityIDs.begin(), mEntityIDs.end(), [this](int32_t memberID) {
        const auto* member = dynamic_cast<VXCard*>(getGame()->getPlayElement(memberID));
        return member && member->isCardType(VXCard::kShipType);
    });
}

// Any kind of member card counts here, not only ships.
bool VXFleet::hasStationaryMember() const
{
    return std::any_of(mEntityIDs.begin(), mEntityIDs.end(), [this](int32_t memberID) {
        auto* member = dynamic_cast<VXCard*>(getGame()->getPlayElement(memberID));
        return member && member->hasKeyword(VXCard::kStationaryKeyword);
    });
}

// Keeps mEntityIDs and the card's fleet property in step. A card that changes fleets has to leave
// the old one first: removeEntity drops the property whichever fleet it names, so a later removal
// would wipe the new entry.
bool VXFleet::addEntity(VXCard* card)
{
    getGame()->log("VXFleet %d::addEntity %d", getElementID(), card->getElementID());
    if (std::find(mEntityIDs.begin(), mEntityIDs.end(), card->getElementID()) != mEntityIDs.end()) {
        getGame()->log("card already in fleet.");
        return false;
    }
    mEntityIDs.push_back(card->getElementID());
    ValueData fleet;
    fleet.setInteger(getElementID());
    card->setProperty(VXCard::kFleetKey, fleet);
    post(kEntityAddedAction, {card->getElementID(), getElementID()});
    // Has to follow the change to mEntityIDs, because the estimate is based on the members' jump
    // factors.
    sendTripEstimate();
    return true;
}

bool VXFleet::removeEntity(VXCard* card)
{
    getGame()->log("VXFleet %d::removeEntity %d", getElementID(), card->getElementID());
    if (std::erase(mEntityIDs, card->getElementID()) == 0) {
        getGame()->log("Entity not in fleet.");
        return false;
    }
    card->removeProperty(VXCard::kFleetKey);
    post(kEntityRemovedAction, {card->getElementID(), getElementID()});
    sendTripEstimate();
    return true;
}

// Ships with factors 5, 3 and 4 give 3. The result is 0 when there is no ship to count, and also
// when a counted ship has a factor of 0.
int32_t VXFleet::getJumpFactor() const
{
    int32_t slowest = kNoJumpFactor;
    for (int32_t memberID : mEntityIDs) {
        auto* ship = dynamic_cast<VXCard*>(getGame()->getPlayElement(memberID));
        if (!ship || !ship->isCardType(VXCard::kShipType) || ship->hasKeyword(VXCard::kStationaryKeyword))
            continue;
        slowest = std::min(slowest, ownJumpFactor(*ship));
    }
    return slowest == kNoJumpFactor ? 0 : slowest;
}

// One ship able to move is enough, unlike in getJumpFactor: with factors 0 and 4 this is true
// while the fleet's jump factor is 0.
bool VXFleet::hasTravellingShip(EvaluationEnvironment* environment) const
{
    return std::any_of(mEntityIDs.begin(), mEntityIDs.end(), [this, environment](int32_t memberID) {
        auto* ship = dynamic_cast<VXCard*>(getGame()->getPlayElement(memberID));
        if (!ship || !ship->isCardType(VXCard::kShipType) || ship->hasKeyword(VXCard::kStationaryKeyword))
            return false;
        const int32_t jumpFactor =
            environment ? ship->getAttributeValue(VXCard::kJumpFactorKey, environment) : ownJumpFactor(*ship);
        return jumpFactor != 0;
    });
}

int32_t VXFleet::ownJumpFactor(VXCard& ship) const
{
    EvaluationEnvironment environment;
    environment.setGame(getGame());
    environment.setPlayer(getGame()->getPlayer(ship.getControllerPlayerID()));
    environment.setOriginCard(&ship);
    return ship.getAttributeValue(VXCard::kJumpFactorKey, &environment);
}

// Location

VXCard* VXFleet::getLocationCard() const
{
    return getGame() ? dynamic_cast<VXCard*>(getGame()->getPlayElement(mLocationID)) : nullptr;
}

// The move is posted while mLocationID still holds the old place, which getLocationCard has to
// find. advancePatrol compares against the new place and so comes last. An ID without a card posts
// no move but is stored all the same.
void VXFleet::setLocationID(int32_t locationID)
{
    getGame()->log("VXFleet %d::setLocationID %d (%d)", getElementID(), locationID, mLocationID);
    auto* destination = dynamic_cast<VXCard*>(getGame()->getPlayElement(locationID));
    if (locationID != mLocationID && destination) {
        VXCard* oldLocation = getLocationCard();
        if (destination->isCardType(VXCard::kNodeType))
            postArrival(oldLocation, locationID);
        else if (destination->isCardType(VXCard::kTravelGroupType) && !oldLocation)
            postLaneEntry(destination);
    }
    mLocationID = locationID;
    advancePatrol();
}

void VXFleet::postArrival(VXCard* oldLocation, int32_t nodeID)
{
    if (oldLocation) {
        const VXGame* game = getVXGame();
        int32_t laneID = game ? game->getEdgeID(oldLocation->getElementID(), nodeID) : 0;
        // The lane may be registered from the other end, so the reverse order is tried before
        // falling back on the default length.
        if (game && laneID == 0)
            laneID = game->getEdgeID(nodeID, oldLocation->getElementID());
        auto* lane = dynamic_cast<VXCard*>(getGame()->getPlayElement(laneID));
        const int32_t distance = lane ? lane->getAttributeValue(VXCard::kDistanceKey, nullptr) : kDefaultLaneDistance;
        const int32_t jumpFactor = std::min(getJumpFactor(), kMaxShownJumpFactor);
        // Distance 4 at jump factor 3 lasts 4 * 500 = 2000, followed by a pause of 2100. The cap
        // of 7 leaves 100 for each unit of distance; a factor of 8 would give 0 and a higher one a
        // negative duration.
        const int32_t duration = distance * (800 - 100 * jumpFactor);
        post(kTravelAction, {getElementID(), nodeID, duration});
        getGame()->queuePause(duration + 100);
    }
    post(kAtNodeAction, {getElementID(), nodeID});
}

void VXFleet::postLaneEntry(VXCard* group)
{
    const int32_t jumpFactor = group->getAttributeValue(VXCard::kJumpFactorKey, nullptr);
    const int32_t covered = group->getAttributeValue(VXCard::kDistanceKey, nullptr);
    const int32_t origin = group->getAttributeValue(VXCard::kOriginKey, nullptr);
    const int32_t destination = group->getAttributeValue(VXCard::kDestinationKey, nullptr);
    const VXGame* game = getVXGame();
    const int32_t laneID = game ? game->getEdgeID(origin, destination) : 0;
    auto* lane = dynamic_cast<VXCard*>(getGame()->getPlayElement(laneID));
    const int32_t length = lane ? lane->getAttributeValue(VXCard::kDistanceKey, nullptr) : 0;
    const int32_t laneOrigin = lane ? lane->getAttributeValue(VXCard::kOriginKey, nullptr) : 0;
    const bool forward = laneOrigin == origin;
    // The value depends on whether the group travels from the lane's own origin or towards it.
    // With length 6 and 2 covered it is 1 going forward and 6 - 1 - 2 = 3 going back.
    post(kOnLaneAction, {getElementID(), laneID, forward ? covered - 1 : length - 1 - covered, 0});
    // On a lane of length 6, jump factor 2 gives a mark at 2 going forward or at 4 going back.
    // When one jump covers the lane, the destination is sent without a mark.
    if (jumpFactor < length)
        post(kDestinationAction, {getElementID(), destination, laneID, forward ? jumpFactor : length - jumpFactor});
    else
        post(kDestinationAction, {getElementID(), destination});
    // With length 6, 2 covered and jump factor 2, 6 - 2 - 2 = 2 is left, which makes 1 turn.
    post(kTripTurnsAction, {getElementID(), turnsFor(length - covered - jumpFactor, jumpFactor)});
}

// Destination, waypoint and patrol

void VXFleet::setDestination(int32_t nodeID)
{
    ValueData destination;
    destination.setInteger(nodeID);
    setProperty(VXCard::kDestinationKey, destination);
    // A waypoint from an earlier order would otherwise take over once the destination is reached.
    // For the same reason setWaypoint has to be called after setDestination, not before.
    removeProperty(kWaypointKey);
}

void VXFleet::setWaypoint(int32_t nodeID)
{
    ValueData waypoint;
    waypoint.setInteger(nodeID);
    setProperty(kWaypointKey, waypoint);
}

std::vector<std::string> VXFleet::patrolRoute() const
{
    ValueData route;
    if (getProperty(kPatrolRouteKey, route) && route.isStringListValue())
        return route.getValueAsStringList();
    return {};
}

// For a route of 3 entries, steps 0 to 2 are returned and a stored 3 gives -1, so a result that is
// not negative can index the route directly.
int32_t VXFleet::currentPatrolStep(const std::vector<std::string>& route) const
{
    bool present = false;
    const int32_t step = integerProperty(kPatrolStepKey, present);
    return present && step >= 0 && step < static_cast<int32_t>(route.size()) ? step : -1;
}

// A patrol step without a route names no location, so the fleet heads
// nowhere but its waypoint. A step outside its route (a saved game's or a
// peer's fleet whose route was shortened) counts as no step: reading it
// would fail the move that reached the fleet half-way through its steps.
int32_t VXFleet::getNextDestinationID() const
{
    const std::vector<std::string> route = patrolRoute();
    const int32_t step = currentPatrolStep(route);
    bool stepped = false;
    integerProperty(kPatrolStepKey, stepped);
    ValueData routeValue;
    const bool routeless = stepped && !(getProperty(kPatrolRouteKey, routeValue) && routeValue.isStringListValue());
    bool present = false;
    int32_t candidate = 0;
    if (step >= 0)
        candidate = getGame()->getGameOption(route[step]);
    else if (!routeless)
        candidate = integerProperty(VXCard::kDestinationKey, present);
    // The waypoint matters only when the candidate is not positive or is where the fleet already
    // stands. At node 12 with destination 12 and waypoint 15 the answer is 15; without the
    // waypoint it is 12.
    if (candidate > 0 && candidate != mLocationID)
        return candidate;
    const int32_t waypoint = integerProperty(kWaypointKey, present);
    return present ? waypoint : candidate;
}

void VXFleet::advancePatrol()
{
    ValueData routeValue;
    if (!getProperty(kPatrolRouteKey, routeValue))
        return;
    const std::vector<std::string> route = patrolRoute();
    if (route.empty())
        return;
    int32_t step = currentPatrolStep(route);
    if (step >= 0) {
        getGame()->log("got Patrol. CurrentStep: %d, patrol: %s", step, routeValue.toString().c_str());
        // The step holds until the fleet stands at the node it names, so passing through other
        // nodes does not advance the patrol.
        if (getGame()->getGameOption(route[step]) != mLocationID)
            return;
        // Starts over at the end: on a route of 3, step 2 is followed by (2 + 1) % 3 = 0.
        step = (step + 1) % static_cast<int32_t>(route.size());
    } else {
        step = 0;
    }
    getGame()->log("Got new Patrol Step: %s (%d)", route[step].c_str(), getGame()->getGameOption(route[step]));
    ValueData stepValue;
    stepValue.setInteger(step);
    setProperty(kPatrolStepKey, stepValue);
}

// Estimates only the lane to the next stop, not a longer route. Without a next stop or a lane card
// the distance is 0, and so are the turns.
void VXFleet::sendTripEstimate()
{
    VXCard* location = getLocationCard();
    const VXGame* game = getVXGame();
    if (!location || location->isCardType(VXCard::kTravelGroupType) || !game)
        return;
    const int32_t next = getNextDestinationID();
    int32_t laneID = 0;
    VXCard* lane = nullptr;
    if (next != 0) {
        laneID = game->getEdgeID(mLocationID, next);
        lane = dynamic_cast<VXCard*>(getGame()->getPlayElement(laneID));
    }
    const int32_t distance = lane ? lane->getAttributeValue(VXCard::kDistanceKey, nullptr) : 0;
    const int32_t jumpFactor = getJumpFactor();
    const int32_t turns = turnsFor(distance, jumpFactor);
    post(kTripTurnsAction, {getElementID(), turns});
    getGame()->log("sending tripEst fleetID: %d, time: %d", getElementID(), turns);
    sendCourse(next == 0 ? mLocationID : next);
}

// Uses getVXGame without a test, so the caller has to check it first, as sendTripEstimate does.
// The fleet's own location is posted as -1, meaning no course.
void VXFleet::sendCourse(int32_t nodeID)
{
    if (nodeID == mLocationID) {
        post(kDestinationAction, {getElementID(), -1});
        return;
    }
    const int32_t laneID = getVXGame()->getEdgeID(mLocationID, nodeID);
    auto* lane = dynamic_cast<VXCard*>(getGame()->getPlayElement(laneID));
    const int32_t distance = lane ? lane->getAttributeValue(VXCard::kDistanceKey, nullptr) : 0;
    const int32_t jumpFactor = getJumpFactor();
    if (lane && jumpFactor < distance) {
        const bool forward = lane->getAttributeValue(VXCard::kOriginKey, nullptr) == mLocationID;
        post(kDestinationAction, {getElementID(), nodeID, laneID, forward ? jumpFactor : distance - jumpFactor});
    } else {
        post(kDestinationAction, {getElementID(), nodeID});
    }
}

// Archive

BinaryStream& VXFleet::convertComponentToData(BinaryStream& stream) const
{
    // The order of writing is the format: reconstructComponentFromData reads the header, the base
    // part, the member IDs and the location in the same sequence, so the two must change together.
    writeHeader(stream);
    PlayElement::convertComponentToData(stream);
    writeElement(stream, mEntityIDs);
    stream.writeInt(mLocationID);
    return endWriting(stream);
}

bool VXFleet::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(PlayElement::reconstructComponentFromData(stream));
    mEntityIDs.clear();
    hv_require_read(readElement(stream, mEntityIDs) && stream.readInt(mLocationID));
    return endReading(stream);
}
