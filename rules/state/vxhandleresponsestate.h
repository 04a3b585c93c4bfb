#pragma once

#include "common/state/handleresponsestate.h"

#include <cstdint>
#include <string>

// Runs an action's command objects in a match of the game: where a command
// asks for the engine's draw or card-action state it gets the game's.
class VXHandleResponseState : public HandleResponseState
{
public:
    static constexpr int32_t kClassID = 20015;

    VXHandleResponseState();
    explicit VXHandleResponseState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXHandleResponseState"; }

    StateMachineState* getPushClass(int32_t classID) override;
};
