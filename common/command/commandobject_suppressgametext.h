#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// The game treats the target card's game text as suppressed: the card has no
// keywords for keyword tests and its attribute-modifier filters stop
// applying. Undoing ends the suppression, also one that began before the
// command. A stream of version 3, written by earlier builds, also holds
// whether the command began it; the read drops it.
class CommandObject_SuppressGameText : public CommandObject
{
public:
    static constexpr int32_t kClassID = 327;

    CommandObject_SuppressGameText() { mCommandTypeName = "CommandObject_SuppressGameText"; }
    // The environment's target must be a card.
    explicit CommandObject_SuppressGameText(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_SuppressGameText"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override;
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }
};
