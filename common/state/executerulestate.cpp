/*
 * Evaluates one rule set and turns the effect commands it gathers into a response state pushed on
 * the machine. Control runs from enterState to updateState, which either pushes that response or,
 * when the rule set is not found, pops this state; after the response has finished, restoreState
 * pops. leaveState takes down the environment that enterState set up, so the two have to stay
 * paired. The remaining overrides pick between the cancellable base's answer and the plain
 * state's, depending on whether mPreviousState is set.
 */
#include "common/state/executerulestate.h"

#include "common/all/binarystream.h"
#include "common/command/commandobjectlist.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/property/rulesetdb.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/evaluationstate.h"
#include "common/rules/rulesetdata.h"
#include "common/state/handleresponsestate.h"
#include "common/state/statemachine.h"

ExecuteRuleState::ExecuteRuleState()
{
    setStateName("ExecuteRuleState");
}

ExecuteRuleState::ExecuteRuleState(StateMachine* machine) : CancellableStateMachineState(machine)
{
    setStateName("ExecuteRuleState");
}

bool ExecuteRuleState::enterState()
{
    getGame()->log("Entering ExecuteRuleState");
    // The environment has to exist before updateState, which copies mEnvironment.
    createEnvironment();
    return updateState();
}

bool ExecuteRuleState::updateState()
{
    getGame()->log("ExecuteRuleState::updateState %d", mRuleSetID);
    // The rule runs for the active player in an environment of its own; the
    // state's environment stays as it is.
    EvaluationEnvironment evaluation;
    evaluation.copyFrom(mEnvironment);
    // Without a current turn the player is null and the rule set is evaluated without one. The
    // player is set after the copy, so that the active player counts and not the one held in
    // mEnvironment.
    GameTurn* turn = getCurrentTurn();
    evaluation.setPlayer(turn ? turn->getActivePlayer() : nullptr);
    RuleSetData* ruleSet = RuleSetDB::instance().getRuleSet(mRuleSetID);
    // No response is pushed on this path, so nothing would later come back to restoreState;
    // without popping here the stack would rest on a state that takes no input.
    if (!ruleSet) {
        getGame()->log("Couldn't get RuleSetID %d", mRuleSetID);
        return mMachine->popState();
    }
    // Set before evaluate, because the commands collected below are those the rule set builds
    // while it runs as an effect.
    evaluation.setCurrentEvaluationState(kEvaluatingEffects);
    // The effects built count, whatever the rule set answers.
    ValueData result;
    ruleSet->evaluate(result, &evaluation);
    CommandObjectList effects;
    // A rule set that builds no commands still gets a response state, with an empty list, so the
    // state ends by the same way through restoreState.
    evaluation.getEffectCommandObjects(effects);
    HandleResponseState* response = mMachine->createHandleResponseState();
    response->setCommands(effects);
    return mMachine->pushState(response);
}

bool ExecuteRuleState::restoreState()
{
    getGame()->log("ExecuteRuleState::restoreState");
    // Pops rather than calling updateState, which would evaluate the rule set again and carry out
    // its effects a second time.
    return mMachine->popState();
}

bool ExecuteRuleState::leaveState()
{
    getGame()->log("ExecuteRuleState::leaveState");
    // The environment goes first, so that the next phase does not start with this rule's
    // environment still on the stack.
    mMachine->popEnvironment();
    if (mAdvancePhaseOnLeave)
        return mMachine->advancePhase();
    return true;
}

// Questions about the play in progress: the state below answers them when
// there is one, else this state as a plain state would.

bool ExecuteRuleState::isInputFromActivePlayer(int32_t playerID)
{
    // Both calls name their class, so they run that version directly instead of dispatching back
    // to this override. The plain version is reached by skipping the cancellable class in between,
    // which hands the question to the state below.
    if (mPreviousState)
        return CancellableStateMachineState::isInputFromActivePlayer(playerID);
    return StateMachineState::isInputFromActivePlayer(playerID);
}

void ExecuteRuleState::refreshPhaseDialog()
{
    if (mPreviousState)
        CancellableStateMachineState::refreshPhaseDialog();
    else
        StateMachineState::refreshPhaseDialog();
}

void ExecuteRuleState::showPhaseDialog(int32_t playerID, const std::string& phaseName, const std::string& dialogText,
                                       const std::string& button1, const std::string& button2,
                                       const std::string& waitText)
{
    if (mPreviousState)
        CancellableStateMachineState::showPhaseDialog(playerID, phaseName, dialogText, button1, button2, waitText);
    else
        StateMachineState::showPhaseDialog(playerID, phaseName, dialogText, button1, button2, waitText);
}

void ExecuteRuleState::showPhaseDialogWithThreeButtons(int32_t playerID, const std::string& phaseName,
                                                       const std::string& dialogText, const std::string& button1,
                                                       const std::string& button2, const std::string& button3,
                                                       const std::string& waitText)
{
    if (mPreviousState)
        CancellableStateMachineState::showPhaseDialogWithThreeButtons(playerID, phaseName, dialogText, button1,
                                                                      button2, button3, waitText);
    else
        StateMachineState::showPhaseDialogWithThreeButtons(playerID, phaseName, dialogText, button1, button2,
                                                           button3, waitText);
}

int32_t ExecuteRuleState::getCurrentActionCardID()
{
    return mPreviousState ? CancellableStateMachineState::getCurrentActionCardID()
                          : StateMachineState::getCurrentActionCardID();
}

int32_t ExecuteRuleState::getCurrentActionPlayerID()
{
    return mPreviousState ? CancellableStateMachineState::getCurrentActionPlayerID()
                          : StateMachineState::getCurrentActionPlayerID();
}

int32_t ExecuteRuleState::getCurrentActionID()
{
    return mPreviousState ? CancellableStateMachineState::getCurrentActionID()
                          : StateMachineState::getCurrentActionID();
}

bool ExecuteRuleState::shouldDoExpireEvent()
{
    return mPreviousState ? CancellableStateMachineState::shouldDoExpireEvent()
                          : StateMachineState::shouldDoExpireEvent();
}

// The archive

BinaryStream& ExecuteRuleState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CancellableStateMachineState::convertComponentToData(stream);
    stream.writeInt(mRuleSetID);
    stream.writeFlag(mAdvancePhaseOnLeave);
    return endWriting(stream);
}

bool ExecuteRuleState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The fields come back in the order they were written: header, base state, rule set id, flag.
    // The chain stops at the first read that fails, which can leave the earlier fields already
    // replaced.
    return readHeader(stream, version) && CancellableStateMachineState::reconstructComponentFromData(stream)
        && stream.readInt(mRuleSetID) && stream.readFlag(mAdvancePhaseOnLeave) && endReading(stream);
}
