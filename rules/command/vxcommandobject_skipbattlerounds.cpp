#include "rules/command/vxcommandobject_skipbattlerounds.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_SkipBattleRounds::VXCommandObject_SkipBattleRounds()
{
    mCommandTypeName = "VXCommandObject_SkipBattleRounds";
}

VXCommandObject_SkipBattleRounds::VXCommandObject_SkipBattleRounds(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_SkipBattleRounds";
}

void VXCommandObject_SkipBattleRounds::setRoundData(const ValueData& roundData)
{
    mRoundData.copyFrom(roundData);
}

BinaryStream& VXCommandObject_SkipBattleRounds::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    mRoundData.convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_SkipBattleRounds::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(mRoundData.reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
