#pragma once

#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <string>

// The begin-turn phase (20028).
class VXBeginTurnPhaseState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20017;

    VXBeginTurnPhaseState() : VXTurnPhaseState("VXBeginTurnPhaseState") {}
    explicit VXBeginTurnPhaseState(StateMachine* machine) : VXTurnPhaseState(machine, "VXBeginTurnPhaseState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "VXBeginTurnPhaseState"; }
};
