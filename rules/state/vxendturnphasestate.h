#pragma once

#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <string>

// The end-of-turn phase (20037).
class VXEndTurnPhaseState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20044;

    VXEndTurnPhaseState() : VXTurnPhaseState("VXEndTurnPhaseState") {}
    explicit VXEndTurnPhaseState(StateMachine* machine) : VXTurnPhaseState(machine, "VXEndTurnPhaseState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "VXEndTurnPhaseState"; }
};
