/*
 * Carries what the phases of a turn share: entering with a possible skip, logging, resuming,
 * leaving and saving. A phase works through steps in mState; to run commands or an event it stores
 * the next step and pushes another state, and restoreState later continues through updateState.
 * Leaving drops the phase's environment and advances the turn.
 */
#include "rules/state/vxturnphasestate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/state/handleresponsestate.h"
#include "common/state/processeventemissionstate.h"
#include "common/state/statemachine.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"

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
    // Comes before the skip test because leaveState pops an environment without asking whether the
    // phase was skipped.
    createEnvironment();
    logStep("enterState");
    if (isSkipped()) {
        getGame()->log("%s", getSkipLine());
        return mMachine->popState();
    }
    // The state stays on the machine with no step started.
    if (isHeldWhileGameOver() && getGame()->isGameOver())
        return true;
    mState = getFirstStep();
    return updateState();
}

bool VXTurnPhaseState::isSkipped() const
{
    // Keyword 0 marks a phase that cannot be skipped; without a galaxy card a phase is not skipped
    // either.
    if (getSkipKeyword() == 0)
        return false;
    VXCard* galaxy = static_cast<VXGame*>(getGame())->getGalaxy();
    return galaxy && galaxy->hasKeyword(getSkipKeyword());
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

void VXTurnPhaseState::logStepName(const char* stepName) const
{
    getGame()->log("%s::updateState %s", getStateName().c_str(), stepName);
}

void VXTurnPhaseState::postPhaseAndTurn() const
{
    auto* game = static_cast<VXGame*>(getGame());
    game->queueIntegerAction(115, {getCurrentTurn()->getCurrentBroadPhaseID(), game->getTurnNumber()});
}

bool VXTurnPhaseState::pushEventEmission(int32_t eventID, int32_t nextStep)
{
    // Stored before the push, so a restore goes on at nextStep instead of pushing the same
    // emission again.
    mState = nextStep;
    ProcessEventEmissionState* emission = mMachine->createProcessEventEmissionState();
    emission->setEventID(eventID);
    return mMachine->pushState(emission);
}

bool VXTurnPhaseState::pushCommands(const CommandObjectList& commands, int32_t nextStep)
{
    // As with events, the next step is set first. An empty list is pushed too, so the phase
    // advances the same way with nothing to run.
    mState = nextStep;
    HandleResponseState* response = mMachine->createHandleResponseState();
    response->setCommands(commands);
    return mMachine->pushState(response);
}

bool VXTurnPhaseState::closeWithPause()
{
    constexpr int32_t kPhaseClosingPause = 250;
    getGame()->queuePause(kPhaseClosingPause);
    return mMachine->popState();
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
    // The phase's own fields follow the step, as in writing, and get the version so that they can
    // tell older streams apart.
    readPhaseFields(stream, version);
    return endReading(stream);
}
