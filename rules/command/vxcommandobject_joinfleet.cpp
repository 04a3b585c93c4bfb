#include "rules/command/vxcommandobject_joinfleet.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_JoinFleet::VXCommandObject_JoinFleet()
{
    mCommandTypeName = "VXCommandObject_JoinFleet";
}

VXCommandObject_JoinFleet::VXCommandObject_JoinFleet(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_JoinFleet";
}

BinaryStream& VXCommandObject_JoinFleet::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_JoinFleet::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
