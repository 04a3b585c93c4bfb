/*
 * Installs an action, handed in as a pointer, on one card and in the game under the event and
 * phase given to the constructor, not those of the action. The constructor settles which card that
 * is, and both doCommand and undoCommand work on this choice. Undoing is left to removeActionMap,
 * which gets the same card, action, event and phase. Archives hold the action and the card as ids.
 */
#include "common/command/commandobject_installactionmap.h"

#include "common/command/actionmapremoval.h"
#include "common/command/storedreferences.h"

CommandObject_InstallActionMap::CommandObject_InstallActionMap(bool onTarget, int32_t eventID, int32_t phaseID,
                                                               Action* action, const ValueData& value,
                                                               EvaluationEnvironment* environment)
    : CommandObject(environment), mEvent(eventID), mPhase(phaseID)
{
    mCommandTypeName = "CommandObject_InstallActionMap";
    mValue.copyFrom(value);
    mAction = action;
    Card* targetCard = onTarget ? environment->getTargetCard() : nullptr;
    // When onTarget is set but the environment has no target card, the origin card is used just as
    // if onTarget were false.
    mOriginCard = targetCard ? targetCard : environment->getOriginCard();
    // The base class's originating card follows the choice, so it can be the target card and not
    // the environment's origin card.
    mOriginatingCard = mOriginCard;
}

// The duration is the action's own; a command without an action logs this and reports 0.
int32_t CommandObject_InstallActionMap::getDuration()
{
    if (!mAction) {
        getGame()->log("CommandObject_InstallActionMap: couldn't get duration: ");
        return 0;
    }
    getGame()->log("CommandObject_InstallActionMap: returning duration: %d", mAction->getDuration());
    return mAction->getDuration();
}

bool CommandObject_InstallActionMap::doCommand(CommandResult& result)
{
    hv_assert(mOriginCard);
    hv_assert(mAction);
    Game* game = getGame();
    game->addIgnoreActive(mOriginCard);
    // The card keeps actions of this type when its installed actions are
    // cleared; the undo leaves the type as it is.
    mAction->setActionType(5);
    // The card is passed both as the holder and, through its element id, as the origin, so the
    // action counts as the card's own and not as borrowed.
    mOriginCard->installAction(mEvent, mPhase, mOriginCard, mAction, mOriginCard->getElementID());
    mOriginCard->markActionUsed(mAction);
    game->setInstalledActionCard(mAction, mOriginCard);
    return game->installAction(mEvent, mPhase, mOriginCard, mAction, mOriginCard->getElementID());
}

bool CommandObject_InstallActionMap::undoCommand()
{
    if (!mAction) {
        getGame()->log("CommandObject_UninstanllActionMap::undo command: mAction is NULL!");
        return false;
    }
    return removeActionMap(getGame(), mOriginCard, mAction, mEvent, mPhase);
}

BinaryStream& CommandObject_InstallActionMap::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    mValue.convertComponentToData(stream);
    stream.writeInt(mEvent);
    stream.writeInt(mPhase);
    stream.writeInt(storedActionID(mAction));
    stream.writeInt(storedElementID(mOriginCard));
    return endWriting(stream);
}

bool CommandObject_InstallActionMap::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(mValue.reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mEvent));
    hv_require_read(stream.readInt(mPhase));
    // One call reads both ids, the action's first and then the card's, which is the order they are
    // written in.
    hv_require_read(readActionOnCard(stream, getGame(), mAction, mOriginCard));
    hv_require_read(endReading(stream));
    return true;
}
