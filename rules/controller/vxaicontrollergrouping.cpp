/*
 * Sorts the player's units into fleets that match their objectives and adds useful personas to
 * fleets about to leave. groupAssignedUnits visits each node, splits the units there by target and
 * task type, and moves them so that a fleet's own task agrees with its members' tasks.
 * influenceAssignments and leaderAssignments instead start from the fleets, most valuable target
 * first, and pick personas standing at the same node. Moves go through orderIntoFleet, and
 * giveTask then copies the task between unit and fleet. Those task fields are the shared state, so
 * a move without the matching giveTask leaves the two in disagreement.
 */
#include "rules/controller/vxaicontroller.h"

#include "rules/command/travelsupport.h"
#include "rules/controller/vxaivaluekeys.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxfleet.h"
#include "rules/game/vxgame.h"
#include "rules/queuedcommands/queuedcommand_moveentitytofleet.h"

#include <algorithm>
#include <map>

using namespace VXAIValueKeys;

namespace {

constexpr int32_t kTerritorialValueKey = 20750;
// Personas of this keyword go along with a fleet even without leadership.
constexpr int32_t kFollowsLeaderKeyword = 20157;

// The card of the id among the node's elements, else null.
VXCard* elementWithID(const CardList& elements, int32_t elementID)
{
    // Finds the card only if it is at this node, which is how callers check that two units have
    // met.
    const auto found = std::find_if(elements.begin(), elements.end(),
                                    [elementID](const Card* card) { return card->getElementID() == elementID; });
    return found == elements.end() ? nullptr : dynamic_cast<VXCard*>(*found);
}

} // namespace

// The units of one node with one objective, by kind of task.
struct VXAIController::ObjectiveGroups {
    // A unit lands in at most one of the four lists, by its task type; a unit with some other type
    // is in none and is left where it is.
    std::vector<VXCard*> control;
    std::vector<VXCard*> transport;
    std::vector<VXCard*> reinforcement;
    std::vector<VXCard*> garrison;
};

// Returns the fleet the unit is in after the order. For kNewFleet this is how the caller learns
// the id of the fleet just made, so it relies on the order having changed the unit's fleet key by
// the time giveOrder returns.
int32_t VXAIController::orderIntoFleet(VXCard* unit, int32_t fleetID)
{
    giveOrder(unit->makeMoveToFleetOrder(fleetID));
    return unit->getAttributeValue(VXCard::kFleetKey, nullptr);
}

std::string VXAIController::unitName(int32_t elementID) const
{
    return aiCardNameForLog(mGame, elementID);
}

void VXAIController::groupAssignedUnits()
{
    aiLog("groupAssignedUnits");
    for (VXCard* card : getCardsInPlay()) {
        if (card->isCardType(VXCard::kNodeType))
            groupUnitsAt(card);
    }
}

// Works in two stages: first each objective by itself, then the steps that cross objectives. The
// list of elements is taken once, before any unit moves, while fleets are looked up anew for each
// unit.
void VXAIController::groupUnitsAt(VXCard* node)
{
    CardList elements;
    node->collectContainedCards(elements);
    std::map<int32_t, std::vector<VXCard*>> byObjective;
    for (Card* element : elements) {
        auto* unit = dynamic_cast<VXCard*>(element);
        // Units without a target have no objective to be grouped by, and stationary ones can't
        // travel with a fleet.
        if (unit && unit->isCardType(VXCard::kEntityType) && unit->getControllerPlayerID() == mPlayerID
            && !unit->hasKeyword(VXCard::kStationaryKeyword) && unit->getTaskTarget() != 0)
            byObjective[unit->getTaskTarget()].push_back(unit);
    }
    std::vector<VXCard*> transportUnion;
    for (const auto& [objectiveID, units] : byObjective) {
        const ObjectiveGroups groups = sortByTask(units, transportUnion);
        const std::string nodeName = unitName(node->getElementID());
        const std::string objectiveName = unitName(objectiveID);
        aiLog("doing control Entities, planet: %s, objective: %s", nodeName.c_str(), objectiveName.c_str());
        // Control units come before reinforcements, because a reinforcer joins the fleet its ship
        // is in, and that fleet should be settled by then.
        gatherIntoFleet(groups.control, kControlTask);
        aiLog("doing garrison Entities, planet: %s, objective: %s", nodeName.c_str(), objectiveName.c_str());
        gatherIntoFleet(groups.garrison, kGarrisonTask);
        aiLog("doing transport Entities, planet: %s, objective: %s", nodeName.c_str(), objectiveName.c_str());
        separateTransports(groups.transport);
        joinReinforcedFleets(groups.reinforcement, elements);
    }
    // Must follow the loop over objectives. A passenger may be listed under a different objective
    // or be split off by separateTransports, and boarding earlier could be undone by either.
    loadPassengers(transportUnion, elements);
    // On a planet a persona may remain in a fleet without a ship; elsewhere it is put with one
    // that can move.
    if (!node->hasKeyword(VXCard::kPlanetKeyword))
        joinLonePersonas(elements);
}

