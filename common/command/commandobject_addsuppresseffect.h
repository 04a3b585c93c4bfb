#pragma once

#include "common/command/suppresseffectcommand.h"

#include <cstdint>
#include <string>

// Adds one suppress-effect id to an element, which rules test to exempt it
// from effects; undoing removes that entry again.
class CommandObject_AddSuppressEffect : public SuppressEffectCommand
{
public:
    static constexpr int32_t kClassID = 217;

    CommandObject_AddSuppressEffect() : SuppressEffectCommand("CommandObject_AddSuppressEffect") {}
    CommandObject_AddSuppressEffect(bool useTarget, const ValueData& effect, EvaluationEnvironment* environment)
        : SuppressEffectCommand("CommandObject_AddSuppressEffect", useTarget, effect, environment)
    {
    }

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "CommandObject_AddSuppressEffect"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override;
};
