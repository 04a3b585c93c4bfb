/*
 * Gives stacked states their shared behaviour: an environment of their own, questions passed down
 * to the state below, and one common way to end. A question moves down through mPreviousState
 * until it reaches a state that answers it itself. A cancellation moves the same way, but one pop
 * at a time: finishState writes the strategy into the state below and then pops, and that state
 * reacts when it is restored.
 */
#include "common/state/cancellablestatemachinestate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/statemachine.h"

CancellableStateMachineState::CancellableStateMachineState()
{
    setStateName("CancellableStateMachineState");
}

CancellableStateMachineState::CancellableStateMachineState(StateMachine* machine) : StateMachineState(machine)
{
    setStateName("CancellableStateMachineState");
}

// Works on a copy, so that what this state sets, such as players and targets, does not change the
// environment of the state below. Each successful call needs a matching popEnvironment when the
// state is left.
bool CancellableStateMachineState::createEnvironment()
{
    hv_assert(mMachine);
    auto* environment = new EvaluationEnvironment;
    if (EvaluationEnvironment* current = mMachine->getCurrentEnvironment())
        environment->copyFrom(current);
    // Set after the copy, so that the copied values cannot replace it.
    environment->setGame(getGame());
    mEnvironment = environment;
    return mMachine->pushEnvironment(environment);
}

StateMachineState* CancellableStateMachineState::previousStateOrFail() const
{
    hv_assert(mPreviousState);
    return mPreviousState;
}

// If the state below also inherits this version, the question travels on down the stack. The
// outermost state must therefore answer it itself, or the assertion in previousStateOrFail fails.
bool CancellableStateMachineState::isInputFromActivePlayer(int32_t playerID)
{
    return previousStateOrFail()->isInputFromActivePlayer(playerID);
}

void CancellableStateMachineState::refreshPhaseDialog()
{
    previousStateOrFail()->refreshPhaseDialog();
}

void CancellableStateMachineState::showPhaseDialog(int32_t playerID, const std::string& phaseName,
                                                   const std::string& dialogText, const std::string& button1,
                                                   const std::string& button2, const std::string& waitText)
{
    previousStateOrFail()->showPhaseDialog(playerID, phaseName, dialogText, button1, button2, waitText);
}

void CancellableStateMachineState::showPhaseDialogWithThreeButtons(int32_t playerID, const std::string& phaseName,
                                                                   const std::string& dialogText,
                                                                   const std::string& button1,
                                                                   const std::string& button2,
                                                                   const std::string& button3,
                                                                   const std::string& waitText)
{
    previousStateOrFail()->showPhaseDialogWithThreeButtons(playerID, phaseName, dialogText, button1, button2,
                                                           button3, waitText);
}

int32_t CancellableStateMachineState::getCurrentActionCardID()
{
    return previousStateOrFail()->getCurrentActionCardID();
}

int32_t CancellableStateMachineState::getCurrentActionPlayerID()
{
    return previousStateOrFail()->getCurrentActionPlayerID();
}

int32_t CancellableStateMachineState::getCurrentActionID()
{
    return previousStateOrFail()->getCurrentActionID();
}

bool CancellableStateMachineState::shouldDoExpireEvent()
{
    return previousStateOrFail()->shouldDoExpireEvent();
}

// Returning false refuses the button. A derived state that offers buttons has to override both
// this and the variant with a string.
bool CancellableStateMachineState::buttonPressed(int32_t playerID, int32_t buttonID)
{
    return false;
}

bool CancellableStateMachineState::buttonPressedWithString(int32_t playerID, int32_t buttonID,
                                                           const std::string& text)
{
    return false;
}

bool CancellableStateMachineState::finishState()
{
    hv_assert(mMachine);
    // Strategies 0 and 1 stop here. With 2, the state below receives 2, and if it ends through
    // finishState as well, it hands 2 on again; with 1, the state below keeps its own strategy.
    const bool handsDown = mCancelStrategy == 2 || mCancelStrategy == 3 || mCancelStrategy == 4;
    // The strategy must be handed over before the pop, because popping restores the state below,
    // which reads it at that moment. With no state below, it is dropped.
    if (handsDown && mPreviousState)
        mPreviousState->setCancelStrategy(mCancelStrategy);
    mMachine->popState();
    return true;
}

BinaryStream& CancellableStateMachineState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    StateMachineState::convertComponentToData(stream);
    // The strategy is stored so that a state read back in the middle of a cancellation still
    // reacts to it.
    stream.writeInt(mCancelStrategy);
    return endWriting(stream);
}

bool CancellableStateMachineState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The header comes first, then the base part, then the strategy, as they were written. The
    // version is read but does not change what follows.
    if (!readHeader(stream, version) || !StateMachineState::reconstructComponentFromData(stream))
        return false;
    if (!stream.readInt(mCancelStrategy))
        return false;
    return endReading(stream);
}
