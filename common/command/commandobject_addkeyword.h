#pragma once

#include "common/all/valuedata.h"
#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Adds one keyword id to a card's keyword list and records which card granted
// it; undoing takes one entry and its grant away again.
class CommandObject_AddKeyword : public CommandObject
{
public:
    static constexpr int32_t kClassID = 179;

    CommandObject_AddKeyword() { mCommandTypeName = "CommandObject_AddKeyword"; }
    // Acts on the environment's target, or on the origin card unless
    // useTarget; the keyword is resolved in the environment.
    CommandObject_AddKeyword(bool useTarget, const ValueData& keyword, EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_AddKeyword"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override;
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }

    const ValueData& getKeyword() const { return mKeyword; }

private:
    ValueData mKeyword;
};
