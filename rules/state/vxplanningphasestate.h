#pragma once

#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <map>
#include <string>

// The planning phase (20040), in which the players give their orders.
class VXPlanningPhaseState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20018;

    VXPlanningPhaseState() : VXTurnPhaseState("VXPlanningPhaseState") {}
    explicit VXPlanningPhaseState(StateMachine* machine) : VXTurnPhaseState(machine, "VXPlanningPhaseState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    std::string getClassName() const override { return "VXPlanningPhaseState"; }

protected:
    bool isHeldWhileGameOver() const override { return true; }
    // Per player id: a synch point of the player has arrived in this phase;
    // stored from version 3 on.
    void writePhaseFields(BinaryStream& stream) const override;
    void readPhaseFields(BinaryStream& stream, int32_t version) override;

private:
    std::map<int32_t, bool> mClientSynched;
};
