#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// The origin card inherits the game text of the environment's target card:
// every action the target offers is installed on the origin card. Undoing
// drops the target's game text again, unless the origin card had inherited
// it before the command ran; other inherited game text stays. Version 3
// stores which of the two it was.
class CommandObject_AddGameText : public CommandObject
{
public:
    static constexpr int32_t kClassID = 225;

    CommandObject_AddGameText() { mCommandTypeName = "CommandObject_AddGameText"; }
    explicit CommandObject_AddGameText(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_AddGameText"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override;
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }

private:
    // False when the origin card had inherited the target's game text
    // already; a command read back from a stream older than version 3
    // takes it for its own.
    bool mInheritedHere = true;
};
