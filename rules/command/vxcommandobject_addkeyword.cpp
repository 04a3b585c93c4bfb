#include "rules/command/vxcommandobject_addkeyword.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_AddKeyword::VXCommandObject_AddKeyword()
{
    mCommandTypeName = "VXCommandObject_AddKeyword";
}

VXCommandObject_AddKeyword::VXCommandObject_AddKeyword(bool useTarget, const ValueData& keyword,
                                                       EvaluationEnvironment* environment)
    : CommandObject_AddKeyword(useTarget, keyword, environment)
{
    mCommandTypeName = "VXCommandObject_AddKeyword";
}

BinaryStream& VXCommandObject_AddKeyword::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject_AddKeyword::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_AddKeyword::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject_AddKeyword::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
