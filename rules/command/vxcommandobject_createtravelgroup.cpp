#include "rules/command/vxcommandobject_createtravelgroup.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_CreateTravelGroup::VXCommandObject_CreateTravelGroup()
{
    mCommandTypeName = "VXCommandObject_CreateTravelGroup";
}

VXCommandObject_CreateTravelGroup::VXCommandObject_CreateTravelGroup(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_CreateTravelGroup";
}

BinaryStream& VXCommandObject_CreateTravelGroup::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_CreateTravelGroup::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
