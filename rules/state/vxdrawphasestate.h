#pragma once

#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <string>

// The draw phase (20036).
class VXDrawPhaseState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20043;

    VXDrawPhaseState() : VXTurnPhaseState("VXDrawPhaseState") {}
    explicit VXDrawPhaseState(StateMachine* machine) : VXTurnPhaseState(machine, "VXDrawPhaseState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "VXDrawPhaseState"; }

protected:
    int32_t getSkipKeyword() const override { return 20127; }
    const char* getSkipLine() const override { return "Skipping DrawPhase."; }
};
