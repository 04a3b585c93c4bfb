#pragma once

#include "common/all/valuedata.h"
#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Asks the display to pause for a number of milliseconds; any value that is
// not an integer asks for nothing.
class CommandObject_Pause : public CommandObject
{
public:
    static constexpr int32_t kClassID = 382;

    CommandObject_Pause() { mCommandTypeName = "CommandObject_Pause"; }
    // The pause is resolved in the environment.
    CommandObject_Pause(const ValueData* value, EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_Pause"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return true; }

    const ValueData& getValue() const { return mValue; }

private:
    ValueData mValue;
};