// Splits one objective's units by task type. Transports are also appended to transportUnion, which
// the caller keeps across objectives for loadPassengers.
VXAIController::ObjectiveGroups VXAIController::sortByTask(const std::vector<VXCard*>& units,
                                                           std::vector<VXCard*>& transportUnion)
{
    ObjectiveGroups groups;
    for (VXCard* unit : units) {
        const int32_t unitID = unit->getElementID();
        switch (unit->getTaskType()) {
        case kControlTask:
            aiLog("adding elem %d (%s) to control", unitID, unitName(unitID).c_str());
            groups.control.push_back(unit);
            break;
        case kTransportTask: {
            VXCard* location = unit->getLocationCard();
            aiLog("adding elem %d (%s at %s) to transport", unitID, unitName(unitID).c_str(),
                  unitName(location ? location->getElementID() : 0).c_str());
            groups.transport.push_back(unit);
            transportUnion.push_back(unit);
            break;
        }
        case kReinforcementTask:
            aiLog("adding elem %d (%s) to reinforce", unitID, unitName(unitID).c_str());
            groups.reinforcement.push_back(unit);
            break;
        case kGarrisonTask:
            aiLog("adding elem %d (%s) to garrison", unitID, unitName(unitID).c_str());
            groups.garrison.push_back(unit);
            break;
        default:
            break;
        }
    }
    return groups;
}

// Brings all the units into one fleet, which the first unit determines: its present fleet if
// target and type already match, else a new one. If the first unit has no matching fleet and the
// second does, the second is still moved into the new fleet.
void VXAIController::gatherIntoFleet(const std::vector<VXCard*>& units, int32_t taskType)
{
    int32_t groupID = 0;
    for (VXCard* unit : units) {
        const int32_t unitID = unit->getElementID();
        // Stays 0 until a fleet is settled, so if the order for a new fleet yields no id, the next
        // unit tries again.
        if (groupID != 0) {
            aiLog("moving %d (%s) to group %d", unitID, unitName(unitID).c_str(), groupID);
            orderIntoFleet(unit, groupID);
            continue;
        }
        const VXFleet* fleet = fleetOfUnit(mGame, *unit);
        if (fleet && fleet->getTaskTarget() == unit->getTaskTarget() && fleet->getTaskType() == taskType) {
            groupID = fleet->getElementID();
            continue;
        }
        groupID = orderIntoFleet(unit, QueuedCommand_MoveEntityToFleet::kNewFleet);
        aiLog("moving %d (%s) to new group %d", unitID, unitName(unitID).c_str(), groupID);
        // The new fleet takes over the unit's task; otherwise it would have no target, and
        // fleetOrders would skip it.
        if (auto* created = dynamic_cast<VXFleet*>(mGame->getPlayElement(groupID)))
            giveTask(created, unit->getTaskType(), unit->getTaskTarget());
    }
}

