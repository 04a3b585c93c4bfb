#include "rules/command/vxcommandobject_createtravelgroupcard.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_CreateTravelGroupCard::VXCommandObject_CreateTravelGroupCard()
{
    mCommandTypeName = "VXCommandObject_CreateTravelGroupCard";
}

VXCommandObject_CreateTravelGroupCard::VXCommandObject_CreateTravelGroupCard(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_CreateTravelGroupCard";
}

void VXCommandObject_CreateTravelGroupCard::setResultName(const std::string& resultName)
{
    mResultName = resultName;
}

BinaryStream& VXCommandObject_CreateTravelGroupCard::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mOriginID);
    stream.writeInt(mDestinationID);
    stream.writeInt(mDistance);
    stream.writeInt(mJumpFactor);
    stream.writeString(mResultName);
    return endWriting(stream);
}

bool VXCommandObject_CreateTravelGroupCard::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mOriginID));
    hv_require_read(stream.readInt(mDestinationID));
    hv_require_read(stream.readInt(mDistance));
    hv_require_read(stream.readInt(mJumpFactor));
    hv_require_read(stream.readString(mResultName));
    hv_require_read(endReading(stream));
    return true;
}
