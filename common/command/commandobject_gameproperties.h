#pragma once

#include "common/all/valuedata.h"
#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

class CommandObject_AddToken;

// Carries one turn property of a rule, a property key and a value, and
// optionally a token command; running it changes nothing.
class CommandObject_GameProperties : public CommandObject
{
public:
    static constexpr int32_t kClassID = 210;

    CommandObject_GameProperties() { mCommandTypeName = "CommandObject_GameProperties"; }
    CommandObject_GameProperties(int32_t property, const ValueData* value, EvaluationEnvironment* environment);
    // Deletes the token command, unless the game is deleting all its
    // elements, the token command among them.
    ~CommandObject_GameProperties() override;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_GameProperties"; }

    bool doCommand(CommandResult& result) override { return false; }
    bool undoCommand() override { return false; }
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }
    bool checkPreconditions(EvaluationEnvironment* environment) override { return true; }

    int32_t getPropertyKey() const { return mProperty; }
    const ValueData& getValue() const { return mValue; }
    CommandObject_AddToken* getAddToken() const { return mAddToken; }
    // The command owns the token command from here on.
    void setAddToken(CommandObject_AddToken* addToken);

private:
    int32_t mProperty = 0;
    ValueData mValue;
    CommandObject_AddToken* mAddToken = nullptr;
};
