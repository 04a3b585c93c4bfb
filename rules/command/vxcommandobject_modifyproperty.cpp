#include "rules/command/vxcommandobject_modifyproperty.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_ModifyProperty::VXCommandObject_ModifyProperty()
{
    mCommandTypeName = "VXCommandObject_ModifyProperty";
}

VXCommandObject_ModifyProperty::VXCommandObject_ModifyProperty(bool useTarget, int32_t key, const ValueData& value,
                                                               EvaluationEnvironment* environment, bool createModifier)
    : CommandObject_ModifyProperty(useTarget, key, value, environment, createModifier)
{
    mCommandTypeName = "VXCommandObject_ModifyProperty";
}

void VXCommandObject_ModifyProperty::setMappedMod(const ValueData& mappedMod)
{
    mMappedMod.copyFrom(mappedMod);
}

BinaryStream& VXCommandObject_ModifyProperty::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject_ModifyProperty::convertComponentToData(stream);
    mMappedMod.convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_ModifyProperty::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject_ModifyProperty::reconstructComponentFromData(stream));
    hv_require_read(mMappedMod.reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
