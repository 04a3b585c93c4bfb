#pragma once

#include "common/state/statemachine.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>

// The depths of a machine's three stacks: states, evaluation environments and
// return-value maps.
struct StackDepths
{
    size_t states = 0;
    size_t environments = 0;
    size_t returnValueMaps = 0;

    static StackDepths of(const StateMachine& machine)
    {
        return {machine.getStateCount(), machine.getEnvironmentCount(), machine.getReturnValueMapCount()};
    }

    bool operator==(const StackDepths&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const StackDepths& depths)
{
    return out << "{states " << depths.states << ", environments " << depths.environments << ", return-value maps "
               << depths.returnValueMaps << "}";
}

// Expects the machine's three stacks to be as deep when the checker goes out
// of scope as when it was made: whatever the scope pushed it also popped.
// Put one around a state's whole life (push ... pop) or around an input that
// must leave the stacks as they were.
class StackBalance
{
public:
    explicit StackBalance(const StateMachine& machine) : mMachine(machine), mBefore(StackDepths::of(machine)) {}
    ~StackBalance() { EXPECT_EQ(StackDepths::of(mMachine), mBefore) << "the stacks of the machine are unbalanced"; }
    StackBalance(const StackBalance&) = delete;
    StackBalance& operator=(const StackBalance&) = delete;

private:
    const StateMachine& mMachine;
    StackDepths mBefore;
};

// Runs the action and expects the machine's stacks to be as deep afterwards
// as before it.
template <typename Action>
void expectStacksBalanced(const StateMachine& machine, Action&& action)
{
    StackBalance balance(machine);
    action();
}
