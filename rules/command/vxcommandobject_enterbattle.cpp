#include "rules/command/vxcommandobject_enterbattle.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_EnterBattle::VXCommandObject_EnterBattle()
{
    mCommandTypeName = "VXCommandObject_EnterBattle";
}

VXCommandObject_EnterBattle::VXCommandObject_EnterBattle(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_EnterBattle";
}

BinaryStream& VXCommandObject_EnterBattle::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_EnterBattle::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
