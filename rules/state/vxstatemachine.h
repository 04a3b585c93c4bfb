#pragma once

#include "common/state/statemachine.h"

#include <cstdint>
#include <string>

// The state machine of a turn of the game. Its stream frames the engine
// machine's own.
class VXStateMachine : public StateMachine
{
public:
    static constexpr int32_t kClassID = 20064;

    VXStateMachine();

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXStateMachine"; }

    // The game's versions of the engine's response and emission states.
    HandleResponseState* createHandleResponseState() override;
    ProcessEventEmissionState* createProcessEventEmissionState() override;
};
