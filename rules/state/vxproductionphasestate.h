#pragma once

#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <string>

class VXCard;

// The production phase (20034): the same on every seat, without messages.
class VXProductionPhaseState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20040;

    VXProductionPhaseState() : VXTurnPhaseState("VXProductionPhaseState") {}
    explicit VXProductionPhaseState(StateMachine* machine) : VXTurnPhaseState(machine, "VXProductionPhaseState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "VXProductionPhaseState"; }

    bool updateState() override;

protected:
    int32_t getSkipKeyword() const override { return 20125; }
    const char* getSkipLine() const override { return "Skipping Production Phase."; }

private:
    // Every industrial planet of a player adds its production to its build
    // points, half of it when blockaded.
    void produce();
    void produceAt(VXCard& system);
};
