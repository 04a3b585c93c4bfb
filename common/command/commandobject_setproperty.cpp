/*
 * Writes a value under one key of a play element and can tell the display about it. The
 * constructor takes target and origin card from the environment, and setValue copies and resolves
 * the value, which doCommand then stores as it stands. Derived commands can use setAndShow to set
 * the value and queue a display action in one step. Key and value follow the base command's data
 * in the stream.
 */
#include "common/command/commandobject_setproperty.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/displayaction.h"
#include "common/game/card.h"
#include "common/game/game.h"

CommandObject_SetProperty::CommandObject_SetProperty()
{
    mCommandTypeName = "CommandObject_SetProperty";
}

CommandObject_SetProperty::CommandObject_SetProperty(int32_t key, const ValueData* value,
                                                     EvaluationEnvironment* environment)
    : CommandObject(environment)
{
    mCommandTypeName = "CommandObject_SetProperty";
    mTarget = environment->getTarget();
    mOriginatingCard = environment->getOriginCard();
    mPropertyKey = key;
    environment->trace("CommandObjectSetProperty %p %p (%d)", static_cast<void*>(mTarget),
                       static_cast<void*>(mOriginatingCard), key);
    // The element ids can be read only when both pointers are set; the trace above prints the bare
    // pointers even if one is null.
    if (mTarget && mOriginatingCard)
        environment->trace("CommandObjectSetProperty target: %d origincard: %d key: %d", mTarget->getElementID(),
                           mOriginatingCard->getElementID(), key);
    if (value)
        setValue(value);
}

void CommandObject_SetProperty::setValue(const ValueData* value)
{
    mValue.copyFrom(*value);
    // The copy has to be in place first, since it is mValue itself that gets resolved; doCommand
    // does no resolving of its own.
    mValue.resolveExpression(&mEnvironment);
    mEnvironment.traceValue("CommandObjectSetProperty value: ", mValue);
}

bool CommandObject_SetProperty::doCommand(CommandResult& result)
{
    if (!mTarget) {
        mEnvironment.trace("Couldn't get target pe.");
        return false;
    }
    mEnvironment.trace("CommandObject_SetProperty::doCommand (%d, %d, %s)", mTarget->getElementID(), mPropertyKey,
                       mValue.toString().c_str());
    mTarget->setProperty(mPropertyKey, mValue);
    return true;
}

bool CommandObject_SetProperty::setAndShow(CommandResult& result, int32_t displayActionType)
{
    // The qualified name bypasses virtual dispatch. A derived doCommand that calls setAndShow
    // would otherwise be called again from here without end.
    const bool set = CommandObject_SetProperty::doCommand(result);
    if (set && mTarget) {
        auto* displayAction = new DisplayAction(displayActionType);
        displayAction->addArg(getGame()->getGameID());
        displayAction->addArg(mTarget->getElementID());
        getGame()->queueDisplayAction(displayAction);
    }
    return set;
}

bool CommandObject_SetProperty::undoCommand()
{
    // Undo accepts cards only: a missing target or another kind of element gives false, although
    // doCommand sets the property on whatever element is the target.
    const Card* card = dynamic_cast<Card*>(mTarget);
    if (!card)
        return false;
    mEnvironment.trace("CommandObject_SetProperty::undoCommand (%d, %d, %s)", card->getElementID(), mPropertyKey,
                       mValue.toString().c_str());
    return true;
}

BinaryStream& CommandObject_SetProperty::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mPropertyKey);
    mValue.convertComponentToData(stream);
    return endWriting(stream);
}

bool CommandObject_SetProperty::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mPropertyKey));
    hv_require_read(mValue.reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
