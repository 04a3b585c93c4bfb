#include "rules/command/vxcommandobject_createqueuedcommand.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

VXCommandObject_CreateQueuedCommand::VXCommandObject_CreateQueuedCommand()
{
    mCommandTypeName = "VXCommandObject_CreateQueuedCommand";
}

VXCommandObject_CreateQueuedCommand::VXCommandObject_CreateQueuedCommand(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_CreateQueuedCommand";
}

void VXCommandObject_CreateQueuedCommand::setParameters(const ValueData& parameters)
{
    mParameters.copyFrom(parameters);
}

BinaryStream& VXCommandObject_CreateQueuedCommand::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    mParameters.convertComponentToData(stream);
    stream.writeInt(mQueuedClassID);
    return endWriting(stream);
}

bool VXCommandObject_CreateQueuedCommand::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(mParameters.reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mQueuedClassID));
    hv_require_read(endReading(stream));
    return true;
}
