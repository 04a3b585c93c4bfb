#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Attaches the originating card to its target (a card, or a play area it
// moves into). Undoing the attachment detaches the card and discards it: it
// does not return to where it was.
class CommandObject_Attach : public CommandObject
{
public:
    static constexpr int32_t kClassID = 187;

    CommandObject_Attach() { mCommandTypeName = "CommandObject_Attach"; }
    // Needs an origin card and a target; the command lasts for its duration
    // only when the environment says so (kWillExpireKey).
    explicit CommandObject_Attach(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_Attach"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override;
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }
};
