#include "rules/queuedcommands/queuedcommand_setwaypointforfleet.h"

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
