#pragma once

#include "common/state/statemachinestate.h"

#include <cstdint>
#include <string>

// The frame of one turn phase on the state stack: it emits the phase's start
// event, lets the phase do its work, emits the end event, ends and asks the
// turn for the next phase. A plain phase state does no work of its own and
// stays in its working step until something moves it on; a derived phase
// sets the two events before it is pushed, does its work in runPhase and
// then moves to the end event (kEmitEndEventStep and updateState).
class PhaseState : public StateMachineState
{
public:
    static constexpr int32_t kClassID = 374;

    enum Step : int32_t {
        kInvalidStep = 0,
        kEmitStartEventStep = 1,
        kRunPhaseStep = 2,
        kEmitEndEventStep = 3,
        kEndPhaseStep = 4,
    };

    PhaseState();
    explicit PhaseState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    // The events are not stored: a restored phase state has none.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "PhaseState"; }

    bool enterState() override;
    bool updateState() override;
    // An event has been answered: the phase goes on.
    bool restoreState() override;
    // Drops the phase's environment and advances the turn's phase.
    bool leaveState() override;
    // The phase's own work; the plain phase does none and answers true.
    virtual bool runPhase() { return true; }

    int32_t getStep() const { return mStep; }
    int32_t getStartEventID() const { return mStartEventID; }
    int32_t getEndEventID() const { return mEndEventID; }

protected:
    int32_t mStep = kInvalidStep;
    int32_t mStartEventID = 0;
    int32_t mEndEventID = 0;

private:
    // Moves to the next step and pushes the emission of the event.
    bool emitEvent(int32_t nextStep, int32_t eventID);
};
