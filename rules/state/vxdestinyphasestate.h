#pragma once

#include "common/command/commandobjectlist.h"
#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <string>

class CommandObject;
class VXCard;

// The destiny phase (20035): the same on every seat, without messages.
class VXDestinyPhaseState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20041;

    VXDestinyPhaseState() : VXTurnPhaseState("VXDestinyPhaseState") {}
    explicit VXDestinyPhaseState(StateMachine* machine) : VXTurnPhaseState(machine, "VXDestinyPhaseState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "VXDestinyPhaseState"; }

    bool updateState() override;

protected:
    int32_t getSkipKeyword() const override { return 20126; }
    const char* getSkipLine() const override { return "Skipping DestinyPhase."; }

private:
    // One destiny command for each system with culture that a player
    // controls: its culture, half of it when blockaded, and the player's
    // mapped culture for it.
    CommandObjectList collectDestiny();
    CommandObject* destinyFrom(VXCard& system);
};
