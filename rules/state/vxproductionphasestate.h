#pragma once

#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <string>

// The production phase (20034).
class VXProductionPhaseState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20040;

    VXProductionPhaseState() : VXTurnPhaseState("VXProductionPhaseState") {}
    explicit VXProductionPhaseState(StateMachine* machine) : VXTurnPhaseState(machine, "VXProductionPhaseState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "VXProductionPhaseState"; }

protected:
    int32_t getSkipKeyword() const override { return 20125; }
    const char* getSkipLine() const override { return "Skipping Production Phase."; }
};
