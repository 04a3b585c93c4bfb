#include "rules/command/vxcommandobject_changesystemtype.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_ChangeSystemType::VXCommandObject_ChangeSystemType()
{
    mCommandTypeName = "VXCommandObject_ChangeSystemType";
}

VXCommandObject_ChangeSystemType::VXCommandObject_ChangeSystemType(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_ChangeSystemType";
}

void VXCommandObject_ChangeSystemType::setArchetype(const ValueData& archetype)
{
    mArchetype.copyFrom(archetype);
}

BinaryStream& VXCommandObject_ChangeSystemType::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mNodeID);
    mArchetype.convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_ChangeSystemType::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mNodeID));
    hv_require_read(mArchetype.reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
