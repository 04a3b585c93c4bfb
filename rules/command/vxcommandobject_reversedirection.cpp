#include "rules/command/vxcommandobject_reversedirection.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_ReverseDirection::VXCommandObject_ReverseDirection()
{
    mCommandTypeName = "VXCommandObject_ReverseDirection";
}

VXCommandObject_ReverseDirection::VXCommandObject_ReverseDirection(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_ReverseDirection";
}

BinaryStream& VXCommandObject_ReverseDirection::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_ReverseDirection::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
