#include "rules/command/vxcommandobject_losegame.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_LoseGame::VXCommandObject_LoseGame()
{
    mCommandTypeName = "VXCommandObject_LoseGame";
}

VXCommandObject_LoseGame::VXCommandObject_LoseGame(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_LoseGame";
    mEmittedPreEvent = 20189;
}

BinaryStream& VXCommandObject_LoseGame::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mLossType);
    return endWriting(stream);
}

bool VXCommandObject_LoseGame::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mLossType));
    hv_require_read(endReading(stream));
    return true;
}
