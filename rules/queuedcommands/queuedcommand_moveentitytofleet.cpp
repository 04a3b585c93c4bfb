#include "rules/queuedcommands/queuedcommand_moveentitytofleet.h"

BinaryStream& QueuedCommand_MoveEntityToFleet::convertComponentToData(BinaryStream& stream) const
{
    return convertOrderToData(stream);
}

bool QueuedCommand_MoveEntityToFleet::reconstructComponentFromData(BinaryStream& stream)
{
    return reconstructOrderFromData(stream);
}

QueuedCommand* QueuedCommand_MoveEntityToFleet::clone() const
{
    return cloneAs<QueuedCommand_MoveEntityToFleet>();
}

void QueuedCommand_MoveEntityToFleet::writeValues(std::string& text) const
{
    writeParameterFields(text, {kElementIDKey, kFleetIDKey, kNewFleetIDKey});
}

void QueuedCommand_MoveEntityToFleet::readValues(char*& cursor)
{
    readParameterFields(cursor, {kElementIDKey, kFleetIDKey});
}

void QueuedCommand_MoveEntityToFleet::setParameters(int32_t elementID, int32_t fleetID)
{
    setParameter(kElementIDKey, elementID);
    setParameter(kFleetIDKey, fleetID);
}
