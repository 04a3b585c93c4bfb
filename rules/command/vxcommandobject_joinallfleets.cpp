#include "rules/command/vxcommandobject_joinallfleets.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_JoinAllFleets::VXCommandObject_JoinAllFleets()
{
    mCommandTypeName = "VXCommandObject_JoinAllFleets";
}

VXCommandObject_JoinAllFleets::VXCommandObject_JoinAllFleets(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_JoinAllFleets";
}

BinaryStream& VXCommandObject_JoinAllFleets::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_JoinAllFleets::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
