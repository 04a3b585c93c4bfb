#pragma once

#include "common/command/flowcommand.h"

#include <cstdint>

// Runs a command for each of several players, through the multi-player
// state: the kind of command as a tree and the players' ids as a list.
class CommandObject_MultiPlayer : public FlowCommand
{
public:
    static constexpr int32_t kClassID = 227;
    static constexpr int32_t kMultiPlayerStateClassID = 259;

    CommandObject_MultiPlayer();
    CommandObject_MultiPlayer(const ValueData* commandObject, const ValueData* valueList,
                              EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    std::string getClassName() const override { return "CommandObject_MultiPlayer"; }
};
