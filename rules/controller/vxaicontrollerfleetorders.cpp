/*
 * Gives cards and fleets their objectives and later turns the fleets' objectives into waypoint
 * orders. giveTask stores target and task type on a unit and, for transport and reinforcement,
 * looks for the partner it needs through PartnerChoice. fleetOrders reads those fields back from
 * the player's fleets: control fleets head for the target but may hold before the last jump until
 * companions can arrive, while transport and reinforcement fleets go to their partner first. Both
 * ways end in queueWaypoint, which orders just the next stop, so tasks must be set before
 * fleetOrders runs.
 */
#include "rules/controller/vxaicontroller.h"

#include "common/all/hverror.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxfleet.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"
#include "rules/queuedcommands/queuedcommand_setwaypointforfleet.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace {

// The node or travel group a card or a fleet is at.
VXCard* unitLocation(PlayElement* unit)
{
    if (auto* card = dynamic_cast<VXCard*>(unit))
        return card->getLocationCard();
    if (auto* fleet = dynamic_cast<VXFleet*>(unit))
        return fleet->getLocationCard();
    // With a null origin PartnerChoice has nothing to measure from and chooses no one.
    return nullptr;
}

std::string locationNameForLog(VXGame* game, VXCard* location)
{
    return location ? aiCardNameForLog(game, location->getElementID()) : "HYPERSPACE";
}

// False for a travel group as well as for null, so the order methods below leave a fleet alone
// while it is between nodes.
bool isNode(VXCard* location)
{
    return location && location->isCardType(VXCard::kNodeType);
}

// Partners of a unit: one standing where the unit stands wins (the last of
// several), else one drawn with equal chances among the nearest by route.
class PartnerChoice
{
public:
    PartnerChoice(const VXAIController& seat, VXCard* from) : mSeat(seat), mFrom(from) {}

    // The candidate's location must not be null, because its id is read for the route; both
    // callers filter for that.
    void consider(VXCard* candidate, VXCard* candidateLocation)
    {
        if (candidateLocation == mFrom) {
            mHere = candidate;
            return;
        }
        if (!mFrom)
            return;
        const std::vector<int32_t> route =
            mSeat.getPathBetween(mFrom->getElementID(), candidateLocation->getElementID(), -1);
        // An empty route means the candidate can't be reached, so it is dropped rather than filed
        // as the nearest with length 0.
        if (!route.empty())
            mByLength[mSeat.getRouteLength(route)].push_back(candidate);
    }

    VXCard* choose() const
    {
        // With no one here and no one reachable this returns null, which callers take as "no
        // partner".
        if (mHere || mByLength.empty())
            return mHere;
        // The map is sorted by length, so its first entry holds the nearest. With lengths 3, 3 and
        // 5 the first two get one ticket each and the third none.
        IntIntMap tickets;
        for (VXCard* candidate : mByLength.begin()->second)
            mSeat.addWeightedChoice(candidate->getElementID(), 1, tickets);
        return dynamic_cast<VXCard*>(mSeat.getGame()->getPlayElement(mSeat.chooseWeighted(tickets)));
    }

private:
    const VXAIController& mSeat;
    VXCard* mFrom;
    VXCard* mHere = nullptr;
    std::map<int32_t, std::vector<VXCard*>> mByLength;
};

// Attack counts seven tenths against the enemy's strength.
int32_t gatheringStrength(const std::vector<VXCard*>& members)
{
    int32_t strength = 0;
    // The division cuts off per member, not on the sum: attack 5 and durability 3 give 35 / 10 =
    // 3, plus 3, so 6, and two such members give 12.
    for (VXCard* member : members)
        strength += member->getAttributeValue(VXCard::kCombatStrengthKey, nullptr) * 7 / 10
                    + member->getAttributeValue(VXCard::kDurabilityKey, nullptr);
    return strength;
}

bool fleetHolds(const VXFleet* fleet, int32_t elementID)
{
    std::vector<int32_t> memberIDs;
    fleet->getEntityIDs(memberIDs);
    return std::find(memberIDs.begin(), memberIDs.end(), elementID) != memberIDs.end();
}

} // namespace

