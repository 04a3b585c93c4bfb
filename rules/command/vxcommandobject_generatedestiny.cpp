#include "rules/command/vxcommandobject_generatedestiny.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_GenerateDestiny::VXCommandObject_GenerateDestiny()
{
    mCommandTypeName = "VXCommandObject_GenerateDestiny";
}

VXCommandObject_GenerateDestiny::VXCommandObject_GenerateDestiny(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_GenerateDestiny";
}

BinaryStream& VXCommandObject_GenerateDestiny::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mAmount);
    return endWriting(stream);
}

bool VXCommandObject_GenerateDestiny::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mAmount));
    hv_require_read(endReading(stream));
    return true;
}
