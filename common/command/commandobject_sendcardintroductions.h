#pragma once

#include "common/command/flowcommand.h"

#include <cstdint>
#include <string>

// Carries a value and the acting player in its map; it names no state to
// push and running or undoing it does nothing.
class CommandObject_SendCardIntroductions : public FlowCommand
{
public:
    static constexpr int32_t kClassID = 222;
    static constexpr int32_t kValueKey = 22;

    CommandObject_SendCardIntroductions();
    CommandObject_SendCardIntroductions(const ValueData* value, EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    std::string getClassName() const override { return "CommandObject_SendCardIntroductions"; }
};
