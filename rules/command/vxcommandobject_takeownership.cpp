#include "rules/command/vxcommandobject_takeownership.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_TakeOwnership::VXCommandObject_TakeOwnership()
{
    mCommandTypeName = "VXCommandObject_TakeOwnership";
}

VXCommandObject_TakeOwnership::VXCommandObject_TakeOwnership(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_TakeOwnership";
}

BinaryStream& VXCommandObject_TakeOwnership::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_TakeOwnership::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
