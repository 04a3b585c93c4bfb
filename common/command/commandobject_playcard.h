#pragma once

#include "common/command/flowcommand.h"

#include <cstdint>

// Plays the current action of the environment's origin card by pushing the
// card-play resolution state, which pays the costs, takes the targets, lets
// the players respond and runs the effects.
class CommandObject_PlayCard : public FlowCommand
{
public:
    static constexpr int32_t kClassID = 206;
    static constexpr int32_t kActionPlayedStateClassID = 251;

    CommandObject_PlayCard();
    // The environment must have a current action.
    explicit CommandObject_PlayCard(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    std::string getClassName() const override { return "CommandObject_PlayCard"; }

    // Whether the acting player may play the action now, asked in an
    // environment of its own; the given environment keeps its evaluation
    // state.
    bool checkPreconditions(EvaluationEnvironment* environment) override;

    void setSkipCost(bool skipCost);
    void setEmittedEventReturn(bool emittedEvent);
    void setDependentAction(bool dependentAction);
    void setSkipPreconditions(bool skipPreconditions);
    void setOriginCardReturn(int32_t elementID);
};
