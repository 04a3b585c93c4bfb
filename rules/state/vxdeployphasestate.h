#pragma once

#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <string>

// The deploy phase (20029), which runs the orders of the planning phase.
class VXDeployPhaseState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20027;

    VXDeployPhaseState() : VXTurnPhaseState("VXDeployPhaseState") {}
    explicit VXDeployPhaseState(StateMachine* machine) : VXTurnPhaseState(machine, "VXDeployPhaseState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "VXDeployPhaseState"; }
};
