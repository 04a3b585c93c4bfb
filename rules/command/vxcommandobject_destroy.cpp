#include "rules/command/vxcommandobject_destroy.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "rules/command/targetkeyword.h"

namespace {

constexpr int32_t kRemoveRatherThanDestroyKeyword = 20150;
// Announced before a card is destroyed, or before it is removed instead, and
// after it is gone.
constexpr int32_t kDestroyEvent = 20142;
constexpr int32_t kRemoveEvent = 20188;
constexpr int32_t kDestroyedEvent = 20123;

} // namespace

VXCommandObject_Destroy::VXCommandObject_Destroy()
{
    mCommandTypeName = "VXCommandObject_Destroy";
    mEmittedPreEvent = kDestroyEvent;
    mEmittedEvent = kDestroyedEvent;
}

VXCommandObject_Destroy::VXCommandObject_Destroy(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_Destroy";
    mEmittedPreEvent = targetHasKeyword(environment, kRemoveRatherThanDestroyKeyword) ? kRemoveEvent : kDestroyEvent;
    mEmittedEvent = kDestroyedEvent;
}

BinaryStream& VXCommandObject_Destroy::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_Destroy::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
