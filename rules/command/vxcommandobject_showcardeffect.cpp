#include "rules/command/vxcommandobject_showcardeffect.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_ShowCardEffect::VXCommandObject_ShowCardEffect()
{
    mCommandTypeName = "VXCommandObject_ShowCardEffect";
}

VXCommandObject_ShowCardEffect::VXCommandObject_ShowCardEffect(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_ShowCardEffect";
}

BinaryStream& VXCommandObject_ShowCardEffect::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeFlag(mQuickShow);
    stream.writeInt(mShownCardID);
    stream.writeInt(mDeploymentStatus);
    stream.writeFlag(mLocalPlayer);
    return endWriting(stream);
}

bool VXCommandObject_ShowCardEffect::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readFlag(mQuickShow));
    hv_require_read(stream.readInt(mShownCardID));
    hv_require_read(stream.readInt(mDeploymentStatus));
    hv_require_read(stream.readFlag(mLocalPlayer));
    hv_require_read(endReading(stream));
    return true;
}
