#pragma once

#include "common/command/suppresseffectcommand.h"

#include <cstdint>
#include <string>

// Removes one suppress-effect id from an element; undoing puts back the entry
// it removed, only when the command's environment says the command will
// expire.
class CommandObject_RemoveSuppressEffect : public SuppressEffectCommand
{
public:
    static constexpr int32_t kClassID = 218;

    CommandObject_RemoveSuppressEffect() : SuppressEffectCommand("CommandObject_RemoveSuppressEffect") {}
    CommandObject_RemoveSuppressEffect(bool useTarget, const ValueData& effect, EvaluationEnvironment* environment)
        : SuppressEffectCommand("CommandObject_RemoveSuppressEffect", useTarget, effect, environment)
    {
    }

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "CommandObject_RemoveSuppressEffect"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override;

private:
    // False when there was no entry to remove; a command read back from a
    // stream takes it that there was.
    bool mRemovedHere = true;
};