// Gives transports fleets of their own, since a fleet has room for just one transport target.
// Passengers carry the transport task too, so one whose transport target differs from its fleet's
// is split off here and brought back aboard by loadPassengers.
void VXAIController::separateTransports(const std::vector<VXCard*>& units)
{
    for (VXCard* unit : units) {
        const VXFleet* fleet = fleetOfUnit(mGame, *unit);
        // Left alone if it is in no fleet, or if target, task type and transport target all agree
        // already.
        if (!fleet
            || (fleet->getTaskTarget() == unit->getTaskTarget() && fleet->getTaskType() == kTransportTask
                && fleet->getTransportTarget() == unit->getTransportTarget()))
            continue;
        const int32_t unitID = unit->getElementID();
        const int32_t fleetID = orderIntoFleet(unit, QueuedCommand_MoveEntityToFleet::kNewFleet);
        aiLog("moving %d (%s) to new group %d", unitID, unitName(unitID).c_str(), fleetID);
        if (auto* created = dynamic_cast<VXFleet*>(mGame->getPlayElement(fleetID))) {
            giveTask(created, unit->getTaskType(), unit->getTaskTarget());
            // Has to come after giveTask, which resets the transport target to 0. With 0 the fleet
            // would have no partner and get no waypoint.
            created->setTransportTarget(unit->getTransportTarget());
        }
    }
}

// Merges a reinforcer into the fleet of its ship once both are at this node. Until then the unit
// keeps its reinforcement task and goes on travelling toward the ship.
void VXAIController::joinReinforcedFleets(const std::vector<VXCard*>& units, const CardList& elements)
{
    for (VXCard* unit : units) {
        const int32_t unitID = unit->getElementID();
        const int32_t reinforcedID = unit->getReinforceTarget();
        aiLog("reinforcer = %d (%s)", unitID, unitName(unitID).c_str());
        aiLog("reinforceTarget = %d (%s)", reinforcedID, unitName(reinforcedID).c_str());
        const VXCard* reinforced = elementWithID(elements, reinforcedID);
        const VXFleet* fleet = reinforced ? fleetOfUnit(mGame, *reinforced) : nullptr;
        if (!fleet)
            continue;
        aiLog("moving %d (%s) to group %d", unitID, unitName(unitID).c_str(), fleet->getElementID());
        orderIntoFleet(unit, fleet->getElementID());
        // The unit takes on the fleet's task, so that from now on it is grouped with the fleet's
        // other members and no longer seeks a ship.
        giveTask(unit, fleet->getTaskType(), fleet->getTaskTarget());
    }
}

// Moves each transport's chosen persona into the ship's fleet if both are at this node. A
// passenger elsewhere is skipped, and the ship's fleet is sent to fetch it.
void VXAIController::loadPassengers(const std::vector<VXCard*>& transports, const CardList& elements)
{
    aiLog("doing transport union");
    for (VXCard* ship : transports) {
        // The list may hold personas as well, as they share the transport task; only ships carry
        // someone.
        if (!ship->isCardType(VXCard::kShipType) || ship->getTaskType() != kTransportTask)
            continue;
        const int32_t passengerID = ship->getTransportTarget();
        aiLog("ship %d (%s) has transportTarget %d (%s)", ship->getElementID(),
              unitName(ship->getElementID()).c_str(), passengerID, unitName(passengerID).c_str());
        VXCard* passenger = elementWithID(elements, passengerID);
        if (!passenger)
            continue;
        const int32_t fleetID = ship->getIntegerProperty(VXCard::kFleetKey);
        orderIntoFleet(passenger, fleetID);
        aiLog("moving %d (%s) to group %d", passengerID, unitName(passengerID).c_str(), fleetID);
        // The passenger is no ship, so giveTask starts no search for a further passenger here.
        if (const VXFleet* fleet = fleetOfUnit(mGame, *ship))
            giveTask(passenger, fleet->getTaskType(), fleet->getTaskTarget());
    }
}

void VXAIController::joinLonePersonas(const CardList& elements)
{
    for (Card* element : elements) {
        auto* persona = dynamic_cast<VXCard*>(element);
        // Only the seat's own personas: an order in another player's name
        // is never the computer's to give.
        if (!persona || !persona->isCardType(VXCard::kPersonaType) || persona->getControllerPlayerID() != mPlayerID)
            continue;
        const VXFleet* own = fleetOfUnit(mGame, *persona);
        // Only personas in a fleet without a ship are moved; those in no fleet at all are left
        // alone.
        if (!own || own->hasShip())
            continue;
        for (const int32_t fleetID : mGame->getPlayerFleetIDs(mPlayerID)) {
            const auto* fleet = dynamic_cast<VXFleet*>(mGame->getPlayElement(fleetID));
            if (!fleet || !fleet->hasShip())
                continue;
            orderIntoFleet(persona, fleetID);
            aiLog("moving %d (%s) to group %d", persona->getElementID(), unitName(persona->getElementID()).c_str(),
                  fleetID);
            break;
        }
    }
}

