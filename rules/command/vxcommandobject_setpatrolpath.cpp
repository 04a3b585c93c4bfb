#include "rules/command/vxcommandobject_setpatrolpath.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_SetPatrolPath::VXCommandObject_SetPatrolPath()
{
    mCommandTypeName = "VXCommandObject_SetPatrolPath";
}

VXCommandObject_SetPatrolPath::VXCommandObject_SetPatrolPath(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_SetPatrolPath";
}

void VXCommandObject_SetPatrolPath::setPatrolPath(const ValueData& patrolPath)
{
    mPatrolPath.copyFrom(patrolPath);
}

BinaryStream& VXCommandObject_SetPatrolPath::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    mPatrolPath.convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_SetPatrolPath::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(mPatrolPath.reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
