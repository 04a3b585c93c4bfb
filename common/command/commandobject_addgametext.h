#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// The origin card inherits the game text of the environment's target card:
// every action the target offers is installed on the origin card. Undoing
// drops all game text the origin card inherited, also what other commands
// had it inherit. A stream of version 3, written by earlier builds, also
// holds whether the command inherited the text itself; the read drops it.
class CommandObject_AddGameText : public CommandObject
{
public:
    static constexpr int32_t kClassID = 225;

    CommandObject_AddGameText() { mCommandTypeName = "CommandObject_AddGameText"; }
    explicit CommandObject_AddGameText(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_AddGameText"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override;
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }
};
