#pragma once

#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <string>

// The combat phase (20031).
class VXCombatPhaseState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20036;

    VXCombatPhaseState() : VXTurnPhaseState("VXCombatPhaseState") {}
    explicit VXCombatPhaseState(StateMachine* machine) : VXTurnPhaseState(machine, "VXCombatPhaseState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "VXCombatPhaseState"; }

protected:
    int32_t getSkipKeyword() const override { return 20121; }
    const char* getSkipLine() const override { return "Skipping CombatPhase."; }
};
