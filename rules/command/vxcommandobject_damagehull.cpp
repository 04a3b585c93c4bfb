#include "rules/command/vxcommandobject_damagehull.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_DamageHull::VXCommandObject_DamageHull()
{
    mCommandTypeName = "VXCommandObject_DamageHull";
}

VXCommandObject_DamageHull::VXCommandObject_DamageHull(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_DamageHull";
    mEmittedPreEvent = 20134;
    mEmittedEvent = 20135;
}

BinaryStream& VXCommandObject_DamageHull::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mDamageCardID);
    return endWriting(stream);
}

bool VXCommandObject_DamageHull::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mDamageCardID));
    hv_require_read(endReading(stream));
    return true;
}
