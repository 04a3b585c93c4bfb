#include "rules/command/vxcommandobject_takecontrol.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_TakeControl::VXCommandObject_TakeControl()
{
    mCommandTypeName = "VXCommandObject_TakeControl";
}

VXCommandObject_TakeControl::VXCommandObject_TakeControl(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_TakeControl";
}

BinaryStream& VXCommandObject_TakeControl::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mModifierID);
    return endWriting(stream);
}

bool VXCommandObject_TakeControl::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mModifierID));
    hv_require_read(endReading(stream));
    return true;
}