// Returns the player's fleets that have a ship and a target, highest target value first; equal
// values keep the order of the fleet ids' list. survey is called on each one before the sorting,
// so callers can total up what is already bound for a target. Fleets between nodes are included
// for that reason, and callers check the location themselves.
std::vector<VXFleet*> VXAIController::fleetsByTargetValue(const std::function<void(VXFleet*)>& survey)
{
    std::vector<VXFleet*> candidates;
    for (const int32_t fleetID : mGame->getPlayerFleetIDs(mPlayerID)) {
        auto* fleet = dynamic_cast<VXFleet*>(mGame->getPlayElement(fleetID));
        if (!fleet || !fleet->hasShip() || fleet->getTaskTarget() == 0)
            continue;
        candidates.push_back(fleet);
        survey(fleet);
    }
    std::stable_sort(candidates.begin(), candidates.end(), [this](const VXFleet* a, const VXFleet* b) {
        return getStrategicValue(a->getTaskTarget()) > getStrategicValue(b->getTaskTarget());
    });
    return candidates;
}

std::vector<VXCard*> VXAIController::mobilePersonasAt(VXCard* location) const
{
    CardList elements;
    location->collectContainedCards(elements);
    std::vector<VXCard*> personas;
    for (Card* element : elements) {
        auto* persona = dynamic_cast<VXCard*>(element);
        if (persona && persona->isCardType(VXCard::kPersonaType) && persona->getControllerPlayerID() == mPlayerID
            && !persona->hasKeyword(VXCard::kStationaryKeyword))
            personas.push_back(persona);
    }
    return personas;
}

// Order and task belong together: with the fleet's target on it, the persona no longer counts as
// free when the next fleet is considered.
void VXAIController::joinFleet(VXCard* unit, VXFleet* fleet)
{
    orderIntoFleet(unit, fleet->getElementID());
    aiLog("moving %d (%s) to group %d", unit->getElementID(), unitName(unit->getElementID()).c_str(),
          fleet->getElementID());
    giveTask(unit, fleet->getTaskType(), fleet->getTaskTarget());
}

// A persona may go if it has no target, or if it only garrisons the place it stands at and that is
// worth less than the fleet's target. For a value of 30, a garrison worth 20 is given up and one
// worth 30 is not. Personas bound for somewhere else are not taken.
bool VXAIController::mayLeaveForInfluence(VXCard* persona, int32_t locationID, int32_t value)
{
    const int32_t target = persona->getTaskTarget();
    return target == 0 || (target == locationID && garrisonTaskValue(persona) < value);
}

