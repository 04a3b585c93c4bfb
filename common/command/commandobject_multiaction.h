#pragma once

#include "common/command/flowcommand.h"

#include <cstdint>

// A multi-step action: the multi-action state runs a kind of command step by
// step over targets the player chooses among the valid ones.
class CommandObject_MultiAction : public FlowCommand
{
public:
    static constexpr int32_t kClassID = 209;
    static constexpr int32_t kMultiActionStateClassID = 254;

    CommandObject_MultiAction();
    // commandObject is the integer kind of command to repeat; kinds 3 and 6
    // run the custom commands, which must then be a tree. The number of
    // actions is checked against the candidates unless validateNumActions is
    // the boolean false. The rule node's until query (value 38) goes along.
    CommandObject_MultiAction(const ValueData* numActions, const ValueData* commandObject,
                              const ValueData* validTargets, const ValueData* dialogText,
                              const ValueData* customCommands, const ValueData* validateNumActions,
                              const IntValueMap& nodeKeyMap, EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 4; }
    std::string getClassName() const override { return "CommandObject_MultiAction"; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;

    // Whether the multi-action can start: the valid targets accept at least
    // one candidate, and, when the number of actions is validated, at least
    // that many.
    bool checkPreconditions(EvaluationEnvironment* environment) override;

    bool getValidateNumActions() const { return mValidateNumActions; }

private:
    bool mValidateNumActions = true;
};
