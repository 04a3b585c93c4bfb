/*
 * Carries a resolved value and a property key through saving and loading; the blocking itself
 * comes from the precondition check, which fails regardless of either. Both constructors turn
 * expiry off.
 */
#include "common/command/commandobject_prevent.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

CommandObject_Prevent::CommandObject_Prevent()
{
    mCommandTypeName = "CommandObject_Prevent";
    mWillExpire = false;
}

CommandObject_Prevent::CommandObject_Prevent(int32_t propertyKey, const ValueData& value,
                                             EvaluationEnvironment* environment)
    : CommandObject(environment)
{
    mCommandTypeName = "CommandObject_Prevent";
    mOriginatingCard = environment->getOriginCard();
    mWillExpire = false;
    mValue.copyFrom(value);
    // Resolved on the member's copy, after the copy is made, so the rule's own value is left as it
    // was.
    mValue.resolveExpression(environment);
    mPropertyKey = propertyKey;
}

BinaryStream& CommandObject_Prevent::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    mValue.convertComponentToData(stream);
    // The key follows the value; reading must keep this order.
    stream.writeInt(mPropertyKey);
    return endWriting(stream);
}

bool CommandObject_Prevent::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(mValue.reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mPropertyKey));
    hv_require_read(endReading(stream));
    return true;
}
