/*
 * Declares a flow command that ties a multi-step action to a state class of its own and overrides
 * only identity and version, leaving the rest to FlowCommand.
 */
#pragma once

#include "common/command/flowcommand.h"

#include <cstdint>

// A multi-step action in which the players take turns.
class CommandObject_AlternateMultiAction : public FlowCommand
{
public:
    static constexpr int32_t kClassID = 276;
    // Both constructors give this id to the base as the state's class; kClassID names the command.
    static constexpr int32_t kAlternateMultiActionStateClassID = 275;

    CommandObject_AlternateMultiAction();
    CommandObject_AlternateMultiAction(const ValueData* commandObject, const ValueData* validTargets,
                                       const ValueData* dialogText, const ValueData* textMessage,
                                       EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    std::string getClassName() const override { return "CommandObject_AlternateMultiAction"; }
};
