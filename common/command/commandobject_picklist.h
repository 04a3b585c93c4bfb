#pragma once

#include "common/command/flowcommand.h"

#include <cstdint>

// Lets the acting player pick entries from a list, through the pick-list
// state, with the bounds, texts and list that the rule node's parameters
// give.
class CommandObject_PickList : public FlowCommand
{
public:
    static constexpr int32_t kClassID = 319;
    static constexpr int32_t kPickListStateClassID = 318;

    CommandObject_PickList();
    CommandObject_PickList(EvaluationEnvironment* environment, const IntValueMap& nodeKeyMap);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    std::string getClassName() const override { return "CommandObject_PickList"; }
};
