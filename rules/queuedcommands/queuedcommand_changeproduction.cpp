#include "rules/queuedcommands/queuedcommand_changeproduction.h"

BinaryStream& QueuedCommand_ChangeProduction::convertComponentToData(BinaryStream& stream) const
{
    return convertOrderToData(stream);
}

bool QueuedCommand_ChangeProduction::reconstructComponentFromData(BinaryStream& stream)
{
    return reconstructOrderFromData(stream);
}

QueuedCommand* QueuedCommand_ChangeProduction::clone() const
{
    return cloneAs<QueuedCommand_ChangeProduction>();
}

void QueuedCommand_ChangeProduction::writeValues(std::string& text) const
{
    writeParameterFields(text, {kElementIDKey, kTypeKey, kNumberKey});
}

void QueuedCommand_ChangeProduction::readValues(char*& cursor)
{
    readParameterFields(cursor, {kElementIDKey, kTypeKey, kNumberKey});
}

void QueuedCommand_ChangeProduction::setParameters(int32_t elementID, int32_t type, int32_t number)
{
    setParameter(kElementIDKey, elementID);
    setParameter(kTypeKey, type);
    setParameter(kNumberKey, number);
}
