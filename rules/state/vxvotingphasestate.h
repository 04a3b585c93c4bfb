#pragma once

#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <string>

// The council vote (20038) of every sixth turn.
class VXVotingPhaseState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20057;

    VXVotingPhaseState() : VXTurnPhaseState("VXVotingPhaseState") {}
    explicit VXVotingPhaseState(StateMachine* machine) : VXTurnPhaseState(machine, "VXVotingPhaseState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 4; }
    std::string getClassName() const override { return "VXVotingPhaseState"; }
};
