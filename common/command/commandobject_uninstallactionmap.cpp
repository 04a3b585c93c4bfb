/*
 * Takes an action off the origin card by handing the card, the action and the action's own event
 * and phase to removeActionMap. The building constructor takes the card from the environment,
 * while a stored command gets card and action back by id. Undo reports false and changes nothing.
 */
#include "common/command/commandobject_uninstallactionmap.h"

#include "common/command/actionmapremoval.h"
#include "common/command/storedreferences.h"

CommandObject_UnInstallActionMap::CommandObject_UnInstallActionMap(Action* action, EvaluationEnvironment* environment)
    : CommandObject(environment)
{
    mCommandTypeName = "CommandObject_UnInstallActionMap";
    mOriginCard = environment->getOriginCard();
    mOriginatingCard = mOriginCard;
    mAction = action;
}

bool CommandObject_UnInstallActionMap::doCommand(CommandResult& result)
{
    // The action is null when a stored command had action id 0 or card id 0, so this test must
    // come before getEvent and getPhase are called on it.
    if (!mAction) {
        getGame()->log("Couldn't get action!");
        return false;
    }
    return removeActionMap(getGame(), mOriginCard, mAction, mAction->getEvent(), mAction->getPhase());
}

// What was taken off stays off.
bool CommandObject_UnInstallActionMap::undoCommand()
{
    return false;
}

BinaryStream& CommandObject_UnInstallActionMap::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    // The action id goes first because readActionOnCard reads it first. For action 12 on card 40
    // the stream holds 12, 40; the read finds card 40, then asks it for action 12.
    stream.writeInt(storedActionID(mAction));
    stream.writeInt(storedElementID(mOriginCard));
    return endWriting(stream);
}

bool CommandObject_UnInstallActionMap::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(readActionOnCard(stream, getGame(), mAction, mOriginCard));
    hv_require_read(endReading(stream));
    return true;
}
