/*
 * Sets the readied property to 1 through the property-setting base class, adding its own event and
 * display action. It has no fields of its own, so saving only wraps the base's data in its own
 * header and end.
 */
#include "common/command/commandobject_readycard.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

CommandObject_ReadyCard::CommandObject_ReadyCard()
{
    mCommandTypeName = "CommandObject_ReadyCard";
    mEmittedEvent = kEmittedEventID;
}

// The base is given no value at first, because the integer 1 has to be built in the body before
// setValue can take it.
CommandObject_ReadyCard::CommandObject_ReadyCard(EvaluationEnvironment* environment)
    : CommandObject_SetProperty(kReadiedKey, nullptr, environment)
{
    mCommandTypeName = "CommandObject_ReadyCard";
    ValueData readied;
    readied.setInteger(1);
    setValue(&readied);
    mEmittedEvent = kEmittedEventID;
}

bool CommandObject_ReadyCard::doCommand(CommandResult& result)
{
    return setAndShow(result, kDisplayActionType);
}

BinaryStream& CommandObject_ReadyCard::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject_SetProperty::convertComponentToData(stream);
    return endWriting(stream);
}

bool CommandObject_ReadyCard::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject_SetProperty::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
