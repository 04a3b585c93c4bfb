#pragma once

#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <string>

// The movement phase (20030).
class VXMovementPhaseState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20029;

    VXMovementPhaseState() : VXTurnPhaseState("VXMovementPhaseState") {}
    explicit VXMovementPhaseState(StateMachine* machine) : VXTurnPhaseState(machine, "VXMovementPhaseState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "VXMovementPhaseState"; }

protected:
    int32_t getSkipKeyword() const override { return 20120; }
    const char* getSkipLine() const override { return "Skipping MovementPhase."; }
};
