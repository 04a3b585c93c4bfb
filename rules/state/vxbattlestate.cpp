#include "rules/state/vxbattlestate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/game.h"
#include "common/state/statemachine.h"

VXBattleState::VXBattleState()
{
    setStateName("VXBattleState");
}

VXBattleState::VXBattleState(StateMachine* machine) : CancellableStateMachineState(machine)
{
    setStateName("VXBattleState");
}

bool VXBattleState::enterState()
{
    createEnvironment();
    getGame()->log("VXBattleState::enterState");
    mState = 1;
    return updateState();
}

bool VXBattleState::updateState()
{
    getGame()->log("VXBattleState::updateState");
    return true;
}

bool VXBattleState::restoreState()
{
    getGame()->log("VXBattleState::restoreState");
    return updateState();
}

bool VXBattleState::leaveState()
{
    getGame()->log("VXBattleState::leaveState");
    mMachine->popEnvironment();
    return true;
}

BinaryStream& VXBattleState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CancellableStateMachineState::convertComponentToData(stream);
    stream.writeInt(mState);
    return endWriting(stream);
}

bool VXBattleState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CancellableStateMachineState::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mState));
    hv_require_read(endReading(stream));
    return true;
}
