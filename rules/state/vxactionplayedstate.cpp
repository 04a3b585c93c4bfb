#include "rules/state/vxactionplayedstate.h"

#include "common/all/binarystream.h"

VXActionPlayedState::VXActionPlayedState() : VXActionPlayedState("VXActionPlayedState") {}

VXActionPlayedState::VXActionPlayedState(StateMachine* machine) : VXActionPlayedState(machine, "VXActionPlayedState") {}

VXActionPlayedState::VXActionPlayedState(const char* className)
{
    setStateName(className);
}

VXActionPlayedState::VXActionPlayedState(StateMachine* machine, const char* className) : ActionPlayedState(machine)
{
    setStateName(className);
}

BinaryStream& VXActionPlayedState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    ActionPlayedState::convertComponentToData(stream);
    stream.writeInt(mOriginCardID);
    return endWriting(stream);
}

bool VXActionPlayedState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && ActionPlayedState::reconstructComponentFromData(stream)
           && stream.readInt(mOriginCardID) && endReading(stream);
}
