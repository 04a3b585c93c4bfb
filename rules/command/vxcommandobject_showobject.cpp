#include "rules/command/vxcommandobject_showobject.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_ShowObject::VXCommandObject_ShowObject()
{
    mCommandTypeName = "VXCommandObject_ShowObject";
}

VXCommandObject_ShowObject::VXCommandObject_ShowObject(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_ShowObject";
}

BinaryStream& VXCommandObject_ShowObject::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_ShowObject::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
