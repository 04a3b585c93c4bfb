#include "rules/command/vxcommandobject_displaystring.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_DisplayString::VXCommandObject_DisplayString()
{
    mCommandTypeName = "VXCommandObject_DisplayString";
}

VXCommandObject_DisplayString::VXCommandObject_DisplayString(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_DisplayString";
}

void VXCommandObject_DisplayString::setText(const std::string& text)
{
    mText = text;
}

BinaryStream& VXCommandObject_DisplayString::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeString(mText);
    return endWriting(stream);
}

bool VXCommandObject_DisplayString::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readString(mText));
    hv_require_read(endReading(stream));
    return true;
}
