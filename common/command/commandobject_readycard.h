#pragma once

#include "common/command/commandobject_setproperty.h"

#include <cstdint>
#include <string>

// Readies a card: its readied flag becomes 1 and the display shows the card readied.
// The command emits its own event once it ran.
class CommandObject_ReadyCard : public CommandObject_SetProperty
{
public:
    static constexpr int32_t kClassID = 375;
    static constexpr int32_t kEmittedEventID = 79;
    static constexpr int32_t kDisplayActionType = 109;

    CommandObject_ReadyCard();
    explicit CommandObject_ReadyCard(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_ReadyCard"; }

    bool doCommand(CommandResult& result) override;
};
