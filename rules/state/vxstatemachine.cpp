/*
 * Gives the engine's state machine the game's own response and emission states, which phase states
 * fetch here to run commands or events, and puts the machine's stream inside a versioned frame.
 */
#include "rules/state/vxstatemachine.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "rules/state/vxhandleresponsestate.h"
#include "rules/state/vxprocesseventemissionstate.h"

VXStateMachine::VXStateMachine() = default;

HandleResponseState* VXStateMachine::createHandleResponseState()
{
    return new VXHandleResponseState(this);
}

ProcessEventEmissionState* VXStateMachine::createProcessEventEmissionState()
{
    return new VXProcessEventEmissionState(this);
}

BinaryStream& VXStateMachine::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    StateMachine::convertComponentToData(stream);
    return endWriting(stream);
}

// Mirrors the writing order: header, engine part, end. The version is read but changes nothing
// here.
bool VXStateMachine::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(StateMachine::reconstructComponentFromData(stream));
    return endReading(stream);
}
