#pragma once

#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <string>

// The bombing phase (20032).
class VXBombingPhaseState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20038;

    VXBombingPhaseState() : VXTurnPhaseState("VXBombingPhaseState") {}
    explicit VXBombingPhaseState(StateMachine* machine) : VXTurnPhaseState(machine, "VXBombingPhaseState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "VXBombingPhaseState"; }

protected:
    int32_t getSkipKeyword() const override { return 20123; }
    const char* getSkipLine() const override { return "Skipping BombingPhase."; }
};