// Takes a card or a fleet. Only a ship card looks for a passenger; a fleet given the transport
// task ends up with transport target 0, and its caller has to set the passenger afterwards.
void VXAIController::giveTask(PlayElement* unit, int32_t taskType, int32_t targetID)
{
    hv_assert_quoted(mGame->getPlayer(mPlayerID), "player");
    if (mLogging) {
        aiLog("giveTask %d (%s), %s, %s", unit->getElementID(),
              aiCardNameForLog(mGame, unit->getElementID()).c_str(), aiTaskTypeName(taskType).c_str(),
              aiCardNameForLog(mGame, targetID).c_str());
    }
    unit->setTaskTarget(targetID);
    unit->setTransportTarget(0);
    // Must be set before the search for a ship to reinforce: that search accepts control ships
    // with this target, so a ship still marked as control would find itself.
    unit->setTaskType(taskType);
    auto* ship = dynamic_cast<VXCard*>(unit);
    if (taskType == kTransportTask && ship && ship->isCardType(VXCard::kShipType)) {
        // The persona is tasked along with the ship, so that both share the target and a later
        // search weighs the persona's new objective before taking it away.
        if (VXCard* persona = choosePassenger(ship, targetID)) {
            ship->setTransportTarget(persona->getElementID());
            persona->setTaskTarget(targetID);
            persona->setTaskType(kTransportTask);
            if (mLogging) {
                aiLog("%s at %s is going to pick up %s at %s",
                      aiCardNameForLog(mGame, ship->getElementID()).c_str(),
                      locationNameForLog(mGame, ship->getLocationCard()).c_str(),
                      aiCardNameForLog(mGame, persona->getElementID()).c_str(),
                      locationNameForLog(mGame, persona->getLocationCard()).c_str());
            }
        } else {
            // A transport with nobody to carry is of no use at the target, so it falls back to
            // controlling the home planet.
            ship->setTaskType(kControlTask);
            ship->setTaskTarget(homePlanetID());
        }
    }
    // Without a ship to join, the unit keeps its target and goes there as a control unit itself.
    if (taskType == kReinforcementTask) {
        if (VXCard* joined = chooseReinforcedShip(unit, targetID))
            unit->setReinforceTarget(joined->getElementID());
        else
            unit->setTaskType(kControlTask);
    }
}

// Looks among the player's personas with influence or political value who are at some location
// other than the target. Null if none can be had.
VXCard* VXAIController::choosePassenger(VXCard* ship, int32_t targetID)
{
    const int32_t targetValue = getStrategicValue(targetID);
    PartnerChoice choice(*this, ship->getLocationCard());
    for (VXCard* persona : getCardsInPlay()) {
        if (!persona->isCardType(VXCard::kPersonaType) || persona->getControllerPlayerID() != mPlayerID)
            continue;
        if (persona->getAttributeValue(VXCard::kInfluenceKey, nullptr) == 0
            && persona->getAttributeValue(kPersonaPoliticalValueKey, nullptr) == 0)
            continue;
        VXCard* location = persona->getLocationCard();
        if (!location || location->getElementID() == targetID)
            continue;
        // A busy persona is taken only if both its garrison value and its present target are worth
        // less than the new target. For a target worth 30, values of 10 and 20 let it go, while a
        // 30 in either place keeps it.
        if (persona->getTaskTarget() != 0
            && (garrisonTaskValue(persona) >= targetValue
                || getStrategicValue(persona->getTaskTarget()) >= targetValue))
            continue;
        choice.consider(persona, location);
    }
    return choice.choose();
}

VXCard* VXAIController::chooseReinforcedShip(PlayElement* unit, int32_t targetID)
{
    PartnerChoice choice(*this, unitLocation(unit));
    for (VXCard* ship : getShipsInPlay()) {
        if (ship->getControllerPlayerID() != mPlayerID || ship->getTaskTarget() != targetID
            || ship->getTaskType() != kControlTask)
            continue;
        // Ships without a location are passed over, since no route to them can be measured.
        if (VXCard* location = ship->getLocationCard())
            choice.consider(ship, location);
    }
    return choice.choose();
}

void VXAIController::fleetOrders()
{
    aiLog("fleetOrders");
    std::vector<VXFleet*> controlFleets, otherFleets;
    std::map<int32_t, std::vector<VXFleet*>> byTarget;
    // All fleets are sorted before any order goes out, because controlFleetOrder needs the full
    // list of fleets bound for the same target.
    for (const int32_t fleetID : mGame->getPlayerFleetIDs(mPlayerID)) {
        auto* fleet = dynamic_cast<VXFleet*>(mGame->getPlayElement(fleetID));
        if (!fleet || !fleet->hasShip() || fleet->getTaskTarget() == 0)
            continue;
        const int32_t targetID = fleet->getTaskTarget();
        const bool control = fleet->getTaskType() == kControlTask;
        aiLog("%d has %s Task (%d %s)", fleetID, control ? "control" : "other", targetID,
              aiCardNameForLog(mGame, targetID).c_str());
        if (control) {
            controlFleets.push_back(fleet);
            byTarget[targetID].push_back(fleet);
        } else {
            otherFleets.push_back(fleet);
        }
    }
    for (VXFleet* fleet : controlFleets)
        controlFleetOrder(fleet, byTarget[fleet->getTaskTarget()]);
    for (VXFleet* fleet : otherFleets)
        partnerFleetOrder(fleet);
}

