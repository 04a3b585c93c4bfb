#pragma once

#include "common/command/readinesscommand.h"

#include <cstdint>
#include <string>

// Readies a card: its readied flag becomes 1 and the display shows the card readied.
// The command emits its own event once it ran.
class CommandObject_ReadyCard : public ReadinessCommand
{
public:
    static constexpr int32_t kClassID = 375;
    static constexpr int32_t kEmittedEventID = 79;
    static constexpr int32_t kDisplayActionType = 109;

    CommandObject_ReadyCard() : ReadinessCommand("CommandObject_ReadyCard", kEmittedEventID, kDisplayActionType) {}
    explicit CommandObject_ReadyCard(EvaluationEnvironment* environment)
        : ReadinessCommand("CommandObject_ReadyCard", kEmittedEventID, kDisplayActionType, 1, environment)
    {
    }

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "CommandObject_ReadyCard"; }
};
