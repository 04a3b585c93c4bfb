/*
 * Carries a mode number to the game's AI controller. The number is held in the command, streamed
 * after the base class's data, and handed over when doCommand runs. The writing and reading
 * methods must keep the same fields in the same order, or a saved command can't be read back.
 */
#include "rules/command/vxcommandobject_setaimode.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "rules/controller/vxaicontroller.h"
#include "rules/game/vxgame.h"

VXCommandObject_SetAIMode::VXCommandObject_SetAIMode()
{
    mCommandTypeName = "VXCommandObject_SetAIMode";
}

VXCommandObject_SetAIMode::VXCommandObject_SetAIMode(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_SetAIMode";
}

BinaryStream& VXCommandObject_SetAIMode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mAIMode);
    return endWriting(stream);
}

bool VXCommandObject_SetAIMode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mAIMode));
    hv_require_read(endReading(stream));
    return true;
}

bool VXCommandObject_SetAIMode::doCommand(CommandResult& result)
{
    mEnvironment.trace("VXCommandObject_SetAIMode::doCommand ");
    auto* game = dynamic_cast<VXGame*>(mEnvironment.getGame());
    // The cast gives null for a game of another kind, and a game may have no AI controller. In
    // both cases the mode is dropped and the command still succeeds.
    if (game && game->getAIController())
        game->getAIController()->setAIMode(mAIMode);
    return true;
}
