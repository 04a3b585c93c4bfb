#include "rules/command/vxcommandobject_damageshield.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_DamageShield::VXCommandObject_DamageShield()
{
    mCommandTypeName = "VXCommandObject_DamageShield";
}

VXCommandObject_DamageShield::VXCommandObject_DamageShield(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_DamageShield";
    mEmittedPreEvent = 20132;
    mEmittedEvent = 20133;
}

BinaryStream& VXCommandObject_DamageShield::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mDamageCardID);
    return endWriting(stream);
}

bool VXCommandObject_DamageShield::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mDamageCardID));
    hv_require_read(endReading(stream));
    return true;
}
