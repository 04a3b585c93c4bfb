#pragma once

#include "common/command/flowcommand.h"

#include <cstdint>
#include <string>

// Has the introduce-card state make the environment's target card known to
// all players.
class CommandObject_IntroduceCard : public FlowCommand
{
public:
    static constexpr int32_t kClassID = 371;
    static constexpr int32_t kStateClassID = 372;

    CommandObject_IntroduceCard();
    // Fills the state's map with the acting player and, when there is one,
    // the target card.
    explicit CommandObject_IntroduceCard(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "CommandObject_IntroduceCard"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return true; }
};
