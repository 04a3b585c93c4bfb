#pragma once

#include "common/state/cancellablestatemachinestate.h"

#include <cstdint>
#include <string>

// One battle at one star system, round by round. Its stream carries the
// cancellable state's and the step number.
class VXBattleState : public CancellableStateMachineState
{
public:
    static constexpr int32_t kClassID = 20037;

    VXBattleState();
    explicit VXBattleState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXBattleState"; }

    bool enterState() override;
    // Until the battle brings its rounds, it waits in the step it is in.
    bool updateState() override;
    bool restoreState() override;
    bool leaveState() override;

    int32_t getStep() const { return mState; }

private:
    int32_t mState = 0;
};
