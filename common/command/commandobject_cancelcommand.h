/*
 * Declares a marker command with the usual identity and streaming, whose run succeeds and whose
 * undoing doesn't.
 */
#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// A marker that only reports itself in the game's log when run.
class CommandObject_CancelCommand : public CommandObject
{
public:
    static constexpr int32_t kClassID = 186;

    CommandObject_CancelCommand();
    explicit CommandObject_CancelCommand(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_CancelCommand"; }

    bool doCommand(CommandResult& result) override;
    // A run leaves no change to take back, so this answers false even after a successful
    // doCommand.
    bool undoCommand() override { return false; }
    // Succeeds with the list left as the caller passed it.
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }
};
