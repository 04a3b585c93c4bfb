#pragma once

#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <string>

// The cleanup phase (20039).
class VXCleanupPhaseState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20045;

    VXCleanupPhaseState() : VXTurnPhaseState("VXCleanupPhaseState") {}
    explicit VXCleanupPhaseState(StateMachine* machine) : VXTurnPhaseState(machine, "VXCleanupPhaseState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "VXCleanupPhaseState"; }
};
