#include "rules/command/vxcommandobject_changesystemtypedisplay.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_ChangeSystemTypeDisplay::VXCommandObject_ChangeSystemTypeDisplay()
{
    mCommandTypeName = "VXCommandObject_ChangeSystemTypeDisplay";
}

VXCommandObject_ChangeSystemTypeDisplay::VXCommandObject_ChangeSystemTypeDisplay(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_ChangeSystemTypeDisplay";
}

BinaryStream& VXCommandObject_ChangeSystemTypeDisplay::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mNodeID);
    stream.writeInt(mNewCardID);
    return endWriting(stream);
}

bool VXCommandObject_ChangeSystemTypeDisplay::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mNodeID));
    hv_require_read(stream.readInt(mNewCardID));
    hv_require_read(endReading(stream));
    return true;
}
