/*
 * Builds an effectless command around the environment's target and origin card, and streams
 * nothing beyond the base class's data.
 */
#include "common/command/commandobject_dummyevent.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/card.h"

CommandObject_DummyEvent::CommandObject_DummyEvent()
{
    mCommandTypeName = "CommandObject_DummyEvent";
    // A command made without an environment starts with both events at zero; the building
    // constructor leaves them as the base class set them.
    mEmittedEvent = 0;
    mEmittedPreEvent = 0;
}

CommandObject_DummyEvent::CommandObject_DummyEvent(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "CommandObject_DummyEvent";
    mTarget = environment->getTargetCard();
    mOriginatingCard = environment->getOriginCard();
}

BinaryStream& CommandObject_DummyEvent::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool CommandObject_DummyEvent::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
