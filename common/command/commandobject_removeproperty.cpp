/*
 * Deletes property keys from a card, chosen by a value that is resolved when the command is built.
 * The kind of that value decides at run time whether one key or several are removed. The value
 * follows the base command's data in the stream.
 */
#include "common/command/commandobject_removeproperty.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/command/commandtarget.h"
#include "common/game/card.h"
#include "common/game/game.h"

CommandObject_RemoveProperty::CommandObject_RemoveProperty(bool useTarget, const ValueData* value,
                                                           EvaluationEnvironment* environment)
    : CommandObject(environment)
{
    mCommandTypeName = "CommandObject_RemoveProperty";
    mTarget = commandTarget(useTarget, environment);
    mOriginatingCard = environment->getOriginCard();
    // A null value is allowed and leaves mValue as its default constructor made it.
    if (value) {
        mValue.copyFrom(*value);
        mValue.resolveExpression(&mEnvironment);
    }
}

bool CommandObject_RemoveProperty::doCommand(CommandResult& result)
{
    Card* card = dynamic_cast<Card*>(mTarget);
    if (!card) {
        getGame()->log("CARD IS NULL IIN COMMANDOBJECT_REMOVEPROPERTY!!");
        return false;
    }
    // The integer 12 removes key 12, and the list 5, 9 removes key 5 and then key 9. A value of
    // another kind removes nothing, and the command still reports success.
    if (mValue.isIntegerValue()) {
        card->removeProperty(mValue.getValueAsInteger());
    } else if (mValue.isIntegerListValue()) {
        for (const int32_t key : mValue.getValueAsIntegerList())
            card->removeProperty(key);
    }
    return true;
}

BinaryStream& CommandObject_RemoveProperty::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    mValue.convertComponentToData(stream);
    return endWriting(stream);
}

bool CommandObject_RemoveProperty::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(mValue.reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
