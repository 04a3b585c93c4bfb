#include "rules/state/vxdrawcardstate.h"

#include "common/all/binarystream.h"

VXDrawCardState::VXDrawCardState()
{
    setStateName("VXDrawCardState");
}

VXDrawCardState::VXDrawCardState(StateMachine* machine) : DrawCardState(machine)
{
    setStateName("VXDrawCardState");
}

BinaryStream& VXDrawCardState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    DrawCardState::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXDrawCardState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && DrawCardState::reconstructComponentFromData(stream) && endReading(stream);
}
