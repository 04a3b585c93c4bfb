#pragma once

#include "common/state/statemachinestate.h"

#include <cstdint>
#include <string>

// A state that stays where it is when the states above it leave, with an
// environment of its own as a phase has: the bottom of a machine in tests of
// the states pushed over it. A test that stores it registers it with the
// component factory.
class WaitingState : public StateMachineState
{
public:
    static constexpr int32_t kClassID = 29901;

    WaitingState() = default;
    explicit WaitingState(StateMachine* machine) : StateMachineState(machine) {}

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "WaitingState"; }
    bool enterState() override
    {
        createEnvironment();
        return true;
    }
    bool restoreState() override { return true; }
};
