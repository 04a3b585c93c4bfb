#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// The origin card drops all game text it has inherited; undoing makes it
// inherit the environment's target card's game text again.
class CommandObject_RemoveInheritedGameText : public CommandObject
{
public:
    static constexpr int32_t kClassID = 226;

    CommandObject_RemoveInheritedGameText() { mCommandTypeName = "CommandObject_RemoveInheritedGameText"; }
    explicit CommandObject_RemoveInheritedGameText(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_RemoveInheritedGameText"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override;
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }
};
