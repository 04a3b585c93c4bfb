#include "rules/command/vxcommandobject_begindamage.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_BeginDamage::VXCommandObject_BeginDamage()
{
    mCommandTypeName = "VXCommandObject_BeginDamage";
}

VXCommandObject_BeginDamage::VXCommandObject_BeginDamage(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_BeginDamage";
    mEmittedPreEvent = 20131;
}

BinaryStream& VXCommandObject_BeginDamage::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mDamageCardID);
    stream.writeFlag(mNoPauses);
    return endWriting(stream);
}

bool VXCommandObject_BeginDamage::reconstructComponentFromData(BinaryStream& stream)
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
