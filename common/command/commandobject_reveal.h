#pragma once

#include "common/all/valuedata.h"
#include "common/command/flowcommand.h"

#include <cstdint>
#include <string>

// Reveals cards of a pile to the acting player: the command hands its
// parameters to the reveal state, which does the work.
class CommandObject_Reveal : public FlowCommand
{
public:
    static constexpr int32_t kClassID = 208;
    static constexpr int32_t kRevealStateClassID = 255;

    CommandObject_Reveal() : FlowCommand("CommandObject_Reveal", kRevealStateClassID) {}
    // The cards of the pile that validTargets accepts, offered with the
    // dialog text.
    CommandObject_Reveal(const ValueData& validTargets, int32_t playArea, const ValueData& dialogText,
        EvaluationEnvironment* environment);
    // The reveal's parameters copied from a rule node's keys.
    CommandObject_Reveal(int32_t playArea, const IntValueMap& nodeKeys, EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    std::string getClassName() const override { return "CommandObject_Reveal"; }

private:
    void storePlayArea(int32_t playArea, EvaluationEnvironment* environment);
};
