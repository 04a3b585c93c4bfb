#include "rules/command/vxcommandobject_movetravelgroup.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_MoveTravelGroup::VXCommandObject_MoveTravelGroup()
{
    mCommandTypeName = "VXCommandObject_MoveTravelGroup";
}

VXCommandObject_MoveTravelGroup::VXCommandObject_MoveTravelGroup(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_MoveTravelGroup";
}

BinaryStream& VXCommandObject_MoveTravelGroup::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mTravelGroupID);
    return endWriting(stream);
}

bool VXCommandObject_MoveTravelGroup::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mTravelGroupID));
    hv_require_read(endReading(stream));
    return true;
}
