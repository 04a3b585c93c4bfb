#pragma once

#include "common/all/valuedata.h"
#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// A marker: a command list holding it never passes its precondition checks,
// which is how a rule cancels an event or an option. Running it changes
// nothing.
class CommandObject_Prevent : public CommandObject
{
public:
    static constexpr int32_t kClassID = 198;

    CommandObject_Prevent();
    // The value is resolved in the environment; both it and the property key
    // are only carried and stored.
    CommandObject_Prevent(int32_t propertyKey, const ValueData& value, EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_Prevent"; }

    bool doCommand(CommandResult& result) override { return true; }
    bool undoCommand() override { return false; }
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }
    bool checkPreconditions(EvaluationEnvironment* environment) override { return false; }

    const ValueData& getValue() const { return mValue; }
    int32_t getPropertyKey() const { return mPropertyKey; }

private:
    ValueData mValue;
    int32_t mPropertyKey = 0;
};
