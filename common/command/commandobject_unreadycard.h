#pragma once

#include "common/command/commandobject_setproperty.h"

#include <cstdint>
#include <string>

// Unreadies a card: its readied flag becomes 0 and the display shows the card unreadied.
// The command emits its own event once it ran.
class CommandObject_UnreadyCard : public CommandObject_SetProperty
{
public:
    static constexpr int32_t kClassID = 376;
    static constexpr int32_t kEmittedEventID = 80;
    static constexpr int32_t kDisplayActionType = 110;

    CommandObject_UnreadyCard();
    explicit CommandObject_UnreadyCard(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_UnreadyCard"; }

    bool doCommand(CommandResult& result) override;
};
