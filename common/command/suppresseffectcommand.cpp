/*
 * Holds a suppress-effect id and the element it applies to, and stores the id after the base
 * command's data. The id is resolved at construction, so adding or removing it later works with a
 * settled value.
 */
#include "common/command/suppresseffectcommand.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/command/commandtarget.h"

SuppressEffectCommand::SuppressEffectCommand(const std::string& typeName, bool useTarget, const ValueData& effect,
                                             EvaluationEnvironment* environment)
    : CommandObject(environment)
{
    mCommandTypeName = typeName;
    mTarget = commandTarget(useTarget, environment);
    mSuppressEffect.copyFrom(effect);
    // Resolving the copy leaves the caller's rule value unchanged for its next use.
    mSuppressEffect.resolveExpression(environment);
    mOriginatingCard = environment->getOriginCard();
}

BinaryStream& SuppressEffectCommand::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    mSuppressEffect.convertComponentToData(stream);
    return endWriting(stream);
}

bool SuppressEffectCommand::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(mSuppressEffect.reconstructComponentFromData(stream));
    // Lets a derived class consume extra fields of some versions before endReading; the writer
    // here puts nothing in this place.
    hv_require_read(readFieldsAfterEffect(stream, version));
    hv_require_read(endReading(stream));
    return true;
}
