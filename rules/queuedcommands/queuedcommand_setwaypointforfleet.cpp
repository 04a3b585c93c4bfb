/*
 * Carries a player's order to send a fleet over one lane to the next node. validateCommand checks
 * the fleet, its owner, its location and the lane, then stores the waypoint on the fleet;
 * validateCommandAndDisplay does the same and announces the course. runCommand later makes the
 * waypoint the fleet's destination and enters the fleet in the current turn. The order itself
 * keeps the fleet and waypoint ids, and the fleet is looked up afresh in each of these steps.
 */
#include "rules/queuedcommands/queuedcommand_setwaypointforfleet.h"

#include "common/rules/evaluationenvironment.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxfleet.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"

BinaryStream& QueuedCommand_SetWaypointForFleet::convertComponentToData(BinaryStream& stream) const
{
    return convertOrderToData(stream);
}

bool QueuedCommand_SetWaypointForFleet::reconstructComponentFromData(BinaryStream& stream)
{
    return reconstructOrderFromData(stream);
}

QueuedCommand* QueuedCommand_SetWaypointForFleet::clone() const
{
    return cloneAs<QueuedCommand_SetWaypointForFleet>();
}

void QueuedCommand_SetWaypointForFleet::writeValues(std::string& text) const
{
    writeParameterFields(text, {kFleetIDKey, kWayPointIDKey});
}

void QueuedCommand_SetWaypointForFleet::readValues(char*& cursor)
{
    readParameterFields(cursor, {kFleetIDKey, kWayPointIDKey});
}

void QueuedCommand_SetWaypointForFleet::setParameters(int32_t fleetID, int32_t wayPointID)
{
    setParameter(kFleetIDKey, fleetID);
    setParameter(kWayPointIDKey, wayPointID);
}

VXFleet* QueuedCommand_SetWaypointForFleet::fleet() const
{
    return dynamic_cast<VXFleet*>(getGame()->getPlayElement(requiredParameter(kFleetIDKey)));
}

bool QueuedCommand_SetWaypointForFleet::validateCommand(EvaluationEnvironment*)
{
    Game* game = getGame();
    const int32_t fleetID = requiredParameter(kFleetIDKey);
    const int32_t wayPointID = requiredParameter(kWayPointIDKey);
    game->log("QueuedCommand_SetWaypointForFleet::validateCommand %d, %d", fleetID, wayPointID);
    VXFleet* target = fleet();
    if (!target) {
        game->log("couldn't get fleet %d", fleetID);
        return false;
    }
    if (target->getPlayerID() != getPlayerID())
        return false;
    const int32_t locationID = target->getLocationID();
    const auto* location = dynamic_cast<const VXCard*>(game->getPlayElement(locationID));
    if (!location) {
        game->log("couldn't get fleet location %d", locationID);
        return false;
    }
    if (!location->isCardType(VXCard::kNodeType)) {
        game->log("location wasn't node %d", locationID);
        return false;
    }
    // Tested before the lane lookup, so that a cancelled waypoint needs no lane from a node to
    // itself. The waypoint on the fleet is not touched on this path.
    if (wayPointID == locationID) {
        game->log("wayPointID == locationID, canceling waypoint.");
        return true;
    }
    // An edge id of 0 means that no lane joins the two nodes, so a new waypoint has to be a direct
    // neighbour of the location.
    if (static_cast<VXGame*>(game)->getEdgeID(locationID, wayPointID) == 0) {
        game->log("couldn't get edge");
        return false;
    }
    target->setWaypoint(wayPointID);
    return true;
}

// The lane is looked up only for the log, where a missing one gives distance 0; the course itself
// is sent by the fleet.
void QueuedCommand_SetWaypointForFleet::postCourse(VXFleet* fleet, int32_t wayPointID,
                                                   EvaluationEnvironment* environment) const
{
    auto* game = static_cast<VXGame*>(getGame());
    auto* lane = dynamic_cast<VXCard*>(game->getPlayElement(game->getEdgeID(fleet->getLocationID(), wayPointID)));
    game->log("sending fleetDestination fleetID: %d, dest: %d distance: %d, jumpFactor: %d", fleet->getElementID(),
              wayPointID, lane ? lane->getAttributeValue(VXCard::kDistanceKey, environment) : 0,
              fleet->getJumpFactor());
    fleet->sendCourse(wayPointID);
}

bool QueuedCommand_SetWaypointForFleet::validateCommandAndDisplay(EvaluationEnvironment* environment)
{
    if (!validateCommand(environment))
        return false;
    VXFleet* target = fleet();
    if (!target)
        return false;
    const int32_t wayPointID = requiredParameter(kWayPointIDKey);
    // Needed when the waypoint is the fleet's own location, since validateCommand accepts that
    // order without storing it. For a fleet at node 7, waypoint 7 is stored here.
    target->setWaypoint(wayPointID);
    if (!dynamic_cast<VXCard*>(getGame()->getPlayElement(target->getLocationID())))
        return false;
    postCourse(target, wayPointID, environment);
    target->sendTripEstimate();
    return true;
}

// Acts on the fleet directly and adds nothing to the command list. The owner and lane checks
// belong to validateCommand and are not repeated here.
bool QueuedCommand_SetWaypointForFleet::runCommand(CommandObjectList&, EvaluationEnvironment* environment)
{
    environment->trace("QueeudCommand_SetWaypointForFleet");
    VXFleet* target = fleet();
    const int32_t wayPointID = requiredParameter(kWayPointIDKey);
    if (!target)
        return false;
    target->setDestination(wayPointID);
    postCourse(target, wayPointID, environment);
    if (auto* turn = dynamic_cast<VXGameTurn*>(getGame()->getCurrentTurn()))
        turn->addWaypointFleet(getPlayerID(), target->getElementID());
    return true;
}
