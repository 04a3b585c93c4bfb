#pragma once

#include "common/all/valuedata.h"
#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Removes one property key, or each key of a list, from a card for good:
// undoing restores nothing.
class CommandObject_RemoveProperty : public CommandObject
{
public:
    static constexpr int32_t kClassID = 373;

    CommandObject_RemoveProperty() { mCommandTypeName = "CommandObject_RemoveProperty"; }
    // Acts on the environment's target, or on the origin card unless
    // useTarget; the keys are resolved in the command's own environment.
    CommandObject_RemoveProperty(bool useTarget, const ValueData* value, EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_RemoveProperty"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return true; }
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }

private:
    ValueData mValue;
};
