#pragma once

#include "common/command/commandobjectlist.h"
#include "common/state/statemachinestate.h"

#include <cstdint>

class BinaryStream;

// What the game's phase states share, the start of the game and the victory
// check among them: a state of the turn's machine, pushed when its phase
// starts, that runs its steps from the step number it keeps and, when it
// leaves the stack, hands the turn on to the next phase. Its stream carries
// the stream of the engine's base state, the step number and the fields of
// the phase.
class VXTurnPhaseState : public StateMachineState
{
public:
    // Creates the state's environment, enters the first step and runs it. A
    // phase the galaxy skips ends at once, without a step.
    bool enterState() override;
    // The phase's steps; until a phase brings its own, the state waits in
    // the step it is in.
    bool updateState() override;
    bool restoreState() override;
    // Drops the state's environment and advances the turn's phase.
    bool leaveState() override;

    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;

    int32_t getStep() const { return mState; }

protected:
    // The state name is the class name.
    explicit VXTurnPhaseState(const char* className);
    VXTurnPhaseState(StateMachine* machine, const char* className);

    // The step entering starts at.
    virtual int32_t getFirstStep() const { return 1; }
    // The galaxy's keyword that skips the phase, 0 for none, and the line
    // logged for the skip.
    virtual int32_t getSkipKeyword() const { return 0; }
    virtual const char* getSkipLine() const { return nullptr; }
    // Whether entering stops, without a step, while the game is over.
    virtual bool isHeldWhileGameOver() const { return false; }
    // The fields a phase stores after the step number; none unless it says.
    virtual void writePhaseFields(BinaryStream& stream) const {}
    virtual void readPhaseFields(BinaryStream& stream, int32_t version) {}

    // Logs the class name, "::updateState " and the step's name.
    void logStepName(const char* stepName) const;
    // Announces the phase on the board: the turn's broad phase and the turn
    // number (display action 115).
    void postPhaseAndTurn() const;
    // The step that follows, then the game's emission of the event on this
    // machine, pushed; answers what the push answers.
    bool pushEventEmission(int32_t eventID, int32_t nextStep);
    // The step that follows, then the game's response state running the
    // commands, which it takes over, pushed (also with no commands).
    bool pushCommands(const CommandObjectList& commands, int32_t nextStep);
    // Queues the pause that ends a phase of the map, then leaves the phase.
    bool closeWithPause();

    int32_t mState = 0;

private:
    void logStep(const char* operation) const;
    bool isSkipped() const;
};
