#pragma once

#include "common/command/suppresseffectcommand.h"

#include <cstdint>
#include <string>

// Removes one suppress-effect id from an element; undoing adds the id, also
// where there was no entry to remove, only when the command's environment
// says the command will expire. A stream of version 3, written by earlier
// builds, also holds whether there was an entry; the read drops it.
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

protected:
    bool readFieldsAfterEffect(BinaryStream& stream, int32_t version) override;
};
