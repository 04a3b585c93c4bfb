#pragma once

#include "common/state/cancellablestatemachinestate.h"

#include <cstdint>
#include <string>

// Runs one rule set of the rule store as a step of play: the rule set is
// evaluated as an effect, for the turn's active player, and the commands it
// builds are carried out by a response-handling state pushed on top. When
// that state has finished this one pops itself; leaving can advance the turn
// to its next phase. The state takes no player input of its own.
//
// Its questions about the play in progress go to the state below, as in
// every play state; at the bottom of a stack it answers them itself, as a
// plain state does.
class ExecuteRuleState : public CancellableStateMachineState
{
public:
    static constexpr int32_t kClassID = 379;

    ExecuteRuleState();
    explicit ExecuteRuleState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "ExecuteRuleState"; }

    void setRuleSetID(int32_t ruleSetID) { mRuleSetID = ruleSetID; }
    int32_t getRuleSetID() const { return mRuleSetID; }
    void setAdvancePhaseOnLeave(bool advance) { mAdvancePhaseOnLeave = advance; }
    bool getAdvancePhaseOnLeave() const { return mAdvancePhaseOnLeave; }

    // Pushes the state's environment and runs the rule set at once.
    bool enterState() override;
    // Evaluates the rule set and pushes the response-handling state with
    // its effect commands; an unknown rule set pops this state instead.
    bool updateState() override;
    // The commands are done: the state pops.
    bool restoreState() override;
    // Pops the environment, then advances the turn when asked to.
    bool leaveState() override;

    bool isInputFromActivePlayer(int32_t playerID) override;
    void refreshPhaseDialog() override;
    void showPhaseDialog(int32_t playerID, const std::string& phaseName, const std::string& dialogText,
                         const std::string& button1, const std::string& button2,
                         const std::string& waitText) override;
    void showPhaseDialogWithThreeButtons(int32_t playerID, const std::string& phaseName,
                                         const std::string& dialogText, const std::string& button1,
                                         const std::string& button2, const std::string& button3,
                                         const std::string& waitText) override;
    int32_t getCurrentActionCardID() override;
    int32_t getCurrentActionPlayerID() override;
    int32_t getCurrentActionID() override;
    bool shouldDoExpireEvent() override;

private:
    int32_t mRuleSetID = 0;
    bool mAdvancePhaseOnLeave = false;
};
