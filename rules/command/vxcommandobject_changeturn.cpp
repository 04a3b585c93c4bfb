#include "rules/command/vxcommandobject_changeturn.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_ChangeTurn::VXCommandObject_ChangeTurn()
{
    mCommandTypeName = "VXCommandObject_ChangeTurn";
}

VXCommandObject_ChangeTurn::VXCommandObject_ChangeTurn(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_ChangeTurn";
}

BinaryStream& VXCommandObject_ChangeTurn::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mTurnNumber);
    return endWriting(stream);
}

bool VXCommandObject_ChangeTurn::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mTurnNumber));
    hv_require_read(endReading(stream));
    return true;
}
