/*
 * Attaches the origin card to the target and detaches it again, leaving the work to the card and
 * returning its answer. Both ends come from the environment and are asserted at construction and
 * again before use. The stream adds nothing to the base command's part.
 */
#include "common/command/commandobject_attach.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/card.h"

CommandObject_Attach::CommandObject_Attach(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "CommandObject_Attach";
    mTarget = environment->getTarget();
    mOriginatingCard = environment->getOriginCard();
    // The flag is only ever cleared here: if the environment lets the command expire, the value
    // the base class set stays.
    if (!environment->getWillExpire())
        mWillExpire = false;
    hv_assert(mOriginatingCard);
    hv_assert(mTarget);
}

// A command read from damaged bytes may lack either card.
bool CommandObject_Attach::doCommand(CommandResult& result)
{
    hv_assert(mOriginatingCard);
    hv_assert(mTarget);
    return mOriginatingCard->attachTo(mTarget);
}

bool CommandObject_Attach::undoCommand()
{
    hv_assert(mOriginatingCard);
    hv_assert(mTarget);
    return mOriginatingCard->detachFrom(mTarget);
}

BinaryStream& CommandObject_Attach::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool CommandObject_Attach::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
