#pragma once

#include "common/node/expression.h"

// A conditional loop: the RHS body runs while the LHS condition succeeds, at
// most kMaxRuns times and within the evaluation's LoopBudget. The condition
// and the body share one value.
class WhileExpression : public Expression
{
public:
    static constexpr int32_t kClassID = 380;
    static constexpr int32_t kMaxRuns = 1000;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "WhileExpression"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;
};
