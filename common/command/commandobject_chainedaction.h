/*
 * Declares a flow command that brings its own pair of stream methods, which must be changed
 * together.
 */
#pragma once

#include "common/command/flowcommand.h"

#include <cstdint>

// Evaluates a list of further actions one after the other, through the
// chained-action state.
class CommandObject_ChainedAction : public FlowCommand
{
public:
    static constexpr int32_t kClassID = 207;
    // Only the constructor that takes a list passes this id to the base; the default one passes 0.
    static constexpr int32_t kChainedActionStateClassID = 256;

    CommandObject_ChainedAction();
    CommandObject_ChainedAction(const ValueData* valueList, EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    // The reader expects the repeated pushed flag from version 2 on.
    int32_t getVersion() const override { return 3; }
    std::string getClassName() const override { return "CommandObject_ChainedAction"; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
};
