/*
 * Lets the origin card inherit the actions of the target card, and takes inherited actions away
 * again on undo. The target is thus the giver and the origin the receiver. Nothing of the run is
 * kept in the command, so the stored form is the base command's fields inside a frame of its own.
 */
#include "common/command/commandobject_addgametext.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/card.h"
#include "common/game/game.h"

#include <string>

CommandObject_AddGameText::CommandObject_AddGameText(EvaluationEnvironment* environment)
    : CommandObject(environment)
{
    mCommandTypeName = "CommandObject_AddGameText";
    mOriginatingCard = environment->getOriginCard();
}

bool CommandObject_AddGameText::doCommand(CommandResult& result)
{
    Card* source = mEnvironment.getTargetCard();
    // Without a target there is nothing to inherit and the run counts as done, while a missing
    // origin card below makes it fail.
    if (!source)
        return true;
    Card* origin = mEnvironment.getOriginCard();
    if (!origin) {
        getGame()->log("couldn't get originCard!");
        return false;
    }
    // Two buffers, so that one name cannot overwrite the other before the log call reads both.
    std::string sourceName;
    std::string originName;
    getGame()->log("Adding Game Text from %s to %s", source->getName(sourceName).c_str(),
                   origin->getName(originName).c_str());
    origin->inheritActionsFrom(source);
    return true;
}

bool CommandObject_AddGameText::undoCommand()
{
    // The removal names no source card; a missing origin still counts as undone.
    if (Card* origin = mEnvironment.getOriginCard())
        origin->removeInheritedActions();
    return true;
}

BinaryStream& CommandObject_AddGameText::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool CommandObject_AddGameText::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    // Earlier builds stored version 3 with what the run changed itself; the
    // flag is read and dropped, so that their saved games still load.
    bool inheritedHere = false;
    if (version > 2)
        hv_require_read(stream.readFlag(inheritedHere));
    hv_require_read(endReading(stream));
    return true;
}
