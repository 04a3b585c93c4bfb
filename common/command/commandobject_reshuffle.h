/*
 * Leaves the reshuffling to a state: the base class is given that state's class id, and the
 * constructor with an environment also stores the acting player.
 */
#pragma once

#include "common/command/flowcommand.h"

#include <cstdint>
#include <string>

// Has the reshuffle state reshuffle for the acting player; the command itself
// changes nothing.
class CommandObject_Reshuffle : public FlowCommand
{
public:
    static constexpr int32_t kClassID = 311;
    static constexpr int32_t kReshuffleStateClassID = 310;

    // Stores no acting player, unlike the constructor that takes an environment.
    CommandObject_Reshuffle() : FlowCommand("CommandObject_Reshuffle", kReshuffleStateClassID) {}
    explicit CommandObject_Reshuffle(EvaluationEnvironment* environment)
        : FlowCommand("CommandObject_Reshuffle", kReshuffleStateClassID, environment)
    {
        storeActingPlayer(environment);
    }

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    std::string getClassName() const override { return "CommandObject_Reshuffle"; }
};