void VXAIController::controlFleetOrder(VXFleet* fleet, const std::vector<VXFleet*>& companions)
{
    VXCard* location = fleet->getLocationCard();
    const int32_t targetID = fleet->getTaskTarget();
    if (!isNode(location) || location->getElementID() == targetID)
        return;
    const int32_t locationID = location->getElementID();
    std::vector<int32_t> route = getPathOptions(locationID, targetID, -1);
    if (route.empty())
        route = getPathBetween(locationID, targetID, -1);
    // The route may include the starting node; with it removed, the front is the next stop.
    std::erase(route, locationID);
    if (route.empty())
        return;
    // One stop left means the next jump enters the target itself. Only then does the fleet
    // consider waiting; earlier jumps are made at once.
    if (route.size() == 1) {
        std::vector<VXFleet*> others;
        std::copy_if(companions.begin(), companions.end(), std::back_inserter(others),
                     [fleet](VXFleet* other) { return other != fleet; });
        if (!controlFleetMoves(fleet, location->turnsToNeighbour(targetID, fleet->getJumpFactor()), others))
            return;
    }
    queueWaypoint(fleet, route.front());
}

// Decides on the last jump, which takes hop turns. The fleet goes if it is alone, if no enemy
// strength is found near the target, or if it would not arrive before the companions have
// gathered.
bool VXAIController::controlFleetMoves(VXFleet* fleet, int32_t hop, const std::vector<VXFleet*>& companions)
{
    if (companions.empty())
        return true;
    const int32_t enemyStrength = getEnemyStrengthWithin(fleet->getTaskTarget(), 1);
    return enemyStrength <= 0 || hop >= gatheringTime(companions, enemyStrength, hop);
}

// Adds up companions in order of arrival and returns the ETA at which their strength first exceeds
// the enemy's. Against strength 10, companions of 6 at ETA 1 and 7 at ETA 3 give 13 at ETA 3, so a
// fleet with hop 2 waits and one with hop 3 goes.
int32_t VXAIController::gatheringTime(const std::vector<VXFleet*>& companions, int32_t enemyStrength,
                                      int32_t hop) const
{
    std::map<int32_t, std::vector<VXFleet*>> byETA;
    for (VXFleet* companion : companions) {
        const int32_t eta = getFleetETA(companion, companion->getTaskTarget());
        if (eta != -1)
            byETA[eta].push_back(companion);
    }
    // No companion has a usable ETA; one more than hop makes the caller's comparison fail, so the
    // fleet waits.
    if (byETA.empty())
        return hop + 1;
    int32_t gathered = 0;
    for (const auto& [eta, group] : byETA) {
        for (VXFleet* companion : group)
            gathered += gatheringStrength(fleetMembers(companion));
        if (gathered > enemyStrength)
            return eta;
    }
    // Even together they don't exceed the enemy, so the fleet waits for the last of them at most.
    return byETA.rbegin()->first;
}

void VXAIController::partnerFleetOrder(VXFleet* fleet)
{
    VXCard* location = fleet->getLocationCard();
    if (!isNode(location))
        return;
    // Other task types, such as garrison, leave this at 0 and the fleet gets no waypoint here.
    int32_t partnerID = 0;
    if (fleet->getTaskType() == kTransportTask)
        partnerID = fleet->getTransportTarget();
    else if (fleet->getTaskType() == kReinforcementTask)
        partnerID = fleet->getReinforceTarget();
    auto* partner = partnerID == 0 ? nullptr : dynamic_cast<VXCard*>(mGame->getPlayElement(partnerID));
    if (!partner)
        return;
    VXCard* partnerLocation = partner->getLocationCard();
    int32_t destinationID = fleet->getTaskTarget();
    // Until the partner is aboard or at the same node, the way leads to the partner; after that it
    // leads to the task target. A partner without a location can't be met, so the fleet stays.
    if (!fleetHolds(fleet, partnerID) && partnerLocation != location) {
        if (!partnerLocation)
            return;
        destinationID = partnerLocation->getElementID();
    }
    const int32_t locationID = location->getElementID();
    if (locationID == destinationID)
        return;
    std::vector<int32_t> route = getPathBetween(locationID, destinationID, -1);
    const std::vector<int32_t> option = getPathOptions(locationID, destinationID, -1);
    // The alternative route is accepted while it is less than twice as long: against a length of
    // 4, one of 7 is taken and one of 8 is not.
    if (!option.empty() && getRouteLength(option) < 2 * getRouteLength(route))
        route = option;
    std::erase(route, locationID);
    if (!route.empty())
        queueWaypoint(fleet, route.front());
}

void VXAIController::queueWaypoint(VXFleet* fleet, int32_t wayPointID)
{
    const int32_t locationID = fleet->getLocationID();
    if (mLogging) {
        aiLog("SetWaypointForFleet %d, %d (%s), locationID: %d (%s)", fleet->getElementID(), wayPointID,
              aiCardNameForLog(mGame, wayPointID).c_str(), locationID, aiCardNameForLog(mGame, locationID).c_str());
    }
    // The order needs game, player and parameters before it is handed to giveOrder, and it is not
    // touched here afterwards.
    auto* order = new QueuedCommand_SetWaypointForFleet;
    order->setGame(mGame);
    order->setPlayerID(mPlayerID);
    order->setParameters(fleet->getElementID(), wayPointID);
    giveOrder(order);
}
