#pragma once

#include "common/state/cancellablestatemachinestate.h"

#include <cstdint>
#include <string>

// Makes one card known to every seat, for an introduce-card command. The
// authority sends every player the card's identity and then a
// synchronisation point, and pops at once; every other seat waits in the
// state for that synchronisation point, so that no seat goes on before it
// has learned the card.
class IntroduceCardState : public CancellableStateMachineState
{
public:
    static constexpr int32_t kClassID = 372;

    IntroduceCardState();
    explicit IntroduceCardState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "IntroduceCardState"; }

    // Takes the card from the map on top of the return-value stack; the
    // authority introduces it.
    bool enterState() override;
    // The authority's synchronisation point ends the wait.
    bool synchPointReached(int32_t playerID) override;
    bool restoreState() override;
    bool leaveState() override;
};
