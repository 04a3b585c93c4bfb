#include "rules/command/vxcommandobject_enddamage.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_EndDamage::VXCommandObject_EndDamage()
{
    mCommandTypeName = "VXCommandObject_EndDamage";
}

VXCommandObject_EndDamage::VXCommandObject_EndDamage(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_EndDamage";
}

BinaryStream& VXCommandObject_EndDamage::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mDamageCardID);
    stream.writeFlag(mNoPauses);
    return endWriting(stream);
}

bool VXCommandObject_EndDamage::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mDamageCardID));
    if (version > 3)
        hv_require_read(stream.readFlag(mNoPauses));
    hv_require_read(endReading(stream));
    return true;
}
