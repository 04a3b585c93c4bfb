#pragma once

#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <string>

// The victory check, before the council vote (20047) and at the end of the
// turn (20042). It starts at step 0.
class VXCheckVictoryState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20086;

    VXCheckVictoryState() : VXTurnPhaseState("VXCheckVictoryState") {}
    explicit VXCheckVictoryState(StateMachine* machine) : VXTurnPhaseState(machine, "VXCheckVictoryState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "VXCheckVictoryState"; }

protected:
    int32_t getFirstStep() const override { return 0; }
};
