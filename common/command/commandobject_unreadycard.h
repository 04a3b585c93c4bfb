#pragma once

#include "common/command/readinesscommand.h"

#include <cstdint>
#include <string>

// Unreadies a card: its readied flag becomes 0 and the display shows the card unreadied.
// The command emits its own event once it ran.
class CommandObject_UnreadyCard : public ReadinessCommand
{
public:
    static constexpr int32_t kClassID = 376;
    static constexpr int32_t kEmittedEventID = 80;
    static constexpr int32_t kDisplayActionType = 110;

    CommandObject_UnreadyCard() : ReadinessCommand("CommandObject_UnreadyCard", kEmittedEventID, kDisplayActionType) {}
    explicit CommandObject_UnreadyCard(EvaluationEnvironment* environment)
        : ReadinessCommand("CommandObject_UnreadyCard", kEmittedEventID, kDisplayActionType, 0, environment)
    {
    }

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "CommandObject_UnreadyCard"; }
};
