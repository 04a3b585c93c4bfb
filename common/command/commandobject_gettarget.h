#pragma once

#include "common/command/flowcommand.h"

#include <cstdint>

// Asks the acting player to choose a target by pushing the target choice
// state with the valid targets (normally a tree that the state evaluates over
// the candidates) and the text shown to the player.
class CommandObject_GetTarget : public FlowCommand
{
public:
    static constexpr int32_t kClassID = 214;
    static constexpr int32_t kGetTargetStateClassID = 250;

    CommandObject_GetTarget();
    CommandObject_GetTarget(const ValueData* validTargets, const ValueData* dialogText,
                            EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    std::string getClassName() const override { return "CommandObject_GetTarget"; }
};
