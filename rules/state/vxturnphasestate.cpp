#include "rules/state/vxturnphasestate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/game.h"
#include "common/state/statemachine.h"

VXTurnPhaseState::VXTurnPhaseState(const char* className)
{
    setStateName(className);
}

VXTurnPhaseState::VXTurnPhaseState(StateMachine* machine, const char* className) : StateMachineState(machine)
{
    setStateName(className);
}

bool VXTurnPhaseState::enterState()
{
    createEnvironment();
    logStep("enterState");
    mState = getFirstStep();
    return updateState();
}

bool VXTurnPhaseState::updateState()
{
    logStep("updateState");
    return true;
}

bool VXTurnPhaseState::restoreState()
{
    logStep("restoreState");
    return updateState();
}

bool VXTurnPhaseState::leaveState()
{
    logStep("leaveState");
    mMachine->popEnvironment();
    return mMachine->advancePhase();
}

void VXTurnPhaseState::logStep(const char* operation) const
{
    getGame()->log("%s::%s", getStateName().c_str(), operation);
}

BinaryStream& VXTurnPhaseState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    StateMachineState::convertComponentToData(stream);
    stream.writeInt(mState);
    writePhaseFields(stream);
    return endWriting(stream);
}

bool VXTurnPhaseState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(StateMachineState::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mState));
    readPhaseFields(stream, version);
    return endReading(stream);
}
