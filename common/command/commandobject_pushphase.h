#pragma once

#include "common/command/flowcommand.h"

#include <cstdint>

// Pushes the phase state whose class id the rule node's phase parameter
// gives, with the node's value list when it has one.
class CommandObject_PushPhase : public FlowCommand
{
public:
    static constexpr int32_t kClassID = 328;

    CommandObject_PushPhase();
    // The phase (node value 34) must be an integer.
    CommandObject_PushPhase(EvaluationEnvironment* environment, const IntValueMap& nodeKeyMap);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    std::string getClassName() const override { return "CommandObject_PushPhase"; }
};
