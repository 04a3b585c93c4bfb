/*
 * Resolves a pause length when the command is built and queues it on the game when the command
 * runs. The resolved value is what gets saved, so a loaded command needs no environment to run.
 */
#include "common/command/commandobject_pause.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/game.h"

CommandObject_Pause::CommandObject_Pause(const ValueData* value, EvaluationEnvironment* environment)
    : CommandObject(environment)
{
    mCommandTypeName = "CommandObject_Pause";
    // Without a value the member stays as default-constructed.
    if (value)
        mValue.copyFrom(*value);
    mValue.resolveExpression(environment);
}

bool CommandObject_Pause::doCommand(CommandResult& result)
{
    if (mValue.isIntegerValue())
        getGame()->queuePause(mValue.getValueAsInteger());
    // Succeeds even when nothing was queued, so a value of another type does not fail the command.
    return true;
}

BinaryStream& CommandObject_Pause::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    mValue.convertComponentToData(stream);
    return endWriting(stream);
}

bool CommandObject_Pause::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(mValue.reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
