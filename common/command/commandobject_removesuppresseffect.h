#pragma once

#include "common/command/suppresseffectcommand.h"

#include <cstdint>
#include <string>

// Removes one suppress-effect id from an element; undoing puts back the entry
// it removed, only when the command's environment says the command will
// expire. Version 3 stores whether there was an entry to remove.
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
    int32_t getVersion() const override { return 3; }
    std::string getClassName() const override { return "CommandObject_RemoveSuppressEffect"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override;

protected:
    void writeFieldsAfterEffect(BinaryStream& stream) const override;
    bool readFieldsAfterEffect(BinaryStream& stream, int32_t version) override;

private:
    // False when there was no entry to remove; a command read back from a
    // stream older than version 3 takes it that there was.
    bool mRemovedHere = true;
};
