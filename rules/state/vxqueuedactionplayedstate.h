#pragma once

#include "rules/state/vxactionplayedstate.h"

#include <cstdint>
#include <string>

// The check of a card play that becomes a queued order: the controller and
// basic-precondition checks and the playability with its costs and target
// choice, then the play's ids handed back. It pays nothing, emits no event,
// moves no card and resolves no effect. It always pops itself after pushing
// one result map: kResultReturn and, for a play that passed, the player,
// card, action and origin card ids and the targets that were set. Its stream
// carries the card-action play's whole stream.
class VXQueuedActionPlayedState : public VXActionPlayedState
{
public:
    static constexpr int32_t kClassID = 20026;

    VXQueuedActionPlayedState() : VXActionPlayedState("VXQueuedActionPlayedState") {}
    explicit VXQueuedActionPlayedState(StateMachine* machine)
        : VXActionPlayedState(machine, "VXQueuedActionPlayedState")
    {
    }

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 4; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXQueuedActionPlayedState"; }

    bool updateState() override;
    // Pops the state's environment; the turn's last-owner card stays.
    bool leaveState() override;

private:
    bool canBePlayedStep(Run& run);
    bool complete(Run& run);
};
