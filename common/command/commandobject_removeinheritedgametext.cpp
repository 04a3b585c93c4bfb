/*
 * Strips the inherited actions from the origin card and, on undo, has that card inherit from the
 * target card again. Run and undo each ask the command's environment for the cards they need.
 */
#include "common/command/commandobject_removeinheritedgametext.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/card.h"
#include "common/game/game.h"

CommandObject_RemoveInheritedGameText::CommandObject_RemoveInheritedGameText(EvaluationEnvironment* environment)
    : CommandObject(environment)
{
    mCommandTypeName = "CommandObject_RemoveInheritedGameText";
    mOriginatingCard = environment->getOriginCard();
}

bool CommandObject_RemoveInheritedGameText::doCommand(CommandResult& result)
{
    Card* origin = mEnvironment.getOriginCard();
    if (!origin) {
        getGame()->log("couldn't get originCard!");
        return false;
    }
    // The call names no source card, so all inherited actions go, while undo brings back those of
    // the target card alone.
    origin->removeInheritedActions();
    return true;
}

bool CommandObject_RemoveInheritedGameText::undoCommand()
{
    Card* source = mEnvironment.getTargetCard();
    Card* origin = mEnvironment.getOriginCard();
    // Undo needs both cards; if one is absent it leaves the origin card as it is and still reports
    // success.
    if (source && origin)
        origin->inheritActionsFrom(source);
    return true;
}

BinaryStream& CommandObject_RemoveInheritedGameText::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool CommandObject_RemoveInheritedGameText::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
