/*
 * Sets a card's readied property to a value chosen by the derived command and shows the change
 * with that command's display action. The building constructor supplies key and value to the
 * set-property base, whose setAndShow does the work. A command made for reading gets its value
 * from the stream instead.
 */
#include "common/command/readinesscommand.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

ReadinessCommand::ReadinessCommand(const std::string& typeName, int32_t emittedEvent, int32_t displayActionType)
    : mDisplayActionType(displayActionType)
{
    // Name, event and display type are not streamed here, so a derived class must pass the same
    // ones to both constructors.
    mCommandTypeName = typeName;
    mEmittedEvent = emittedEvent;
}

ReadinessCommand::ReadinessCommand(const std::string& typeName, int32_t emittedEvent, int32_t displayActionType,
                                   int32_t readied, EvaluationEnvironment* environment)
    : CommandObject_SetProperty(kReadiedKey, nullptr, environment), mDisplayActionType(displayActionType)
{
    mCommandTypeName = typeName;
    ValueData value;
    value.setInteger(readied);
    // Replaces the null value given to the base; with readied 0, for example, running the command
    // sets the property to 0.
    setValue(&value);
    mEmittedEvent = emittedEvent;
}

bool ReadinessCommand::doCommand(CommandResult& result)
{
    return setAndShow(result, mDisplayActionType);
}

BinaryStream& ReadinessCommand::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject_SetProperty::convertComponentToData(stream);
    return endWriting(stream);
}

bool ReadinessCommand::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    // The base part lies between header and end, in the order convertComponentToData writes it.
    hv_require_read(CommandObject_SetProperty::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
