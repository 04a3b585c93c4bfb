#pragma once

#include "common/state/statemachinestate.h"

#include <cstdint>
#include <string>

// The base of the play states: a state pushed on top of another (a phase
// state or another play state) to do a piece of work for it. It carries a
// cancel strategy that a finishing state hands down to the state below, so
// that a cancellation travels down the stack one state per pop; it passes the
// questions only the outer states can answer (the active input player, the
// phase dialog, the card action being resolved) to the state below; and its
// environment starts as a copy of the machine's current one.
//
// Cancel strategies: 0 none, the state resumes normally; 1 this state was
// cancelled and ends, nothing goes further down; 2 cancel and hand 2 down;
// 3 cancel down to the nearest card-play resolution state, which ends without
// handing it on; 4 hand 4 down, the card-play resolution state turns it into
// 3 for itself and the state below and carries on. Each state decides in its
// restoreState how it reacts.
class CancellableStateMachineState : public StateMachineState
{
public:
    static constexpr int32_t kClassID = 245;

    CancellableStateMachineState();
    explicit CancellableStateMachineState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CancellableStateMachineState"; }

    // A copy of the machine's current environment (an empty one when the
    // machine has none), bound to the game and pushed onto the machine.
    bool createEnvironment() override;

    // Asked of the state below, which must exist.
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

    // A play state takes no button unless it says so: refused, and the
    // dialog is not shown again.
    bool buttonPressed(int32_t playerID, int32_t buttonID) override;
    bool buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text) override;

    void setCancelStrategy(int32_t strategy) override { mCancelStrategy = strategy; }
    int32_t getCancelStrategy() const { return mCancelStrategy; }

    // The ending of every play state, cancelled or not: strategies 2, 3 and 4
    // go to the state below, then the state pops (the state below is
    // restored before this returns). True.
    bool finishState();

protected:
    // The state below; its absence is the assertion "mPreviousState".
    StateMachineState* previousStateOrFail() const;

    int32_t mCancelStrategy = 0;
};
