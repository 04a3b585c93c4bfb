#pragma once

#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <string>

// The conquest and blockade phase (20033).
class VXConquerPhaseState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20039;

    VXConquerPhaseState() : VXTurnPhaseState("VXConquerPhaseState") {}
    explicit VXConquerPhaseState(StateMachine* machine) : VXTurnPhaseState(machine, "VXConquerPhaseState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "VXConquerPhaseState"; }

protected:
    int32_t getSkipKeyword() const override { return 20124; }
    const char* getSkipLine() const override { return "Skipping ConquerPhase."; }
};
