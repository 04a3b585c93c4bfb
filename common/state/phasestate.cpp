/*
 * Takes a phase through its start event, its work, its end event and the final pop, with mStep
 * holding what comes next. An emission pushes a state on top of this one; when that ends,
 * restoreState calls updateState, which goes on from mStep. The base runPhase leaves mStep alone,
 * so the phase stays there until something sets a later step and calls updateState again.
 */
#include "common/state/phasestate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/game.h"
#include "common/state/processeventemissionstate.h"
#include "common/state/statemachine.h"

PhaseState::PhaseState()
{
    setStateName("PhaseState");
}

PhaseState::PhaseState(StateMachine* machine) : StateMachineState(machine)
{
    setStateName("PhaseState");
}

bool PhaseState::enterState()
{
    createEnvironment();
    getGame()->log("%s::enterState", mStateName.c_str());
    mStep = kEmitStartEventStep;
    return updateState();
}

bool PhaseState::updateState()
{
    Game* game = getGame();
    game->log("%s::updateState: %d", mStateName.c_str(), mStep);
    switch (mStep) {
    case kInvalidStep:
        game->log("ERROR: Invalid state");
        return false;
    case kEmitStartEventStep:
        return emitEvent(kRunPhaseStep, mStartEventID);
    case kRunPhaseStep:
        return runPhase();
    case kEmitEndEventStep:
        return emitEvent(kEndPhaseStep, mEndEventID);
    case kEndPhaseStep:
        return mMachine->popState();
    default:
        return true;
    }
}

bool PhaseState::emitEvent(int32_t nextStep, int32_t eventID)
{
    // The step is set before the push because updateState runs again once the event's state has
    // ended; with the old step it would emit the same event once more.
    mStep = nextStep;
    return mMachine->pushState(mMachine->createEventEmissionFor(eventID));
}

bool PhaseState::restoreState()
{
    getGame()->log("%s::restoreState", mStateName.c_str());
    return updateState();
}

bool PhaseState::leaveState()
{
    getGame()->log("%s::leaveState", mStateName.c_str());
    mMachine->popEnvironment();
    return mMachine->advancePhase();
}

BinaryStream& PhaseState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    StateMachineState::convertComponentToData(stream);
    // While an event is being answered, the stored step is already the one after it.
    stream.writeInt(mStep);
    return endWriting(stream);
}

bool PhaseState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(StateMachineState::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mStep));
    return endReading(stream);
}
