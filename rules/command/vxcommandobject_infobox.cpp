#include "rules/command/vxcommandobject_infobox.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_InfoBox::VXCommandObject_InfoBox()
{
    mCommandTypeName = "VXCommandObject_InfoBox";
}

VXCommandObject_InfoBox::VXCommandObject_InfoBox(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_InfoBox";
}

void VXCommandObject_InfoBox::setValue(const ValueData& value)
{
    mValue.copyFrom(value);
}

BinaryStream& VXCommandObject_InfoBox::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    mValue.convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_InfoBox::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(mValue.reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
