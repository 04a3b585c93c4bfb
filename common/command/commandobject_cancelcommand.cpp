/*
 * Makes a command whose run changes nothing in the game: it writes one log line and reports
 * success. Its stream is the base command's part between a header and an end.
 */
#include "common/command/commandobject_cancelcommand.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/game.h"

CommandObject_CancelCommand::CommandObject_CancelCommand()
{
    mCommandTypeName = "CommandObject_CancelCommand";
    // Both constructors clear the flag, so the marker starts out as not expiring whether or not it
    // was made from an environment.
    mWillExpire = false;
}

CommandObject_CancelCommand::CommandObject_CancelCommand(EvaluationEnvironment* environment)
    : CommandObject(environment)
{
    mCommandTypeName = "CommandObject_CancelCommand";
    mOriginatingCard = environment->getOriginCard();
    mWillExpire = false;
}

bool CommandObject_CancelCommand::doCommand(CommandResult& result)
{
    getGame()->log("Canceling Current Command.");
    return true;
}

BinaryStream& CommandObject_CancelCommand::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool CommandObject_CancelCommand::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
