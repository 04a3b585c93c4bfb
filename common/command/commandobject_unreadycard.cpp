/*
 * Sets a card's readied property to 0 and shows it, leaving the work to the set-property base. The
 * building constructor fixes key and value, doCommand applies them through setAndShow, and the
 * stream methods wrap the base's data in a header of their own.
 */
#include "common/command/commandobject_unreadycard.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

CommandObject_UnreadyCard::CommandObject_UnreadyCard()
{
    mCommandTypeName = "CommandObject_UnreadyCard";
    // Set in both constructors, since the stream methods here neither write nor read the event.
    mEmittedEvent = kEmittedEventID;
}

CommandObject_UnreadyCard::CommandObject_UnreadyCard(EvaluationEnvironment* environment)
    : CommandObject_SetProperty(kReadiedKey, nullptr, environment)
{
    mCommandTypeName = "CommandObject_UnreadyCard";
    ValueData readied;
    readied.setInteger(0);
    // The base was constructed with a null value, so the 0 has to be set here before the command
    // can run.
    setValue(&readied);
    mEmittedEvent = kEmittedEventID;
}

bool CommandObject_UnreadyCard::doCommand(CommandResult& result)
{
    return setAndShow(result, kDisplayActionType);
}

BinaryStream& CommandObject_UnreadyCard::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject_SetProperty::convertComponentToData(stream);
    return endWriting(stream);
}

bool CommandObject_UnreadyCard::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject_SetProperty::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
