#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// The game treats the target card's game text as suppressed: the card has no
// keywords for keyword tests and its attribute-modifier filters stop
// applying. Undoing ends the suppression when this command began it; version
// 3 stores whether it did.
class CommandObject_SuppressGameText : public CommandObject
{
public:
    static constexpr int32_t kClassID = 327;

    CommandObject_SuppressGameText() { mCommandTypeName = "CommandObject_SuppressGameText"; }
    // The environment's target must be a card.
    explicit CommandObject_SuppressGameText(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_SuppressGameText"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override;
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }

private:
    // False when the card's game text was suppressed already; a command read
    // back from a stream older than version 3 takes the suppression for its
    // own.
    bool mSuppressedHere = true;
};
