#pragma once

#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <string>

// The destiny phase (20035).
class VXDestinyPhaseState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20041;

    VXDestinyPhaseState() : VXTurnPhaseState("VXDestinyPhaseState") {}
    explicit VXDestinyPhaseState(StateMachine* machine) : VXTurnPhaseState(machine, "VXDestinyPhaseState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "VXDestinyPhaseState"; }

protected:
    int32_t getSkipKeyword() const override { return 20126; }
    const char* getSkipLine() const override { return "Skipping DestinyPhase."; }
};
