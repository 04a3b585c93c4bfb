#pragma once

#include "rules/state/vxactionplayedstate.h"

#include <cstdint>
#include <string>

// The short form of a card-action play, for queued card plays. Its stream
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
};
