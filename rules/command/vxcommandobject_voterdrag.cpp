#include "rules/command/vxcommandobject_voterdrag.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_VoterDrag::VXCommandObject_VoterDrag()
{
    mCommandTypeName = "VXCommandObject_VoterDrag";
}

VXCommandObject_VoterDrag::VXCommandObject_VoterDrag(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_VoterDrag";
}

BinaryStream& VXCommandObject_VoterDrag::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mEntityID);
    stream.writeInt(mFromCategory);
    stream.writeInt(mToCategory);
    return endWriting(stream);
}

bool VXCommandObject_VoterDrag::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mEntityID));
    hv_require_read(stream.readInt(mFromCategory));
    hv_require_read(stream.readInt(mToCategory));
    hv_require_read(endReading(stream));
    return true;
}
