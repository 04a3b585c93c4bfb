#include "rules/command/vxcommandobject_giveedge.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_GiveEdge::VXCommandObject_GiveEdge()
{
    mCommandTypeName = "VXCommandObject_GiveEdge";
}

VXCommandObject_GiveEdge::VXCommandObject_GiveEdge(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_GiveEdge";
}

BinaryStream& VXCommandObject_GiveEdge::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_GiveEdge::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
