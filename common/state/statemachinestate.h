#pragma once

#include "common/all/persistentcomponent.h"

#include <cstdint>
#include <string>
#include <vector>

class EvaluationEnvironment;
class Game;
class Player;
class StateMachine;

// The base of every state of the rules engine. A state lives on the stack of
// its StateMachine, which owns it and calls its lifecycle operations: it is
// entered when pushed, restored when the state it pushed has ended and left
// when it is popped. A state keeps its id within the machine for life and
// across save and restore; the environment it creates belongs to the
// machine's environment stack.
class StateMachineState : public PersistentComponent
{
public:
    static constexpr int32_t kClassID = 234;

    // The state the component factory creates before a read: no machine and
    // no id yet.
    StateMachineState();
    // A state of the machine, with the machine's next state id.
    explicit StateMachineState(StateMachine* machine);
    StateMachineState(const StateMachineState&) = delete;
    StateMachineState& operator=(const StateMachineState&) = delete;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "StateMachineState"; }

    // Lifecycle. The base does no work when entered; when uncovered it ends
    // itself (the machine pops it) and answers false.
    virtual bool enterState() { return false; }
    virtual bool restoreState();
    virtual bool leaveState() { return true; }
    // Creates an empty environment bound to the game and pushes it onto the
    // machine, which owns it.
    virtual bool createEnvironment();
    virtual void setStateMachine(StateMachine* machine);
    virtual void setPreviousState(StateMachineState* state) { mPreviousState = state; }

    // The hint list (the players with something to play). A state that
    // supplies it answers true here and fills the list in updateHints, which
    // the base must never be asked.
    virtual bool hasHints() { return false; }
    virtual void updateHints(std::vector<Player*>& players);

    virtual EvaluationEnvironment* getEnvironment() const { return mEnvironment; }

    // The machine's game; asserts the machine.
    Game* getGame() const;
    StateMachineState* getPreviousState() const { return mPreviousState; }
    int32_t getStateID() const { return mStateID; }
    void setStateID(int32_t stateID) { mStateID = stateID; }
    const std::string& getStateName() const { return mStateName; }

protected:
    void setStateName(const char* name) { mStateName = name; }

    StateMachineState* mPreviousState = nullptr;
    StateMachine* mMachine = nullptr;
    std::string mStateName = "Basic StateMachineState";
    EvaluationEnvironment* mEnvironment = nullptr;
    int32_t mStateID = 0;
};