// Adds personas to fleets until the influence required at the target is covered. Since fleets come
// in order of target value, the more valuable targets have first pick of the personas at a node.
void VXAIController::influenceAssignments()
{
    aiLog("influenceAssignments");
    const IntIntMap required = getMapValue(kRequiredInfluenceKey);
    IntIntMap onWay;
    // Sums the influence already travelling with fleets, by target, so that a need they cover
    // draws no more personas.
    const std::vector<VXFleet*> candidates = fleetsByTargetValue([&](VXFleet* fleet) {
        for (VXCard* member : fleetMembers(fleet))
            onWay[fleet->getTaskTarget()] += member->getAttributeValue(VXCard::kInfluenceKey, nullptr);
    });
    for (VXFleet* fleet : candidates) {
        VXCard* location = fleet->getLocationCard();
        if (!location || !location->isCardType(VXCard::kNodeType))
            continue;
        const int32_t target = fleet->getTaskTarget();
        const int32_t needed = entryOrZero(required, target);
        int32_t assigned = entryOrZero(onWay, target);
        const int32_t value = getStrategicValue(target);
        const int32_t locationID = location->getElementID();
        aiLog("fleet: %d, location: %d (%s), reqInfluence: %d, assignedInfluence: %d, stratValue: %d",
              fleet->getElementID(), locationID, unitName(locationID).c_str(), needed, assigned, value);
        const bool vexhall = location->isSystemType(VXCard::kVexhallSystem);
        for (VXCard* persona : mobilePersonasAt(location)) {
            const int32_t personaID = persona->getElementID();
            const int32_t influence = persona->getAttributeValue(VXCard::kInfluenceKey, nullptr);
            const int32_t political = persona->getAttributeValue(kPersonaPoliticalValueKey, nullptr);
            const int32_t territorial = persona->getAttributeValue(kTerritorialValueKey, nullptr);
            aiLog("localCard: %d (%s), influence: %d", personaID, unitName(personaID).c_str(), influence);
            if (influence == 0 && political == 0 && territorial == 0)
                continue;
            // Personas on a transport task belong to the ship that is to carry them and must not
            // be drawn off.
            if (persona->getTaskType() == kTransportTask) {
                aiLog("taskType == kTransportTask");
                continue;
            }
            // At a Vexhall system political value decides instead: each persona with at least 1
            // who may leave joins, whatever influence the target still needs.
            if (vexhall) {
                if (political >= 1 && mayLeaveForInfluence(persona, locationID, value))
                    joinFleet(persona, fleet);
                continue;
            }
            // Stops taking personas once the need is met. With 3 needed and 1 on the way, a
            // persona with 1 raises it to 2, the next with 2 raises it to 4, and further ones
            // stay.
            if (assigned >= needed || influence <= 0)
                continue;
            if (mLogging) {
                const int32_t taskTarget = persona->getTaskTarget();
                aiLog("taskTarget: %d (%s), cardLocationCard: %d (%s), garrisonTaskValue: %d, stratValue: %d",
                      taskTarget, unitName(taskTarget).c_str(), locationID, unitName(locationID).c_str(),
                      garrisonTaskValue(persona), value);
            }
            if (mayLeaveForInfluence(persona, locationID, value)) {
                joinFleet(persona, fleet);
                assigned += influence;
            }
        }
    }
}

// Looks for leaders, and for personas who follow them, to go with fleets that have not yet reached
// their target.
void VXAIController::leaderAssignments()
{
    aiLog("leaderAssignments");
    IntIntMap leading;
    const std::vector<VXFleet*> candidates = fleetsByTargetValue([&](VXFleet* fleet) {
        int32_t best = 0;
        for (VXCard* member : fleetMembers(fleet))
            best = std::max(best, member->getAttributeValue(VXCard::kLeadershipKey, nullptr));
        // Keeps the highest leadership found in any fleet bound for the target; a first access
        // starts the entry at 0.
        int32_t& onWay = leading[fleet->getTaskTarget()];
        onWay = std::max(onWay, best);
    });
    for (VXFleet* fleet : candidates) {
        VXCard* location = fleet->getLocationCard();
        const int32_t target = fleet->getTaskTarget();
        if (!location || !location->isCardType(VXCard::kNodeType) || location->getElementID() == target)
            continue;
        int32_t lead = entryOrZero(leading, target);
        const int32_t value = getStrategicValue(target);
        for (VXCard* persona : mobilePersonasAt(location)) {
            const bool untasked = persona->getTaskTarget() == 0;
            const int32_t own = getStrategicValue(persona->getTaskTarget());
            const int32_t leadership = persona->getAttributeValue(VXCard::kLeadershipKey, nullptr);
            if (leadership != 0) {
                // An untasked leader joins at once. A busy one needs a target worth at least as
                // much as its own and must outrank the leader on the way: against 2, leadership 3
                // goes and 2 stays.
                if (untasked || (value >= own && (lead == 0 || lead < leadership))) {
                    joinFleet(persona, fleet);
                    lead = leadership;
                }
            } else if (persona->hasKeyword(kFollowsLeaderKeyword) && (untasked || own < value)) {
                joinFleet(persona, fleet);
            }
        }
    }
}
