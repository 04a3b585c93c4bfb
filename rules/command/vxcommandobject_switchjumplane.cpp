#include "rules/command/vxcommandobject_switchjumplane.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_SwitchJumpLane::VXCommandObject_SwitchJumpLane()
{
    mCommandTypeName = "VXCommandObject_SwitchJumpLane";
}

VXCommandObject_SwitchJumpLane::VXCommandObject_SwitchJumpLane(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_SwitchJumpLane";
}

BinaryStream& VXCommandObject_SwitchJumpLane::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mNodeA);
    stream.writeInt(mNodeB);
    return endWriting(stream);
}

bool VXCommandObject_SwitchJumpLane::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mNodeA));
    hv_require_read(stream.readInt(mNodeB));
    hv_require_read(endReading(stream));
    return true;
}
