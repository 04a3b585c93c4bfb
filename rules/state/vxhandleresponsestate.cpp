/*
 * Swaps in the game's own states when a command asks for an engine state by class id, and
 * otherwise behaves as the base response state. Its saved data is the base state's, set between
 * this class's header and ending.
 */
#include "rules/state/vxhandleresponsestate.h"

#include "common/all/binarystream.h"
#include "common/game/game.h"
#include "rules/state/vxactionplayedstate.h"
#include "rules/state/vxdrawcardstate.h"

VXHandleResponseState::VXHandleResponseState()
{
    setStateName("VXHandleResponseState");
}

VXHandleResponseState::VXHandleResponseState(StateMachine* machine) : HandleResponseState(machine)
{
    setStateName("VXHandleResponseState");
}

// The ids compared are those a command asks for: the engine's id for a draw, but
// VXActionPlayedState's own for a card action. Any other id goes to the base class, so a new
// replacement state needs its own case before that call.
StateMachineState* VXHandleResponseState::getPushClass(int32_t classID)
{
    getGame()->log("VXHandleResponseState::getPushClass %d", classID);
    if (classID == DrawCardState::kClassID)
        return new VXDrawCardState(mMachine);
    if (classID == VXActionPlayedState::kClassID)
        return new VXActionPlayedState(mMachine);
    return HandleResponseState::getPushClass(classID);
}

BinaryStream& VXHandleResponseState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    HandleResponseState::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXHandleResponseState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && HandleResponseState::reconstructComponentFromData(stream)
           && endReading(stream);
}
